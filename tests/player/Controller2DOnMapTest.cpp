// The collision mover on a small level drawn in Tiled: the same ground, slope and one-way plank the
// game's levels are made of, built by the level loader.
#include <gtest/gtest.h>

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
