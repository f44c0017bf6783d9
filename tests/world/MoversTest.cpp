// The movers that are not carrying platforms: the balance pair, loose crates, wheels, the platform cycle
// and the plain path follower.
#include <gtest/gtest.h>

#include "PlatformScene.h"
#include "world/ShowHidePlatformer.h"
#include "world/SimpleGravityObject.h"
#include "world/SimplePathedMoving.h"
#include "world/TruckleController.h"
#include "world/TruckleTrigger.h"
#include "world/WheelRotation.h"

using namespace engine;
using namespace world_test;
using player_test::Pos;

namespace {

// Checks each mover by stepping a small scene at a fixed 60 frames per second and comparing
// positions, angles or active flags with values worked out from speed and time. The balance tests
// share a fixture that hangs two platforms on one TruckleController; the others build their single
// object in the test. Since movement comes in whole frames, many tolerances are written as one or
// two frames of travel. Some tests call the mover's methods directly, and one lets a falling crate
// set off the sensor instead.
constexpr float kDt = 1.0f / 60.0f;

class BalanceTest : public PlatformSceneTest {
 protected:
  // Both platforms start at y 2, with the left marker at 3 and the right one at 3.5, so the two
  // sides have different room to rise. The closing frame lets the new components start before a
  // test calls them.
  void SetUp() override {
    PlatformSceneTest::SetUp();
    left = &Box({0, 2}, {2, 0.5f});
    right = &Box({4, 2}, {2, 0.5f});
    auto& leftLimit = scene().CreateObject("LeftLimit");
    leftLimit.SetPosition({0, 3, 0});
    auto& rightLimit = scene().CreateObject("RightLimit");
    rightLimit.SetPosition({4, 3.5f, 0});
    auto& o = scene().CreateObject("Pulley");
    pulley = &o.AddComponent<TruckleController>();
    pulley->firstPlatform = left;
    pulley->secondPlatform = right;
    pulley->limitLeftPoint = &leftLimit;
    pulley->limitRightPoint = &rightLimit;
    Frame(kDt);
  }
  SceneObject *left = nullptr, *right = nullptr;
  TruckleController* pulley = nullptr;
};

// The first argument picks the right side and the second lifts the need for a grounded player. The
// left platform has 1 unit to climb to its marker, and the two heights must keep their sum of 4 on
// the way.
TEST_F(BalanceTest, StandingOnTheRightRaisesTheLeftToItsMarkerAndLeavingDriftsBack) {
  pulley->PlayerStandOn(true, true);  // a crate: no need to be a grounded player
  float t = RunUntil([&] { return pulley->isLimited; }, 2);
  EXPECT_NEAR(t, 0.5f, 2 * kDt) << "1 unit at 2 units per second";
  EXPECT_GE(left->position().y, 3);
  EXPECT_NEAR(left->position().y + right->position().y, 4, 1e-4f) << "one sinks as the other rises";
  RunFor(0.3f);
  // The margin is two frames of travel at 2 units per second, about 0.067.
  EXPECT_NEAR(left->position().y, 3, 2 * kDt * 2) << "held at the limit";

  pulley->PlayerLeave();
  float y = left->position().y;
  RunFor(0.25f);
  EXPECT_NEAR(y - left->position().y, 0.25f, 2 * kDt) << "drifting back at the slower speed";
  // This relies on isLimited having been cleared when the pair began to drift. Were it still set,
  // the wait would end at once with the platform near 2.75 instead of 2.
  RunUntil([&] { return pulley->isLimited; }, 3);
  EXPECT_NEAR(left->position().y, 2, kDt + 1e-4f) << "back at its start height";
  RunFor(0.3f);
  EXPECT_NEAR(left->position().y, 2, kDt + 1e-4f) << "and resting there";
}

// The second call names the other side and would need no player, but it comes while the first
// stander still counts, so neither its side nor its exemption is taken over.
TEST_F(BalanceTest, TheFirstStanderDecidesAndAPlayerInTheAirHoldsThePair) {
  pulley->PlayerStandOn(false, false);
  pulley->PlayerStandOn(true, true);
  EXPECT_FALSE(pulley->isPlayerStandOnRight);
  RunFor(0.2f);
  EXPECT_EQ(left->position().y, 2) << "no grounded player in the scene: nothing moves";
}

TEST_F(BalanceTest, ACrateLandingOnTheRightSensorTipsThePair) {
  auto& sensorObject = scene().CreateObject("Sensor", right);
  sensorObject.SetLocalPosition({0, 0.5f, 0});
  auto& sensor = sensorObject.AddComponent<TruckleTrigger>();
  sensor.pos = TruckleTrigger::TRUCKLEPOS::RIGHT;
  sensor.truckleController = pulley;
  sensor.detectLayer = LayerMask::Of(kPlayerLayer);
  Controller2D& crate = Mover({4, 4}, {0.6f, 0.6f});
  crate.collisionMask = LayerMask::Of(kGround);
  crate.gameObject().AddComponent<SimpleGravityObject>();
  // The time covers the crate's fall onto the platform and then the half second that the left side
  // needs to rise by 1 unit.
  RunFor(1.5f);
  EXPECT_TRUE(sensor.detected);
  EXPECT_GT(left->position().y, 2.9f);
  EXPECT_NEAR(Bottom(crate), right->GetComponent<BoxCollider2D>()->bounds().max.y, 0.05f)
      << "the crate rides its sinking platform";
}

TEST_F(PlatformSceneTest, AHitKnocksACrateAwayFromTheAttackerAndItSlidesToAStop) {
  Floor(-10, 10, 0);
  Controller2D& crate = Mover({0, 0.31f}, {0.6f, 0.6f});
  auto& loose = crate.gameObject().AddComponent<SimpleGravityObject>();
  auto& attacker = scene().CreateObject("Attacker");
  attacker.SetPosition({2, 0.5f, 0});
  RunFor(0.2f);
  ICanTakeDamage& hit = loose;
  hit.TakeDamage(10, {}, &attacker, {});
  // Read before any frame runs, so this is the exact knock speed, before the crate starts to slow
  // down.
  EXPECT_EQ(loose.velocity.x, -2) << "away from an attacker on the right";
  RunFor(1.5f);
  EXPECT_LT(Pos(crate).x, -0.05f);
  EXPECT_NEAR(loose.velocity.x, 0, 1e-3f);
  EXPECT_TRUE(crate.collisions.below);
  loose.canBeHit = false;
  hit.TakeDamage(10, {}, &attacker, {});
  EXPECT_NEAR(loose.velocity.x, 0, 1e-3f) << "a crate that cannot be hit stays";
}

TEST_F(PlatformSceneTest, WheelsTurnOneWayGoingRightOrUpAndTheOtherGoingLeftOrDown) {
  auto& o = scene().CreateObject("Wheel");
  auto& wheel = o.AddComponent<WheelRotation>();
  Frame(kDt);
  // The turn depends on the direction of the move and not on its length: 0.01 and 3 units both
  // give one frame at 300 degrees per second, which is 5 degrees.
  const std::pair<Vec3, float> moves[] = {
      {{0.01f, 0, 0}, -5}, {{0, 3, 0}, -5}, {{-1, 0, 0}, 5}, {{0, -0.01f, 0}, 5}, {{0, 0, 0}, 0}};
  for (const auto& [delta, turn] : moves) {
    float before = o.localEulerAngles().z;
    o.Translate(delta);
    Frame(kDt);
    // Plain subtraction works because the angle is not folded into 0 to 360: it runs 0, -5, -10,
    // -5, 0 and stays there.
    EXPECT_NEAR(o.localEulerAngles().z - before, turn, 1e-3f) << delta.x << "," << delta.y;
  }
  EXPECT_EQ(wheel.speed, 300);
}

TEST_F(PlatformSceneTest, PlatformCycleShowsEachWithItsNeighbourInTurn) {
  auto& o = scene().CreateObject("Cycle");
  auto& cycle = o.AddComponent<ShowHidePlatformer>();
  std::vector<SceneObject*> platforms;
  for (int i = 0; i < 3; ++i) {
    platforms.push_back(&scene().CreateObject("P" + std::to_string(i)));
    cycle.platformers.push_back(platforms.back());
  }
  // One digit per platform in list order, so "110" means that the first two are active and the
  // third is hidden.
  auto shown = [&] {
    std::string s;
    for (auto* p : platforms) s += p->activeSelf() ? '1' : '0';
    return s;
  };
  Frame(kDt);
  EXPECT_EQ(shown(), "101") << "the first with the last";
  // Each run of 1.05 seconds must hold exactly one change. Step i shows platform i and the one
  // before it, and the first platform's neighbour wraps round to the last.
  RunFor(1.05f);
  EXPECT_EQ(shown(), "110");
  RunFor(1.05f);
  EXPECT_EQ(shown(), "011");
  RunFor(1.05f);
  EXPECT_EQ(shown(), "101");
}

TEST_F(PlatformSceneTest, PathFollowerWaitsForPlayAndEndsAOneWayPath) {
  auto& o = scene().CreateObject("Saw");
  auto& saw = o.AddComponent<SimplePathedMoving>();
  saw.Init(0.2f, 4, {{0, 0, 0}, {1, 0, 0}}, false);
  saw.manualControl = true;
  saw.waitTime = 0;
  RunFor(0.5f);
  EXPECT_EQ(Pos(saw).x, 0) << "held until Play";
  saw.Play();
  RunFor(0.15f);
  EXPECT_EQ(Pos(saw).x, 0) << "its start delay";
  // Together with the 0.15 seconds before, this leaves 0.75 seconds, enough for the 0.2 of delay
  // and 1 unit at 4 units per second (0.45 in all).
  RunFor(0.6f);
  // From here on the test reads through the object, because the follower that saw refers to has
  // been removed.
  EXPECT_NEAR(o.position().x, 1, 1e-4f);
  EXPECT_EQ(o.GetComponent<SimplePathedMoving>(), nullptr) << "a one-way follower is removed at the end";
  RunFor(0.5f);
  EXPECT_NEAR(o.position().x, 1, 1e-4f);
}

TEST_F(PlatformSceneTest, PathFollowerWithOnePointStaysPut) {
  auto& o = scene().CreateObject("Saw");
  // The only point lies 3 units away from the object, so the check also shows that the follower
  // does not jump to it.
  o.AddComponent<SimplePathedMoving>().localWaypoints = {{3, 0, 0}};
  RunFor(1);
  EXPECT_EQ(o.position(), (Vec3{0, 0, 0}));
}

}  // namespace
