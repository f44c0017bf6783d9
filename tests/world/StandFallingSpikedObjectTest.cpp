// Falling spiked blocks: standing on one starts it even with the player not below it; it shakes for its
// delay, then drops carrying the player, breaks on the ground and hangs again at the player's respawn.
#include <gtest/gtest.h>

#include "HazardScene.h"
#include "engine/physics/Collider2D.h"
#include "world/StandFallingSpikedObject.h"

using namespace engine;
using namespace hazard_test;

namespace {

// Puts a player on, beside or under a hanging block and follows it through its states: waiting,
// shaking, falling, broken and back in place. Block makes it with a delay of 1 s and a detection
// distance of 1, and the tests choose their positions and times around these two numbers.
// isWorked, isMoving and isBroken show the state, while the collider and the height confirm it
// from outside.
class FallingBlockTest : public HazardTest {
 protected:
  /// A 2 x 1 block centred at `at` on the ground layer.
  StandFallingSpikedObject& Block(Vec2 at) {
    auto& o = Box(at, {2, 1});
    auto& block = o.AddComponent<StandFallingSpikedObject>();
    block.speed = 6;
    block.fallingDelay = 1;
    block.detectPlayerDistanceX = 1;
    return block;
  }
};

TEST_F(FallingBlockTest, StandingOnItShakesThenDropsCarryingThePlayer) {
  Floor(-20, 20, 0);
  StandFallingSpikedObject& block = Block({0, 8});
  block.passengerMask = LayerMask::Of(kTargets);
  // The block's top is at 8.5, so a crate 0.5 high rests on it exactly when centred at 8.75. The
  // same 0.75 between the centres is expected during the fall.
  SceneObject& crate = Box({-0.7f, 8.75f}, {0.8f, 0.5f}, "Untagged", kTargets);  // another passenger
  // Starts a little above the block and drops onto it, so that it is a real landing that sets the
  // block off.
  Player& p = MakePlayer({0, 9.2f});
  RunUntil([&] { return p.isGrounded(); }, 1);
  ASSERT_TRUE(p.isGrounded());
  Frame(dt);
  ASSERT_TRUE(block.isWorked) << "standing on it starts it";

  // 0.9 s is still within the delay of 1 s, so the height must be unchanged; 0.2 s more takes it
  // past the delay.
  RunFor(0.9f);
  EXPECT_FLOAT_EQ(block.gameObject().position().y, 8) << "it shakes in place first";
  RunFor(0.2f);
  EXPECT_TRUE(block.isMoving);

  RunFor(0.5f);
  const float gap = p.gameObject().position().y - block.gameObject().position().y;
  EXPECT_LT(block.gameObject().position().y, 7.5f);
  EXPECT_NEAR(gap, 1, 0.05f) << "the player rides on top";
  EXPECT_TRUE(p.isGrounded());
  EXPECT_NEAR(crate.position().y - block.gameObject().position().y, 0.75f, 1e-3f) << "and so does the crate";

  RunUntil([&] { return block.isBroken(); }, 5);
  ASSERT_TRUE(block.isBroken()) << "it breaks on the ground";
  EXPECT_FALSE(block.gameObject().GetComponent<BoxCollider2D>()->enabled());

  // Called directly in place of a player's respawn. It has to undo the start, the fall and the
  // disabled collider together, or the block could not be used again.
  block.IOnRespawn();
  EXPECT_FLOAT_EQ(block.gameObject().position().y, 8);
  EXPECT_FALSE(block.isWorked);
  EXPECT_TRUE(block.gameObject().GetComponent<BoxCollider2D>()->enabled());
}

TEST_F(FallingBlockTest, WaitsForAPlayerBelowOrOnTop) {
  Floor(-20, 20, 0);
  StandFallingSpikedObject& block = Block({0, 4});
  // Four units to the side is beyond the detection distance of 1; the later move to 0.5 is within
  // it.
  Player& p = MakePlayer({4, 0.5f});
  RunFor(0.5f);
  EXPECT_FALSE(block.isWorked) << "the player is off to the side";
  p.gameObject().SetPosition({0.5f, 0.5f, 0});
  Frames(2, dt);
  EXPECT_TRUE(block.isWorked) << "the player walked under it";
}

TEST_F(FallingBlockTest, ATimedRespawnComesEvenAfterItBroke) {
  Floor(-20, 20, 0);
  StandFallingSpikedObject& block = Block({0, 2});
  block.respawnType = StandFallingSpikedObject::RespawnType::AfterTime;
  block.delayRespawn = 3;
  // Standing under the block from the start sets it off without any landing on top.
  MakePlayer({0.5f, 0.5f});
  RunUntil([&] { return block.isBroken(); }, 3);
  ASSERT_TRUE(block.isBroken());
  // The wait is needed because the block is still broken here; it has to be back at its height of
  // 2 within 3 s, with no call to IOnRespawn.
  RunUntil([&] { return !block.isBroken(); }, 3);
  EXPECT_FALSE(block.isBroken());
  EXPECT_FLOAT_EQ(block.gameObject().position().y, 2);
}

}  // namespace
