// The collision mover on a small level drawn in Tiled: the same ground, slope and one-way plank the
// game's levels are made of, built by the level loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/Layers.h"
#include "engine/base/Resources.h"
#include "engine/object/Object.h"
#include "engine/tiled/TiledLevel.h"
#include "player/PlayerScene.h"

using namespace engine;
using player_test::Pos;
using player_test::SceneTest;

class Controller2DOnMapTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Layers::SetName(19, "Hazard");  // the spikes placed in the map live there
    Resources::SetRoots({INKBLADE_ASSETS});
    Templates::ClearCache();
    std::vector<std::string> errors;
    ASSERT_TRUE(TiledLevel::Load(std::string(INKBLADE_FIXTURES) + "/levels/good.tmj", level_, errors))
        << (errors.empty() ? "" : errors[0]);
    ASSERT_NE(Instantiate(level_, Vec3{0, 0, 0}), nullptr);
  }
  void TearDown() override {
    SceneTest::TearDown();
    Templates::ClearCache();
  }
  /// A 0.5 x 1 mover standing with its feet at `feet`, colliding with ground and planks.
  Controller2D& MoverAt(Vec2 feet) {
    Controller2D& c = Mover({feet.x, feet.y + 0.5f});
    c.collisionMask.value |= LayerMask::Of(player_test::kPlatform).value;
    Frame(dt);
    return c;
  }
  ObjectTemplate level_;
  float dt = 1.0f / 60.0f;
};

// The map: ground with its surface at y 2 across x 0..10, a 45-degree slope tile rising from (6, 2) to
// (7, 3), and a one-way plank from x 2 to 5 with its top at y 5.
TEST_F(Controller2DOnMapTest, WalksUpTheSlopeTile) {
  Controller2D& c = MoverAt({4.5f, 2});
  float highest = 0;
  bool climbed = false;
  for (int i = 0; i < 60 && Pos(c).x < 7.2f; ++i) {
    c.Move({0.05f, -0.05f, 0});
    highest = std::max(highest, Pos(c).y - 0.5f);
    climbed = climbed || (c.collisions.climbingSlope && c.collisions.below);
  }
  EXPECT_TRUE(climbed);
  EXPECT_NEAR(highest, 3, 0.06f) << "the feet reach the top of the slope";
}

TEST_F(Controller2DOnMapTest, FallsThroughThePlankOnlyWhenDropping) {
  struct Case {
    float inputY;
    float landsAt;
  };
  for (Case k : {Case{-1, 2}, Case{-0.5f, 5}, Case{0, 5}}) {
    Controller2D& c = MoverAt({3.5f, 7});
    for (int i = 0; i < 120; ++i) c.Move({0, -0.1f, 0}, {0, k.inputY});
    EXPECT_NEAR(Pos(c).y - 0.5f, k.landsAt, 0.02f) << "input y " << k.inputY;
    Destroy(c.gameObject());
    World::Get().FlushDestroyed();
  }
}

TEST_F(Controller2DOnMapTest, JumpsUpThroughThePlankFromBelow) {
  Controller2D& c = MoverAt({3.5f, 2});
  for (int i = 0; i < 40; ++i) c.Move({0, 0.15f, 0});
  EXPECT_GT(Pos(c).y - 0.5f, 5) << "never blocked from below";
  for (int i = 0; i < 60; ++i) c.Move({0, -0.1f, 0});
  EXPECT_NEAR(Pos(c).y - 0.5f, 5, 0.02f) << "and it lands on top coming down";
}

// A ramp as designers draw it: 45-degree slope tiles, each on top of a column of filled tiles, between
// flat ground below and a plateau above.
class RampOnMapTest : public SceneTest {
 protected:
  static constexpr int kWidth = 20, kHeight = 10;
  static constexpr int kFill = 10, kSlope = 26, kTop = 2;  // the game's ground tileset

  void SetUp() override {
    SceneTest::SetUp();
    Resources::SetRoots({INKBLADE_ASSETS});
    Templates::ClearCache();
    std::vector<std::uint32_t> cells(kWidth * kHeight, 0);
    auto put = [&](int x, int y, std::uint32_t gid) { cells[(kHeight - 1 - y) * kWidth + x] = gid; };
    // Ground surface at y 2 up to x 6, a ramp over x 6..10 rising to y 6, then the plateau.
    for (int x = 0; x < kWidth; ++x) {
      const int rampStep = std::clamp(x - 6, -1, 3);
      const int top = 1 + rampStep + 1;  // the highest filled row of the column
      for (int y = 0; y < top; ++y) put(x, y, kFill);
      put(x, top, x >= 6 && x < 10 ? kSlope : kTop);
    }
    nlohmann::json map = {
        {"type", "map"},
        {"orientation", "orthogonal"},
        {"infinite", false},
        {"width", kWidth},
        {"height", kHeight},
        {"tilewidth", 32},
        {"tileheight", 32},
        {"version", "1.10"},
        {"renderorder", "right-down"},
        {"tilesets", {{{"firstgid", 1}, {"source", INKBLADE_ASSETS "/tilesets/ground.tsj"}}}},
        {"layers",
         {{{"id", 1},
           {"name", "Ground"},
           {"type", "tilelayer"},
           {"x", 0},
           {"y", 0},
           {"width", kWidth},
           {"height", kHeight},
           {"opacity", 1},
           {"visible", true},
           {"data", cells},
           {"properties", {{{"name", "layer"}, {"type", "string"}, {"value", "Ground"}}}}}}}};
    auto dir = std::filesystem::path(::testing::TempDir()) / "inkblade_ramp";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "ramp.tmj") << map.dump();
    std::vector<std::string> errors;
    ASSERT_TRUE(TiledLevel::Load(dir / "ramp.tmj", level_, errors)) << (errors.empty() ? "" : errors[0]);
    ASSERT_NE(Instantiate(level_, Vec3{0, 0, 0}), nullptr);
  }
  void TearDown() override {
    SceneTest::TearDown();
    Templates::ClearCache();
  }
  ObjectTemplate level_;
};

TEST_F(RampOnMapTest, WalkingUpAndDownTheRampNeverStallsOrJumps) {
  for (bool up : {true, false}) {
    SCOPED_TRACE(up ? "up" : "down");
    const float step = 0.06f;  // per frame, a little above the player's running speed
    Controller2D& c = Mover({up ? 3.f : 14.f, up ? 2.5f : 6.5f});
    for (int i = 0; i < 5; ++i) c.Move({0, -0.1f, 0});
    int stalls = 0;
    float worstJump = 0;
    for (int i = 0; i < 200; ++i) {
      const Vec2 before = Pos(c);
      if (up ? before.x > 13 : before.x < 4) break;
      c.Move({up ? step : -step, -step, 0}, {up ? 1.f : -1.f, 0});
      const Vec2 after = Pos(c);
      if (std::abs(after.x - before.x) < step * 0.5f) ++stalls;
      // On a 45-degree ramp the height changes by as much as the run; anything more is a jolt.
      worstJump = std::max(worstJump, std::abs(after.y - before.y) - std::abs(after.x - before.x));
    }
    EXPECT_EQ(stalls, 0);
    EXPECT_LT(worstJump, 0.01f);
    EXPECT_NEAR(Pos(c).y - 0.5f, up ? 6 : 2, 0.05f) << "it arrives at the other level";
    Destroy(c.gameObject());
    World::Get().FlushDestroyed();
  }
}
