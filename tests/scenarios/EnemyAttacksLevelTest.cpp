// The enemy attacks' fixture level played headless: the player stands in front of each attacking enemy
// in turn, and each one's attack lands while the player stands before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/RunGame.h"

using testing_support::RunGame;
using testing_support::TempDir;

namespace {
const std::string kFixture = INKBLADE_FIXTURES "/levels/enemy_attacks.tmj";
const std::string kInput = INKBLADE_SCENARIOS "/enemy_attacks.input";
constexpr int kHeart = 30;  // what the heart behind each arena gives back

// Each run starts from fresh saved progress.
nlohmann::json RunUntil(int frames) {
  auto dir = TempDir("enemy-attacks-" + std::to_string(frames));
  auto run = RunGame({"--headless", "--fixed-dt", "0.0166667", "--seed", "1", "--map", kFixture, "--frames",
                      std::to_string(frames), "--input", kInput},
                     dir);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::filesystem::remove_all(dir);
  return run.state;
}

int Attacks(const nlohmann::json& state, const std::string& name) {
  for (const auto& a : state["enemyAttacks"])
    if (a["name"] == name) return a["attacks"].get<int>();
  return -1;
}

bool Present(const nlohmann::json& state, const std::string& name) {
  const auto& all = state["enemies"];
  return std::any_of(all.begin(), all.end(), [&](const auto& e) { return e["name"] == name; });
}

struct Arena {
  const char* enemy;
  int leaveFrame;  // the input walks on from this enemy at this frame
};
const Arena kArenas[] = {{"Archer", 440}, {"Thrower", 950}, {"Summoner", 1325}, {"Bomber", 1900}, {"Cannon", 2450}};
}  // namespace

TEST(EnemyAttacksLevelTest, EachEnemyHurtsThePlayerStandingBeforeItAndTheRunReachesTheFlag) {
  int before = 100;
  for (const Arena& arena : kArenas) {
    SCOPED_TRACE(arena.enemy);
    const auto state = RunUntil(arena.leaveFrame);
    const int health = state["game"]["player"]["health"].get<int>();
    EXPECT_LT(health, std::min(100, before + kHeart)) << "its attack hurt the player";
    EXPECT_EQ(state["game"]["state"], "Playing");
    if (std::string(arena.enemy) == "Bomber")
      EXPECT_FALSE(Present(state, "Bomber")) << "it went up with its bomb";
    else
      EXPECT_GE(Attacks(state, arena.enemy), 1);
    before = health;
  }
  const auto end = RunUntil(2860);
  EXPECT_EQ(end["game"]["state"], "Finish");
  EXPECT_GE(Attacks(end, "Summoner"), 1);
}
