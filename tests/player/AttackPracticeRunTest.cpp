// A scripted run in the practice level: a thrown dart fells the first dummy, then a two-swing combo
// fells the second, and the player is not hurt.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/RunGame.h"

namespace {

TEST(AttackPracticeRunTest, ADartAndAComboFellTheTwoDummies) {
  const std::filesystem::path root = std::filesystem::path(INKBLADE_SOURCES) / "..";
  auto dir = testing_support::TempDir("attack-practice");
  auto run = testing_support::RunGame(
      {"--headless", "--replay", (root / "tests/fixtures/levels/attack_practice.replay").string()}, dir, true,
      true, root);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto& attacks = run.state["attacks"];
  EXPECT_EQ(attacks["enemiesFallen"], 2) << run.state.dump(1);
  EXPECT_EQ(attacks["enemiesStanding"], 0);
  EXPECT_EQ(attacks["bullets"], 1) << "the one saved dart was thrown, and a free one came 3 s later";
  EXPECT_EQ(run.state["game"]["player"]["health"], 100);
  for (const auto& line : run.state["log"]) EXPECT_EQ(line.dump().find("rror"), std::string::npos) << line;
}

}  // namespace
