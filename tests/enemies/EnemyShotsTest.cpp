// Enemy shots: a burst of aimed shots paced by the shoot animation, and the cannon that searches its own
// arc and keeps its reload.
#include <cmath>

#include "enemies/AimHelperEnemy.h"
#include "enemies/EnemyRangeAttack.h"
#include "enemies/GroundEnemyScene.h"
#include "enemies/SmartProjectileAttack.h"
#include "engine/base/Time.h"
#include "player/Projectile.h"

using namespace engine;
using namespace enemy_test;

namespace {

// Drives the two shooting components without a full enemy: the tests play the enemy's part by
// asking for shots and stepping the world frame by frame. EnemyRangeAttack is asked through
// AllowAction and fires at once in Shoot, so its tests supply the animation delay themselves.
// SmartProjectileAttack accepts a request in Shoot and releases the arrow later, so its tests
// watch lastShoot for a change. The Cannon and FireOnce helpers wrap that wait, and the arc tests
// then judge the angle and force the search left in the component.
constexpr float kShootAnimation = 0.25f;  // seconds from the shoot trigger to the animation's Shoot event

class EnemyShotsTest : public GroundEnemyTest {
 protected:
  const ObjectTemplate* Template(const char* path) {
    const ObjectTemplate* t = Templates::Get(path);
    EXPECT_NE(t, nullptr) << path;
    return t;
  }
  static int ActiveTagged(const char* tag) { return int(FindGameObjectsWithTag(tag).size()); }

