// The sensor: the fan's lines, walls that hide a target, the circle and box on the facing side, and a
// fan with no lines.
#include <filesystem>
#include <fstream>

#include "enemies/CheckTargetHelper.h"
#include "enemies/EnemyScene.h"
#include "engine/tiled/TiledLevel.h"
#include "support/RunGame.h"

using namespace engine;
using namespace enemy_test;

namespace {
// Places a bare sensor at the origin and box targets on the Player layer, then asks the sensor
// what it sees. CheckTarget returns the object found and lets Ground boxes block the view, while
// CheckTargetManual answers only yes or no for a given reach. The queries run straight after the
// boxes are placed, with no frame in between. Tests that loop over cases reset the world and the
// physics after each one, or targets of an earlier case would still be found.
class SensorTest : public EnemyTest {
 protected:
  /// A sensor at the origin, facing right, whose fan ends at x = 4 between y = 1 and y = -1.
  CheckTargetHelper& Sensor(int lines) {
    auto& s = scene().CreateObject("Sensor").AddComponent<CheckTargetHelper>();
    s.targetLayer = Mask("Player");
    s.blockTheViewLayer = Mask("Ground");
    s.detectDistance = 4;
    s.width = 2;
    s.numberLineCheck = lines;
    return s;
  }
  SceneObject& Target(Vec2 at, Vec2 size = {0.2f, 0.2f}) { return Box(at, size, "Player"); }
};
}  // namespace

TEST_F(SensorTest, TheFanCastsOneLineMoreThanItsIntervals) {
  struct Case {
    int lines;
    Vec2 target;
    bool seen;
  } cases[] = {
      {1, {3.9f, 0.95f}, true},   // the top line
      {1, {3.9f, -0.95f}, true},  // the bottom line
      {1, {3.5f, 0}, false},      // between the two lines
      {2, {3.5f, 0}, true},       // the middle line
      {2, {3.9f, 0.5f}, false},   // between top and middle
      {4, {3.9f, 0.5f}, true},
  };
  for (const auto& c : cases) {
    CheckTargetHelper& s = Sensor(c.lines);
    SceneObject& target = Target(c.target);
    EXPECT_EQ(s.CheckTarget(1), c.seen ? &target : nullptr) << c.lines << " at " << c.target.y;
    EXPECT_EQ(s.CheckTargetManual(1, 4), c.seen) << c.lines << " at " << c.target.y;
    World::Get().Reset();
    Physics::Reset();
  }
}

// At width 0 all the lines lie on y = 0. The target moved to y = 0.3 covers 0.2 to 0.4, so they
// pass beneath it.
TEST_F(SensorTest, AFlatFanIsOneLine) {
  CheckTargetHelper& s = Sensor(3);
  s.width = 0;
  SceneObject& target = Target({3, 0});
  EXPECT_EQ(s.CheckTarget(1), &target);
  target.SetPosition({3, 0.3f});
  EXPECT_EQ(s.CheckTarget(1), nullptr);
}

TEST_F(SensorTest, TheLowestUnblockedTargetWins) {
  CheckTargetHelper& s = Sensor(2);
  Target({3.9f, 0.95f});
  SceneObject& low = Target({3.9f, -0.95f});
  EXPECT_EQ(s.CheckTarget(1), &low);
  // This wall covers y -0.8 to -0.2 around x = 2, where the bottom line passes at -0.5 and the
  // middle one at 0. The next two checks together show that the search goes on to the upper target
  // instead of giving up at the blocked line.
  Box({2, -0.5f}, {0.2f, 0.6f}, "Ground");  // hides the low one only
  EXPECT_NE(s.CheckTarget(1), &low);
  EXPECT_NE(s.CheckTarget(1), nullptr);
}

