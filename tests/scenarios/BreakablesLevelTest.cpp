// The breakables' fixture level played headless: the box is cut open, the stone block gives its coin once
// however often it is bumped, the spring throws the player over a wall no jump clears, the crumbling
// ledge and the bridge planks fall behind the player and are back by the time it reaches the flag.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/RunGame.h"

using testing_support::RunGame;
using testing_support::TempDir;

namespace {
// Replays one recorded key script on a fixture map in the headless program and checks the JSON
// state left when the run stops. Each playing test picks its own stop frame and goes through
// RunFor, which starts again from frame 0 with the same seed and time step, so the tests share no
// state. The stop frames are tied to the script's timing: a change to the fixture, the script or
// the movement can shift what a given frame shows. The last test instead edits a copy of the map
// and runs the level checker on it.
const std::string kFixture = INKBLADE_FIXTURES "/levels/breakables.tmj";
const std::string kInput = INKBLADE_SCENARIOS "/breakables.input";

/// The end state of the scripted run stopped after `frames`.
nlohmann::json RunFor(int frames) {
  auto dir = TempDir("breakables");
  auto run = RunGame({"--headless", "--fixed-dt", "0.0166667", "--seed", "1", "--map", kFixture, "--frames",
                      std::to_string(frames), "--input", kInput},
                     dir);
  // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value; after
  // a failed run the caller still gets whatever state there is.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::filesystem::remove_all(dir);
  return run.state;
}

float PlayerY(const nlohmann::json& state) {
  return state["game"]["player"]["position"][1].get<float>();
}
}  // namespace

TEST(BreakablesLevelTest, TheSpringThrowsThePlayerOverTheWall) {
  const auto state = RunFor(560);
  EXPECT_EQ(state["game"]["state"], "Playing");
  EXPECT_GT(PlayerY(state), 12) << "above the wall's top, 9 units over the ground: higher than a double jump";
}

TEST(BreakablesLevelTest, BehindThePlayerTheLedgeAndTheBridgeAreDown) {
  const auto state = RunFor(1000);
  ASSERT_EQ(state["game"]["state"], "Playing");
  const auto& b = state["breakables"];
  // The size is asserted before element 0 is read, since indexing a const JSON array past its end
  // is undefined.
  ASSERT_EQ(b["treasureBoxes"].size(), 1u);
  EXPECT_TRUE(b["treasureBoxes"][0]["isWorked"].get<bool>()) << "the box was cut open";
  ASSERT_EQ(b["crumblingPlatforms"].size(), 1u);
  EXPECT_TRUE(b["crumblingPlatforms"][0]["isGone"].get<bool>())
      << "the ledge crumbled after the player crossed";
  int falling = 0;
  for (const auto& plank : b["bridges"]) falling += plank["isFalling"].get<bool>() ? 1 : 0;
  EXPECT_EQ(falling, 6) << "every plank the player ran over dropped";
  EXPECT_GT(state["game"]["player"]["position"][0].get<float>(), 59) << "and the player is across";
}

TEST(BreakablesLevelTest, ARunReachesTheFlagWithEverythingBack) {
  const auto state = RunFor(1300);
  EXPECT_EQ(state["game"]["state"], "Finish");
  const auto& b = state["breakables"];
  ASSERT_EQ(b["blocks"].size(), 2u);
  // The checks go by array position: the stone block must stay first and the treasure block
  // second.
  EXPECT_EQ(b["blocks"][0]["currentHitLeft"], 0) << "the stone block is spent";
  EXPECT_EQ(b["blocks"][1]["currentHitLeft"], 2) << "the treasure block was bumped once";
  EXPECT_EQ(state["items"]["coinsLeft"], 2)
      << "one coin from each block: the stone block's second bump gave none";
  EXPECT_FALSE(b["crumblingPlatforms"][0]["isGone"].get<bool>()) << "the ledge came back";
  for (const auto& plank : b["bridges"])
    EXPECT_FALSE(plank["isFalling"].get<bool>()) << "the planks hang again";
}

TEST(BreakablesLevelTest, ASpringWithNoPushIsReportedByFileObjectAndField) {
  auto dir = TempDir("breakables-weak-spring");
  std::ifstream in(kFixture);
  nlohmann::json level = nlohmann::json::parse(in);
  // The copy lives in another folder, where a tileset path relative to the fixture would not
  // resolve, so an absolute one replaces it.
  level["tilesets"][0]["source"] = (std::filesystem::path(INKBLADE_ASSETS) / "tilesets/ground.tsj").string();
  // Replaces the spring's whole property list with a single zero push, dropping other properties
  // it had.
  for (auto& o : level["layers"][1]["objects"])
    if (o["name"] == "Spring")
      o["properties"] = {{{"name", "Spring.pushUp"}, {"type", "float"}, {"value", 0}}};
  const auto map = (dir / "weak.tmj").string();
  std::ofstream(map) << level.dump(1);

  auto check = RunGame({"--check-levels", "--map", map}, dir, false);
  EXPECT_NE(check.exitCode, 0);
  EXPECT_NE(check.output.find("weak.tmj: object 'weak/Spring': Spring.pushUp: a spring needs an upward push"),
            std::string::npos)
      << check.output;
  std::filesystem::remove_all(dir);
}
