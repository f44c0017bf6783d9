// The switches fixture played headless: the key opens its gate, the pressure switch sinks its wall while
// the player stands on it, the teleport sets the player down at its exit past a wall, and the run reaches
// the flag. A switch that drives nothing and a teleport whose far end is itself are reported by the level
// checker with file, object and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/RunGame.h"

using testing_support::RunGame;
using testing_support::TempDir;

namespace {
const std::string kFixture = INKBLADE_FIXTURES "/levels/switches.tmj";
const std::string kInput = INKBLADE_SCENARIOS "/switches.input";

nlohmann::json PlayFor(int frames, const std::filesystem::path& dir) {
  auto run = RunGame({"--headless", "--fixed-dt", "0.0166667", "--seed", "1", "--map", kFixture, "--frames",
                      std::to_string(frames), "--input", kInput},
                     dir);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  return run.state;
}

float X(const nlohmann::json& position) { return position[0].get<float>(); }
float Y(const nlohmann::json& position) { return position[1].get<float>(); }
}  // namespace

TEST(SwitchesLevelTest, TheKeyOpensItsGateAndTheSwitchSinksItsWall) {
  auto dir = TempDir("switches-gate");
  // Frame 420: past the gate, standing at the wall while it sinks.
  auto state = PlayFor(420, dir);
  const auto& gate = state["switches"]["gates"][0];
  EXPECT_FALSE(gate["isLocked"].get<bool>());
  EXPECT_TRUE(gate["isOpen"].get<bool>());
  EXPECT_NEAR(Y(gate["gatePosition"]), 3 + 3, 0.02f) << "risen its 3 units from the floor";
  EXPECT_FALSE(state["game"]["isHasKey"].get<bool>()) << "the gate used the key up";
  EXPECT_GT(X(state["game"]["player"]["position"]), 13.f) << "through the gate";

  const auto& plate = state["switches"]["pressureSwitches"][0];
  EXPECT_TRUE(plate["state"].get<bool>()) << "the player stands on the ground since the plate";
  EXPECT_GT(plate["movePercent"].get<float>(), 0.2f);
  EXPECT_LT(Y(plate["targetPosition"]), 3.f) << "the wall has begun to sink into the floor";
  std::filesystem::remove_all(dir);
}

TEST(SwitchesLevelTest, TheTeleportSetsThePlayerDownAtItsExitAndTheRunFinishes) {
  auto dir = TempDir("switches-teleport");
  auto atExit = PlayFor(560, dir);
  const auto& player = atExit["game"]["player"]["position"];
  EXPECT_NEAR(X(player), 40, 0.05f) << "at the placed exit, past the high wall";
  EXPECT_NEAR(Y(player), 3, 0.05f);
  EXPECT_NEAR(Y(atExit["switches"]["pressureSwitches"][0]["targetPosition"]), 0, 1e-3f)
      << "the wall sank all the way, so the player walked over it";

  auto end = PlayFor(1500, dir);
  EXPECT_EQ(end["game"]["state"], "Finish");
  std::filesystem::remove_all(dir);
}

TEST(SwitchesLevelTest, TheCheckerNamesASwitchThatDrivesNothingAndATeleportLeadingToItself) {
  auto dir = TempDir("switches-broken");
  std::ifstream in(kFixture);
  nlohmann::json level = nlohmann::json::parse(in);
  level["tilesets"][0]["source"] = (std::filesystem::path(INKBLADE_ASSETS) / "tilesets/ground.tsj").string();
  for (auto& o : level["layers"][1]["objects"]) {
    if (o["name"] == "Switch")
      o["properties"] = {{{"name", "PressureSwitchEvent.moveTarget"}, {"type", "bool"}, {"value", false}}};
    if (o["name"] == "Teleport")  // its far end pointed at itself
      o["properties"] = {{{"name", "Teleport.position2"}, {"type", "object"}, {"value", o["id"]}}};
  }
  const auto map = (dir / "broken.tmj").string();
  std::ofstream(map) << level.dump(1);

  auto check = RunGame({"--check-levels", "--map", map}, dir, false);
  EXPECT_NE(check.exitCode, 0);
  EXPECT_NE(check.output.find("broken.tmj: object 'broken/Switch': PressureSwitchEvent.targetObject: the switch "
                              "drives nothing ('Block' answers neither 'On' nor 'Off', and moveTarget is off)"),
            std::string::npos)
      << check.output;
  EXPECT_NE(check.output.find("broken.tmj: object 'broken/Teleport': Teleport.position2: both ends are the same object"), std::string::npos)
      << check.output;
  std::filesystem::remove_all(dir);
}
