// The simple walkers' fixture level played headless: each beetle keeps to its ground and spits ink that
// hurts the player, the snail stings and hides in its shell, the moth flits and stings, and each is cut
// down on the way to the flag.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/RunGame.h"

using testing_support::RunGame;
using testing_support::TempDir;

namespace {
const std::string kFixture = INKBLADE_FIXTURES "/levels/simple_enemies.tmj";
const std::string kInput = INKBLADE_SCENARIOS "/simple_enemies.input";

// Every call plays the level from its start with the same seed, frame time and input, so Play(400)
// and Play(640) are two moments of one and the same run. The state is already in memory when the
// folder is removed.
nlohmann::json Play(int frames, const std::string& name) {
  auto dir = TempDir(name);
  auto run = RunGame({"--headless", "--fixed-dt", "0.0166667", "--seed", "1", "--map", kFixture, "--frames",
                      std::to_string(frames), "--input", kInput},
                     dir);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::filesystem::remove_all(dir);
  return run.state;
}

// The pointer leads into `state`, so callers keep the state in a variable while they use it. Null
// means no enemy of that name is left, which is how the tests see that one was beaten.
const nlohmann::json* Enemy(const nlohmann::json& state, const std::string& name) {
  for (const auto& e : state["enemies"])
    if (e["name"] == name) return &e;
  return nullptr;
}
}  // namespace

TEST(SimpleEnemiesLevelTest, TheFirstBeetleTurnsAtItsWallHurtsThePlayerAndIsBeaten) {
  // Frame 400: the player stands past the low wall and has been hit by ink once; the beetle, hit once,
  // walks on its ground between the wall (right face at x = 9) and the ditch (x = 20).
  const auto mid = Play(400, "simple-enemies-mid");
  EXPECT_EQ(mid["game"]["player"]["health"].get<int>(), 80) << "one blob of ink landed";
  const auto* beetle = Enemy(mid, "Beetle");
  ASSERT_NE(beetle, nullptr);
  EXPECT_EQ((*beetle)["kind"], "EnemyAI");
  EXPECT_EQ((*beetle)["hitsLeft"].get<int>(), 1) << "the first blow landed";
  EXPECT_GT((*beetle)["position"][0].get<float>(), 9.f);
  EXPECT_NEAR((*beetle)["position"][1].get<float>(), 3, 0.05f) << "on the floor";

  const auto later = Play(640, "simple-enemies-later");
  // Frame 640 comes after the second blow: the one hit left at frame 400 is used up and the beetle
  // is gone from the list.
  EXPECT_EQ(Enemy(later, "Beetle"), nullptr) << "the second blow killed it and its body fell away";
  const auto* onBlock = Enemy(later, "BlockBeetle");
  ASSERT_NE(onBlock, nullptr);
  EXPECT_NEAR((*onBlock)["position"][1].get<float>(), 5, 0.05f) << "it never walks off its block";
  // The two bounds are the sides of the block it walks on.
  EXPECT_GT((*onBlock)["position"][0].get<float>(), 28.f);
  EXPECT_LT((*onBlock)["position"][0].get<float>(), 35.f);
}

TEST(SimpleEnemiesLevelTest, TheSnailStingsThenHidesInItsShellWhereTheLastBlowFindsIt) {
  const auto shelled = Play(1385, "simple-enemies-shelled");
  // The tests follow one run, so health only makes sense in order: 80 at frame 400, 20 here, 10 at
  // frame 1560. A change in the input or in an early fight shifts the later numbers too.
  EXPECT_EQ(shelled["game"]["player"]["health"].get<int>(), 20) << "the snail stung the player waiting for it";
  const auto* snail = Enemy(shelled, "Snail");
  ASSERT_NE(snail, nullptr);
  EXPECT_EQ((*snail)["kind"], "MonsterSnail");
  EXPECT_TRUE((*snail)["isSocking"].get<bool>()) << "two blows sent it into its shell";
  EXPECT_EQ((*snail)["hitsLeft"].get<int>(), 1);
}

TEST(SimpleEnemiesLevelTest, TheMothFlitsWithinItsStretchAndStings) {
  const auto stung = Play(1560, "simple-enemies-moth");
  EXPECT_EQ(stung["game"]["player"]["health"].get<int>(), 10) << "the moth stung the player waiting for it";
  const auto* moth = Enemy(stung, "Moth");
  ASSERT_NE(moth, nullptr);
  EXPECT_EQ((*moth)["kind"], "SimpleFlyingEnemy");
  EXPECT_EQ((*moth)["health"].get<int>(), 40) << "not yet hit";
  const float x = (*moth)["position"][0].get<float>(), y = (*moth)["position"][1].get<float>();
  // Placed at x = 43 and y = 3.6, it may stray 1.5 sideways and 0.4 up or down, with 0.05 to
  // spare: x from 41.45 to 44.55, y from 3.15 to 4.05.
  EXPECT_GE(x, 43 - 1.5f - 0.05f);
  EXPECT_LE(x, 43 + 1.5f + 0.05f);
  EXPECT_GE(y, 3.6f - 0.4f - 0.05f) << "it bobs about where it was placed";
  EXPECT_LE(y, 3.6f + 0.4f + 0.05f);
}

TEST(SimpleEnemiesLevelTest, ARunThroughTheLevelBeatsEveryEnemyAndReachesTheFlag) {
  const auto end = Play(1800, "simple-enemies-end");
  EXPECT_EQ(end["game"]["state"], "Finish");
  // The same as at frame 1560, after the moth's sting.
  EXPECT_EQ(end["game"]["player"]["health"].get<int>(), 10);
  EXPECT_TRUE(end["enemies"].empty()) << "the beetles, the snail and the moth were beaten";
}

TEST(SimpleEnemiesLevelTest, ABeetleSpittingSomethingThatIsNoProjectileIsReported) {
  auto dir = TempDir("beetle-bad-ink");
  std::ifstream in(kFixture);
  nlohmann::json level = nlohmann::json::parse(in);
  // The changed map is written to a temporary folder, and a relative tileset path is looked up
  // from the map's own folder, so the copy names the tileset by its place in the assets.
  level["tilesets"][0]["source"] = (std::filesystem::path(INKBLADE_ASSETS) / "tilesets/ground.tsj").string();
  // Layer 1 holds the objects. The name must match in full, so BlockBeetle keeps its own ink and
  // can serve as the counterexample below.
  for (auto& o : level["layers"][1]["objects"])
    if (o["name"] == "Beetle")
      o["properties"].push_back({{"name", "EnemyAI.projectile"}, {"type", "string"}, {"value", "Effects/EnemyHit"}});
  const auto map = (dir / "bad-ink.tmj").string();
  std::ofstream(map) << level.dump(1);

  auto check = RunGame({"--check-levels", "--map", map}, dir, false);
  // The exit code alone would not do: the message must also name the file, the object, the field
  // and the template at fault.
  EXPECT_NE(check.exitCode, 0);
  EXPECT_NE(check.output.find("bad-ink.tmj: object 'bad-ink/Beetle': field 'projectile': template 'Effects/EnemyHit' "
                              "has no Projectile"),
            std::string::npos)
      << check.output;
  EXPECT_EQ(check.output.find("BlockBeetle"), std::string::npos) << "the other beetle is sound";
  std::filesystem::remove_all(dir);
}
