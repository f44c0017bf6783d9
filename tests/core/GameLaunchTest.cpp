// Choosing the level to start in: one that does not exist fails a scripted run, and in a window falls
// back to level 1 with a note for the start screen.
#include <gtest/gtest.h>

#include "core/GameLaunch.h"
#include "core/GlobalValue.h"
#include "core/LevelFormat.h"
#include "core/LevelMapType.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/object/Template.h"
#include "engine/physics/PhysicsSettings.h"
#include "support/WorldFixture.h"

using namespace engine;

// Runs GameLaunch::ChooseLevel over a table of level and window mode, then compares its return
// value, the level left in GlobalValue, the notice and the log. Setup reads the game's real assets
// and physics settings and registers the level format before a level is looked up. The notice, the
// template cache and the log belong to the process and not to the fixture, so they are put back
// around the test and between rows.
class GameLaunchTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Resources::SetRoots({INKBLADE_ASSETS});
    AudioLibrary::SetRoots({INKBLADE_ASSETS});
    std::string error;
    // A failed ASSERT here leaves SetUp at once and gtest skips the test body, but TearDown still
    // runs.
    ASSERT_TRUE(PhysicsSettings::Load(std::string(INKBLADE_ASSETS) + "/settings/physics.json", error))
        << error;  // the level's layers are named there
    RegisterLevelFormat();
    Templates::ClearCache();
    LevelManager::notice.clear();
    Log::SetQuiet(true);
  }
  void TearDown() override {
    Log::SetQuiet(false);
    LevelManager::notice.clear();
    Templates::ClearCache();
    WorldTest::TearDown();
  }
};

TEST_F(GameLaunchTest, AMissingLevelFailsAScriptedRunAndFallsBackToLevelOneInAWindow) {
  struct Case {
    int level;
    bool headless;
    bool goesOn;
    int plays;
    const char* notice;
  };
  // Level 99 splits on the mode: headless returns false, keeps 99 and leaves no notice, while a
  // window returns true, plays 1 and sets the notice. Both modes write the log line.
  const Case cases[] = {
      {1, true, true, 1, ""},
      {99, true, false, 99, ""},
      {99, false, true, 1, "LEVEL 99 CANNOT BE PLAYED"},
      {1, false, true, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + (c.headless ? " headless" : " in a window"));
    LaunchOptions options;
    options.level = c.level;
    options.headless = c.headless;
    EXPECT_EQ(GameLaunch::ChooseLevel(options), c.goesOn);
    EXPECT_EQ(GlobalValue::levelPlaying, c.plays);
    EXPECT_EQ(LevelManager::notice, c.notice);
    EXPECT_EQ(Log::Contains("there is no level 99 that can be played (levels 1 to " +
                            std::to_string(LevelManager::Count()) + " exist)"),
              c.level == 99);
    // Without this, the windowed row for level 99 would leave its notice and log line for the last
    // row, which expects neither.
    LevelManager::notice.clear();
    Log::Clear();
  }
}