  SmartProjectileAttack& Cannon(ShootingType type, Vec2 target, float force = 20) {
    auto& o = scene().CreateObject("Cannon");
    auto& aim = scene().CreateObject("Aim");
    aim.SetPosition({target.x, target.y, 0});
    auto& c = o.AddComponent<SmartProjectileAttack>();
    c.shootingType = type;
    // The aim point is an object of its own, because a fixed target is read from an object. The
    // cannon keeps its default position, and the tests pass {0, 0} to PreviewMiss as the start of
    // the arc.
    c.fixedTarget.Set(&aim);
    c.arrow = Template("Projectiles/Arrow");
    c.force = force;
    c.shootRate = 1;
    Frames(1);
    return c;
  }
  /// Fires `c` once at its fixed target and waits for the shot.
  static void FireOnce(SmartProjectileAttack& c) {
    // Shoot only accepts the request. The change of lastShoot marks the release, so its old value
    // must be read before the call.
    const float before = c.lastShoot;
    ASSERT_TRUE(c.Shoot(nullptr));
    SecondsUntil([&] { return c.lastShoot != before; }, 2);
  }
};

TEST_F(EnemyShotsTest, ABurstOfThreeShotsEachAfterItsOwnAnimationThenWaitsTheRate) {
  auto& o = scene().CreateObject("Archer");
  auto& range = o.AddComponent<EnemyRangeAttack>();
  range.bullet = Template("Projectiles/InkOrb");
  range.multiShoot = 3;
  range.allowAimPlayer = false;
  Frames(1);

  // The enemy's part: a passing AllowAction plays the shoot animation, whose event fires the shot.
  std::vector<double> shots;
  double eventAt = -1;
  for (int frame = 0; frame * kFrame < 6; ++frame) {
    // A negative eventAt means that no animation is playing. AllowAction is asked only then, so
    // one passing answer leads to exactly one Shoot event, 0.25 s or 15 frames later.
    if (eventAt < 0 && range.AllowAction()) eventAt = Time::time() + kShootAnimation;
    if (eventAt >= 0 && Time::time() >= eventAt) {
      // Counted just before the shot and compared with the count just after, so orbs that vanish
      // during the six seconds cannot upset the check.
      const int orbs = ActiveTagged("EnemyBullet");
      range.Shoot(true);
      EXPECT_EQ(ActiveTagged("EnemyBullet"), orbs + 1) << "every Shoot event fires one orb";
      shots.push_back(Time::time());
      eventAt = -1;
    }
    Frames(1);
  }
  ASSERT_GE(shots.size(), 4u);
  // Within a burst the next action is allowed multiShootRate after a shot and the animation then
  // runs its 0.25 s, so both add up. Between bursts shootingRate alone is expected. The tolerance
  // of two frames, about 0.03 s, is small enough to tell the two rules apart.
  const float gap = range.multiShootRate + kShootAnimation;
  EXPECT_NEAR(shots[1] - shots[0], gap, 2 * kFrame);
  EXPECT_NEAR(shots[2] - shots[1], gap, 2 * kFrame);
  EXPECT_NEAR(shots[3] - shots[2], range.shootingRate, 2 * kFrame)
      << "the next burst comes shootingRate after the burst's last shot";
  // The counter starts over after each full burst: four shots leave 1, five leave 2 and six leave
  // 0.
  EXPECT_EQ(range.multiShootCounter, int(shots.size()) % 3) << "the fourth shot opens the second burst";
}

TEST_F(EnemyShotsTest, AnAimedShotFliesAtThePlayer) {
  PlayerAt({3, 4});
  auto& o = scene().CreateObject("Archer");
  o.SetPosition({0, 1, 0});
  auto& range = o.AddComponent<EnemyRangeAttack>();
  range.bullet = Template("Projectiles/InkOrb");
  Frames(1);
  range.Shoot(false);
  auto shots = FindGameObjectsWithTag("EnemyBullet");
  ASSERT_EQ(shots.size(), 1u);
  // From (0, 1) to (3, 4) the direction is (3, 3), which is 45 degrees.
  EXPECT_NEAR(shots[0]->worldRotationZ(), 45, 0.01f) << "facing away does not matter to an aimed shot";
  EXPECT_NEAR(AimHelperEnemy::shootAngle(), 45, 0.01f);
  EXPECT_EQ(shots[0]->GetComponent<Projectile>()->Owner(), &o);
  EXPECT_FLOAT_EQ(AimHelperEnemy::Aim(o, o, true), 0) << "no direction to a point on itself";
}

TEST_F(EnemyShotsTest, TheCannonNeverFiresTwiceWithinItsRateAndAThirdOfASecond) {
  SmartProjectileAttack& c = Cannon(ShootingType::FixedAngle, {6, 0});
  std::vector<double> fired;
  float last = c.lastShoot;
  bool refusedWhileBusy = true;
  for (int frame = 0; frame * kFrame < 6; ++frame) {
    // Read before Shoot is called, since an accepted request itself makes the cannon busy.
    const bool busy = !c.isAvailable;
    const bool accepted = c.Shoot(nullptr);
    if (busy && accepted) refusedWhileBusy = false;
    Frames(1);
    if (c.lastShoot != last) fired.push_back(Time::time());
    last = c.lastShoot;
  }
  EXPECT_TRUE(refusedWhileBusy) << "Shoot while aiming or reloading is refused";
  ASSERT_GE(fired.size(), 3u);
  // With a shootRate of 1 the least gap is 1.3 s. The small slack absorbs float rounding.
  for (std::size_t i = 1; i < fired.size(); ++i)
    EXPECT_GE(fired[i] - fired[i - 1], c.shootRate + 0.3f - 1e-4f) << "shot " << i;
  EXPECT_EQ(ActiveTagged("Arrow"), int(fired.size()));
}

TEST_F(EnemyShotsTest, TheFixedAngleSearchStartsFromTheSlowestShotWhateverTheLastForce) {
  // Both cannons have the same target and angle and differ only in their starting force, 1 against
  // 60, so equal results show that the search ignores the force left from before.
  SmartProjectileAttack& fresh = Cannon(ShootingType::FixedAngle, {6, 0}, 1);
  SmartProjectileAttack& strong = Cannon(ShootingType::FixedAngle, {6, 0}, 60);
  FireOnce(fresh);
  FireOnce(strong);
  EXPECT_GT(fresh.force, 1);
  EXPECT_FLOAT_EQ(strong.force, fresh.force) << "a stronger start would have missed short of the best";
  EXPECT_LT(fresh.PreviewMiss({0, 0}, {6, 0}, fresh.fixedAngle, fresh.force), 0.5f) << "the arc lands on it";
}

struct ArcCase {
  const char* name;
  Vec2 target;
};
class CannonArc : public EnemyShotsTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(CannonArc, TheFixedForceSearchRaisesTheArcOntoTheTarget) {
  const Vec2 target = GetParam().target;
  SmartProjectileAttack& c = Cannon(ShootingType::FixedForce, target, 10);
  FireOnce(c);
  EXPECT_LT(c.PreviewMiss({0, 0}, target, c.launchAngle, c.force), 0.5f) << "angle " << c.launchAngle;
  const float straight = std::atan2(target.y, target.x) * kRad2Deg;
  // The remainder brings the difference into -180 to 180. For the left target the straight line is
  // at 180 degrees, and a launch angle of -180 must count as the same direction, not as 360
  // degrees away.
  EXPECT_GT(std::fabs(std::remainder(c.launchAngle - straight, 360.f)), 1) << "raised above the straight line";
}

// The case name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CannonArc,
                         ::testing::Values(ArcCase{"Right", {6, 0}}, ArcCase{"Left", {-6, 0}},
                                           ArcCase{"UpRight", {4, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyShotsTest, ADetectedTargetIsAimedAtAndNoTargetAtAllIsRefused) {
  auto& o = scene().CreateObject("Cannon");
  auto& c = o.AddComponent<SmartProjectileAttack>();
  c.shootingTarget = ShootingTarget::DetectedTarget;
  c.arrow = Template("Projectiles/Arrow");
  Frames(1);
  EXPECT_FALSE(c.Shoot(nullptr)) << "no fixed target either";
  // A refused request must leave the cannon free, or the next Shoot below would be refused too.
  EXPECT_TRUE(c.isAvailable);
  PlayerAt({-5, 1});
  EXPECT_TRUE(c.Shoot(&player->gameObject()));
  EXPECT_TRUE(c.forceManualShoot);
  EXPECT_FALSE(c.isTargetRight);
  EXPECT_FLOAT_EQ(c.forceManualShootPoint.x, -5);
}

}  // namespace