// The target's near face is 2.9 from the sensor, so a reach of 2.5 falls short and 3.5 finds it.
// CheckTarget also leaves the direction it was asked for in dir.
TEST_F(SensorTest, TheFanLooksTheWayItIsAskedAndNoFurther) {
  CheckTargetHelper& s = Sensor(2);
  SceneObject& left = Target({-3, 0});
  EXPECT_EQ(s.CheckTarget(1), nullptr);
  EXPECT_EQ(s.CheckTarget(-1), &left);
  EXPECT_EQ(s.dir, -1);
  EXPECT_FALSE(s.CheckTargetManual(-1, 2.5f));
  EXPECT_TRUE(s.CheckTargetManual(-1, 3.5f));
}

TEST_F(SensorTest, AFanWithNoLinesSeesNothingAndSaysSoOnce) {
  for (int lines : {0, -1}) {
    CheckTargetHelper& s = Sensor(lines);
    Target({3.9f, 0.95f});
    // Clearing here limits the count below to this sensor. Both kinds of check then run on it, yet
    // one warning is expected, and the second pass expects a fresh one from its own sensor.
    Log::Clear();
    EXPECT_EQ(s.CheckTarget(1), nullptr);
    EXPECT_FALSE(s.CheckTargetManual(1, 4));
    int warnings = 0;
    for (const auto& line : Log::Kept())
      warnings += line.text.find("numberLineCheck") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1) << lines;
    EXPECT_FALSE(s.DataProblem().empty());
    World::Get().Reset();
    Physics::Reset();
  }
}

// The offset's x is mirrored by the direction asked: an offset of 2 centres the shape at x = 2 for
// 1 and at x = -2 for -1, where the target stands.
TEST_F(SensorTest, CircleAndBoxSitOnTheSideAsked) {
  struct Case {
    CheckTargetHelper::CheckTargetType type;
  } cases[] = {{CheckTargetHelper::CheckTargetType::Circle}, {CheckTargetHelper::CheckTargetType::Box}};
  for (const auto& c : cases) {
    CheckTargetHelper& s = Sensor(1);
    s.checkTargetType = c.type;
    s.radius = 0.5f;
    s.size = {1, 1};
    s.circleOffset = {2, 0};
    s.boxOffset = {2, 0};
    SceneObject& target = Target({-2, 0});
    EXPECT_EQ(s.CheckTarget(1), nullptr) << int(c.type);
    EXPECT_EQ(s.CheckTarget(-1), &target) << int(c.type);
    EXPECT_TRUE(s.DataProblem().empty()) << "only a fan needs lines";
    World::Get().Reset();
    Physics::Reset();
  }
}

// The practice dummy of the sight fixture stands on the ground with a wall four tiles to its right.
class SightLevelTest : public EnemyTest {
 protected:
  // The fatal asserts matter because gtest skips the test body when SetUp fails fatally, so tests
  // may use dummy and its checkTarget without testing them again. The eye position is read once,
  // after two frames, and does not follow the dummy later.
  void SetUp() override {
    EnemyTest::SetUp();
    level_ = std::make_unique<ObjectTemplate>();
    level_->path = "enemy_sight";
    std::vector<std::string> errors;
    ASSERT_TRUE(TiledLevel::Load(std::string(INKBLADE_FIXTURES) + "/levels/enemy_sight.tmj", *level_, errors))
        << (errors.empty() ? "" : errors[0]);
    ASSERT_NE(Instantiate(*level_, Vec3{}), nullptr);
    Frames(2);
    dummy = FindObjectOfType<Enemy>();
    ASSERT_NE(dummy, nullptr);
    ASSERT_TRUE(dummy->checkTarget);
    eyes = dummy->checkTarget->checkPoint->position();
  }
  SceneObject& PlayerAt(float x) { return Box({x, eyes.y}, {0.6f, 1.4f}, "Player"); }
  std::unique_ptr<ObjectTemplate> level_;
  Enemy* dummy = nullptr;
  Vec3 eyes;
};

