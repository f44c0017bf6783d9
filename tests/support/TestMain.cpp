#include <gtest/gtest.h>

#include "core/LevelFormat.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  RegisterLevelFormat();  // levels in tests mean what they mean in the game
  return RUN_ALL_TESTS();
}
