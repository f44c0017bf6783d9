// The ground enemies' fixture level played headless: a run through it meets each enemy, and a swimmer
// left outside the water is reported by the level checker and still swims in a played level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/RunGame.h"

using testing_support::RunGame;
using testing_support::TempDir;

namespace {
// Plays a fixture map headless and looks up the enemies by name in the final JSON state, comparing
// their positions with the bounds the map sets them. The first test runs a recorded script through
// the whole level and checks what became of the enemies. The second takes the water out of a copy
// of the map and expects two things of it: the level checker refuses it, while the game itself
// still plays it and logs a warning. Headless builds the arguments for both, and Enemy, At and
// LogHas read the result.
const std::string kFixture = INKBLADE_FIXTURES "/levels/ground_enemies.tmj";

std::vector<std::string> Headless(const std::string& map, int frames, const std::string& input) {
  std::vector<std::string> args = {"--headless", "--fixed-dt", "0.0166667",           "--seed", "1", "--map",
                                   map,          "--frames",   std::to_string(frames)};
  // An empty input means a run without key presses; the flag is left out altogether because it
  // needs a value.
  if (!input.empty()) {
    args.push_back("--input");
    args.push_back(input);
  }
  return args;
}

// Returns the first enemy with this name, or null if the state lists none. The pointer leads into
// `state`, so it is valid only while that object lives unchanged.
const nlohmann::json* Enemy(const nlohmann::json& state, const std::string& name) {
  for (const auto& e : state["enemies"])
    if (e["name"] == name) return &e;
  return nullptr;
}

// Axis 0 is x and axis 1 is y.
float At(const nlohmann::json& e, int axis) {
  return e["position"][axis].get<float>();
}

bool LogHas(const nlohmann::json& state, const std::string& text) {
  for (const auto& line : state["log"])
    if (line["text"].get<std::string>().find(text) != std::string::npos) return true;
  return false;
}
}  // namespace

TEST(GroundEnemiesLevelTest, ARunThroughTheLevelMeetsEachEnemy) {
  auto dir = TempDir("ground-enemies");
  auto run = RunGame(Headless(kFixture, 900, INKBLADE_SCENARIOS "/ground_enemies.input"), dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto& game = run.state["game"];
  EXPECT_EQ(game["state"], "Finish");
  EXPECT_LT(game["player"]["health"].get<int>(), 100) << "the enemies landed blows on the way";

  const auto* soldier = Enemy(run.state, "Soldier");
  ASSERT_NE(soldier, nullptr);
  EXPECT_FALSE((*soldier)["isDead"].get<bool>());
  // The lowest x allowed is 9.5 - 3 - 0.3 = 6.2: three units left of 9.5, with 0.3 to spare for
  // overshoot.
  EXPECT_GE(At(*soldier, 0), 9.5f - 3 - 0.3f) << "within its patrol";
  EXPECT_LE(At(*soldier, 0), 14.f) << "short of its wall";

  const auto* charger = Enemy(run.state, "Charger");
  ASSERT_NE(charger, nullptr);
  EXPECT_NEAR(At(*charger, 1), 5, 0.01f) << "it never runs off its block";
  EXPECT_GT(At(*charger, 0), 18.f);
  EXPECT_LT(At(*charger, 0), 27.f);

  const auto* swimmer = Enemy(run.state, "Swimmer");
  ASSERT_NE(swimmer, nullptr);
  // The limit is one unit below the surface, so 2 here means the fixture's water ends at y = 3.
  EXPECT_FLOAT_EQ((*swimmer)["waterLimitUp"].get<float>(), 2) << "a unit under the surface";
  EXPECT_LE(At(*swimmer, 1), 2 + 1e-4f);
  // The same warning is expected in the test without water, so its absence here shows that the
  // swimmer found its zone.
  EXPECT_FALSE(LogHas(run.state, "TO A WATER ZONE"));

  EXPECT_EQ(Enemy(run.state, "Flier"), nullptr) << "the flier dived at the player and is gone";
  std::filesystem::remove_all(dir);
}

TEST(GroundEnemiesLevelTest, ASwimmerOutsideTheWaterIsReportedAndStillSwims) {
  auto dir = TempDir("swimmer-without-water");
  std::ifstream in(kFixture);
  nlohmann::json level = nlohmann::json::parse(in);
  level["tilesets"][0]["source"] = (std::filesystem::path(INKBLADE_ASSETS) / "tilesets/ground.tsj").string();
  // The objects to keep are gathered in a new array, which avoids erasing from the list while
  // looping over it.
  nlohmann::json kept = nlohmann::json::array();
  for (const auto& o : level["layers"][1]["objects"])
    if (o["name"] != "Water") kept.push_back(o);
  level["layers"][1]["objects"] = kept;
  const auto map = (dir / "dry.tmj").string();
  std::ofstream(map) << level.dump(1);

  auto check = RunGame({"--check-levels", "--map", map}, dir, false);
  EXPECT_NE(check.exitCode, 0);
  EXPECT_NE(check.output.find("dry.tmj: object 'dry/Swimmer': a swimmer"), std::string::npos) << check.output;

  // Two seconds without input are enough, since only the swimmer's own behaviour is looked at. The
  // map the checker has just refused must still run to a clean exit.
  auto run = RunGame(Headless(map, 120, ""), dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(LogHas(run.state, "YOU NEED PLACE THIS: Swimmer TO A WATER ZONE"));
  const auto* swimmer = Enemy(run.state, "Swimmer");
  ASSERT_NE(swimmer, nullptr);
  EXPECT_EQ((*swimmer)["state"], "WALK") << "it goes on as a swimmer whose surface is at 0";
  std::filesystem::remove_all(dir);
}
