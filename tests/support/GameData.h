#pragma once
// Points a test at the game's own data folder, so templates and levels load as in the game, for as long
// as it lives; then the folders searched before are back, so later tests in the same run see no levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Resources.h"
#include "engine/object/Template.h"
#include "engine/physics/PhysicsSettings.h"

namespace testing_support {

class UsingTheGamesData {
 public:
  UsingTheGamesData() : before_(engine::Resources::Roots()) {
    engine::Resources::SetRoots({INKBLADE_ASSETS});
    engine::AudioLibrary::SetRoots({INKBLADE_ASSETS});
    engine::Templates::ClearCache();
    std::string error;  // the levels' layers are named there
    EXPECT_TRUE(engine::PhysicsSettings::Load(std::string(INKBLADE_ASSETS) + "/settings/physics.json", error))
        << error;
  }
  ~UsingTheGamesData() {
    engine::Templates::ClearCache();
    engine::Resources::SetRoots(before_);
    engine::AudioLibrary::SetRoots(before_);
  }
  UsingTheGamesData(const UsingTheGamesData&) = delete;
  UsingTheGamesData& operator=(const UsingTheGamesData&) = delete;

 private:
  std::vector<std::filesystem::path> before_;
};

}  // namespace testing_support
