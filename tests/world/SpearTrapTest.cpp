// Spear rows: the first two spears stick out as a warning; once the player steps in, the spears shoot
// one after another (0, 0.5 and 1 s, then every 0.1 s), each along its path once, and the trap never
// fires again.
#include <gtest/gtest.h>

#include "HazardScene.h"
#include "engine/physics/Collider2D.h"
#include "world/SpearTrap.h"

using namespace engine;
using namespace hazard_test;

namespace {

// Builds a trap of five spears, waits with the player outside, then moves the player in and
// records when each spear's collider comes on, which serves as the sign that it was fired. The
// start times are compared relative to the first spear, because the trap looks for the player at
// intervals and the moment of detection is not fixed. End positions are read once the whole row
// has had time to run.
class SpearTrapTest : public HazardTest {
 protected:
  SpearTrap& Trap(Vec2 at) {
    auto& o = scene().CreateObject("SpearTrap");
    o.SetPosition({at.x, at.y, 0});
    auto& trap = o.AddComponent<SpearTrap>();
    trap.spearObj =
        Make({{"name", "Spear"},
              {"components", {{{"type", "BoxCollider2D"}, {"size", {0.2, 1}}, {"isTrigger", true}}}}},
             "Spear");
    trap.localWaypoints0 = {{0, 0.5f, 0}};
    trap.localWaypoints1 = {{0, 0.9f, 0}};
    trap.localWaypoints = {{0, 1.5f, 0}};
    trap.arrangeToRight = true;
    trap.checkSize = {3, 2};
    return trap;
  }
  // The list holds references that can be empty, so a spear that is gone counts as not out.
  static bool Out(const SpearTrap& trap, size_t i) {
    SceneObject* spear = trap.spearList[i].get();
    return spear && spear->GetComponent<Collider2D>()->enabled();
  }
};

TEST_F(SpearTrapTest, FiresOnceInItsRhythmWhenThePlayerStepsIn) {
  Floor(-5, 15, 0);
  Player& p = MakePlayer({-3, 0.5f});
  StartRun();
  SpearTrap& trap = Trap({0, 0});
  Frames(2, dt);
  ASSERT_EQ(trap.spearList.size(), 5u);
  // The two warning heights, 1 and 0.6, lie short of the 1.5 at which both spears must end after
  // firing.
  EXPECT_NEAR(trap.spearList[0].get()->position().y, 1, 1e-4f) << "the first spear sticks out";
  EXPECT_NEAR(trap.spearList[1].get()->position().y, 0.6f, 1e-4f);
  EXPECT_NEAR(trap.spearList[4].get()->position().x, 1.2f, 1e-4f);
  RunFor(0.5f);
  for (size_t i = 0; i < 5; ++i) ASSERT_FALSE(Out(trap, i)) << "no player in the box yet";
  ASSERT_FALSE(trap.hasFired());

  p.gameObject().SetPosition({0.5f, 0.5f, 0});
  // -1 marks a spear not yet seen out; the test for it below keeps the first time and stops later
  // frames from overwriting it.
  std::vector<float> firedAt(5, -1);
  float t = 0;
  // Three seconds leave room for the detection, the last start 1.2 s after the first, and the
  // flight.
  while (t < 3) {
    Frame(dt);
    for (size_t i = 0; i < 5; ++i)
      if (firedAt[i] < 0 && Out(trap, i)) firedAt[i] = t;
    t += dt;
  }
  const float expected[] = {0, 0.5f, 1.0f, 1.1f, 1.2f};
  // One and a half frames of tolerance allow for looking at the spears just once per frame.
  for (size_t i = 0; i < 5; ++i)
    EXPECT_NEAR(firedAt[i] - firedAt[0], expected[i], 1.5f * dt) << "spear " << i;
  EXPECT_LE(firedAt[0], 0.1f + dt) << "the check runs every tenth of a second";
  EXPECT_NEAR(trap.spearList[0].get()->position().y, 1.5f, 1e-4f) << "each stops at the end of its path";
  EXPECT_NEAR(trap.spearList[1].get()->position().y, 1.5f, 1e-4f);
  EXPECT_NEAR(trap.spearList[3].get()->position().y, 1.5f, 1e-4f);
  EXPECT_TRUE(trap.hasFired());
  EXPECT_FALSE(trap.IsInvoking("CheckPlayer")) << "it fires only once";
}

}  // namespace