TEST_F(SightLevelTest, AWallHidesThePlayer) {
  CheckTargetHelper& sensor = *dummy->checkTarget;
  SceneObject& beyond = PlayerAt(eyes.x + 4.6f);  // behind the wall, within reach
  EXPECT_EQ(sensor.CheckTarget(1), nullptr);
  EXPECT_TRUE(sensor.CheckTargetManual(1, sensor.detectDistance)) << "the manual check ignores walls";
  // The far box is switched off so that the near one is the only target on the right.
  beyond.SetActive(false);
  SceneObject& near = PlayerAt(eyes.x + 2);
  EXPECT_EQ(sensor.CheckTarget(1), &near);
  SceneObject& behind = PlayerAt(eyes.x - 3);
  EXPECT_EQ(sensor.CheckTarget(-1), &behind);
}

TEST_F(SightLevelTest, TheDummyStandsTakesHitsAndDies) {
  EXPECT_EQ(dummy->startAction, STARTACTION::STAND);
  EXPECT_EQ(dummy->enemyState, ENEMYSTATE::WALK);
  ASSERT_TRUE(dummy->healthBar);
  // Kept as an ObjectRef because the bar is destroyed during the test; the reference then tests
  // false, where a plain pointer would dangle.
  ObjectRef bar = &dummy->healthBar->gameObject();
  Vec3 barAt = bar->position(), at = dummy->gameObject().position();
  EXPECT_NEAR(barAt.x - at.x, dummy->healthBarOffset.x, 1e-4);
  EXPECT_NEAR(barAt.y - at.y, dummy->healthBarOffset.y, 1e-4);
  // The dummy starts with 60: the first blow leaves 40, and the second, of exactly 40, brings it
  // to zero, which counts as dead.
  dummy->TakeDamage(20, {}, nullptr, {});
  EXPECT_EQ(dummy->currentHealth, 40);
  EXPECT_FALSE(dummy->isPlayerDetected()) << "a dummy does not give chase";
  dummy->TakeDamage(40, {}, nullptr, {});
  EXPECT_TRUE(dummy->isDead());
  Frames(1);
  EXPECT_FALSE(bool(bar)) << "the bar goes at zero";
}

// Builds a small data directory from the shipped ground tileset and the sight fixture, spoils one
// field, and runs the game's level check on it. The message must name the level file, the object
// and the field, so that a level's author can find the mistake.
TEST(SensorDataTest, TheLevelCheckerReportsAFanWithNoLines) {
  namespace fs = std::filesystem;
  const fs::path dir = testing_support::TempDir("fan-without-lines");
  fs::create_directories(dir / "data/LevelMap/Final Level");
  fs::create_directories(dir / "data/tilesets");
  for (const char* file : {"ground.tsj", "ground.png"})
    fs::copy_file(fs::path(INKBLADE_ASSETS) / "tilesets" / file, dir / "data/tilesets" / file);
  std::ifstream in(std::string(INKBLADE_FIXTURES) + "/levels/enemy_sight.tmj");
  nlohmann::json level = nlohmann::json::parse(in);
  // The path is relative to the level file: two steps up from data/LevelMap/Final Level is data,
  // which holds the copied tilesets.
  level["tilesets"][0]["source"] = "../../tilesets/ground.tsj";
  for (auto& object : level["layers"][1]["objects"])
    if (object["name"] == "Dummy")
      object["properties"] = {{{"name", "CheckTargetHelper.numberLineCheck"}, {"type", "int"}, {"value", 0}}};
  // The temporary stream closes at the end of this statement, so the level is completely written
  // before the game reads it.
  std::ofstream(dir / "data/LevelMap/Final Level/Level Map 1.tmj") << level.dump(1);

  auto run = testing_support::RunGame({"--data-dir", (dir / "data").string(), "--check-levels"}, dir, false);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("Level Map 1.tmj: object '"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(
                "Dummy': CheckTargetHelper.numberLineCheck: a LookAHead sensor needs at least 1, found 0"),
            std::string::npos)
      << run.output;
  fs::remove_all(dir);
}
