// Stones on physics bodies: one that tips over and rolls at its first landing, and a hanging one that
// hangs again where it started at every respawn.
#include <gtest/gtest.h>

#include "HazardScene.h"
#include "engine/object/Pool.h"
#include "engine/physics/Rigidbody2D.h"
#include "world/FallingObj.h"
#include "world/SmartFallingStone.h"

using namespace engine;
using namespace hazard_test;

namespace {

class FallingStonesTest : public HazardTest {
 protected:
  // The body starts out dynamic, so a stone falls from the first physics step unless a test makes
  // it kinematic.
  Rigidbody2D& Stone(Vec2 at) {
    auto& o = scene().CreateObject("Stone");
    o.SetPosition({at.x, at.y, 0});
    auto& body = o.AddComponent<Rigidbody2D>();
    o.AddComponent<CircleCollider2D>().SetRadius(0.45f);
    return body;
  }
  void PhysicsFrames(float seconds) {
    for (float t = 0; t < seconds; t += dt) {
      Physics::Simulate(dt);
      Frame(dt);
    }
  }
};

TEST_F(FallingStonesTest, TumblingStoneTipsOverAtItsFirstLandingOnly) {
  Floor(-10, 10, 0);
  Rigidbody2D& body = Stone({0, 3});
  auto& stone = body.gameObject().AddComponent<SmartFallingStone>();
  stone.playEarthQuakeOnHit = false;
  stone.hitGroundFX = Make({{"name", "Dust"}}, "Dust");
  // Copied out because the stone component is gone by the time the dust is counted.
  const ObjectTemplate* dust = stone.hitGroundFX;
  // Becomes false when the component is removed, while the object and its body stay and can still
  // be asked for their position.
  Ref<SmartFallingStone> tumbling(&stone);
  Frame(dt);
  PhysicsFrames(1.5f);
  EXPECT_FALSE(tumbling) << "it becomes a plain rolling body";
  EXPECT_EQ(Pool::Count(*dust), 1) << "one puff of dust";
  EXPECT_GT(body.gameObject().position().x, 0.3f) << "pushed over, it rolls away";
}

TEST_F(FallingStonesTest, HangingStoneHangsAgainAtItsStartAfterARespawn) {
  Rigidbody2D& body = Stone({2, 5});
  body.SetBodyType(RigidbodyType2D::Kinematic);
  auto& hanging = body.gameObject().AddComponent<FallingObj>();
  Frame(dt);
  // Dropped by changing the body directly, not through the component, which must notice the fall
  // by itself.
  body.SetBodyType(RigidbodyType2D::Dynamic);  // something let it go
  PhysicsFrames(0.5f);
  ASSERT_LT(body.gameObject().position().y, 4.f);

  hanging.IOnStopMovingOn();  // held still mid-fall
  EXPECT_TRUE(body.isKinematic());
  // The flag stays set while the stone is held, so letting go can tell a stone caught in its fall
  // from one that was still hanging.
  EXPECT_TRUE(hanging.isFalling);
  hanging.IOnStopMovingOff();
  EXPECT_FALSE(body.isKinematic()) << "a falling stone falls on";

  // Respawning in mid-fall must also clear the speed, not only restore the height of 5.
  hanging.IOnRespawn();
  EXPECT_TRUE(body.isKinematic());
  EXPECT_FLOAT_EQ(body.gameObject().position().y, 5);
  EXPECT_FLOAT_EQ(body.velocity().y, 0);
}

}  // namespace
