// The player's sword and darts: the combo's length, what every press does, a combo cut off before its
// end, striking an enemy bullet back, the fan of a power throw and where it leaves from, and when a
// throw is refused.
#include <gtest/gtest.h>

#include "AttackScene.h"
#include "core/DefaultValue.h"
#include "engine/object/Pool.h"

using namespace engine;
using namespace player_test;

namespace {

// Attacks are started by calling the player's methods directly, and no animation plays. The calls
// an animation would make, such as Check4Hit and ComboEnd, are made by the tests themselves.
class PlayerAttacksTest : public AttackSceneTest {};

TEST_F(PlayerAttacksTest, PressesPastTheComboSwingNoMoreButStillShoutAndStand) {
  Floor();
  Player& p = ArmedPlayer({0, 0.5f}, [&](Player& player, MeleeAttack& sword, RangeAttack&) {
    // The setup function changes the sword and the player while ArmedPlayer builds them, before
    // the first attack.
    sword.combo = 2;
    player.meleeVocalSound = {&shout};
  });
  RunFor(0.2f);
  ASSERT_TRUE(p.isGrounded());
  std::vector<int> swings;
  for (int press = 0; press < 3; ++press) {
    p.MeleeAttack();
    // Read right after the press, so it shows what the press itself did to the count.
    swings.push_back(p.meleeAttack->currentCombo);
    EXPECT_TRUE(p.forceStannding) << "press " << press + 1;
    RunFor(0.1f);
  }
  EXPECT_EQ(swings, (std::vector<int>{1, 2, 2})) << "two swings, the third press swings no more";
  EXPECT_EQ(Playing(shout), 3) << "each press shouts";
  RunFor(0.05f);  // 0.25 s after the second press: only the third one's stand still holds
  EXPECT_TRUE(p.forceStannding);
  // Now 0.25 s after the third press, and the stand is over. A press that swings nothing therefore
  // still renews the hold, which lasts between 0.15 and 0.25 s.
  RunFor(0.1f);
  EXPECT_FALSE(p.forceStannding);

  p.meleeAttack->ComboEnd();  // the swing animation ends
  p.MeleeAttack();
  EXPECT_EQ(p.meleeAttack->currentCombo, 1) << "a new combo begins";
}

// ComboEnd normally frees the sword. If it never comes, a count stuck at its maximum would refuse
// each later swing, so the attack has to end the combo by itself after a while.
TEST_F(PlayerAttacksTest, AComboWhoseSwingWasCutOffEndsOnceItsTimeIsLongOver) {
  Floor();
  Player& p = ArmedPlayer({0, 0.5f}, [&](Player&, MeleeAttack& sword, RangeAttack&) {
    sword.combo = 2;
    sword.comboTime = 0.5f;
  });
  RunFor(0.2f);
  p.MeleeAttack();
  p.MeleeAttack();  // no animation here calls ComboEnd, as when a hurt cuts the swing off
  ASSERT_EQ(p.meleeAttack->currentCombo, 2);
  // 1.0 is two swings of comboTime 0.5, and kHangingComboEnd is waited on top of that. The checks
  // fall 0.1 s before and 0.1 s after that moment.
  RunFor(1.0f + MeleeAttack::kHangingComboEnd - 0.1f);
  EXPECT_EQ(p.meleeAttack->currentCombo, 2) << "kept while a swing could still be playing";
  RunFor(0.2f);
  EXPECT_EQ(p.meleeAttack->currentCombo, 0) << "ended: the sword is not used up for good";
  p.MeleeAttack();
  EXPECT_EQ(p.meleeAttack->currentCombo, 1);
}

TEST_F(PlayerAttacksTest, ASwingHurtsTheFirstInReachOrAllWithMultiDamage) {
  for (bool multi : {false, true}) {
    SCOPED_TRACE(multi ? "multiDamage" : "single");
    // The second round needs a fresh world, or the targets and the player of the first would still
    // be in reach.
    World::Get().Reset();
    SetUp();
    // A fraction on purpose: the total comes to 30, so the .7 is cut off and not rounded up.
    GlobalValue::UpgradeItemPower("sword", 5.7f);
    Player& p =
        ArmedPlayer({0, 0.5f}, [&](Player&, MeleeAttack& sword, RangeAttack&) { sword.multiDamage = multi; });
    HitRecorder& near = Target({0.6f, 0});
    HitRecorder& alsoNear = Target({0.8f, 0});
    HitRecorder& far = Target({3, 0});
    p.meleeAttack->Check4Hit();
    EXPECT_EQ(near.total, 30) << "damageToGive and the sword upgrade, truncated";
    EXPECT_EQ(near.lastInstigator, &p.gameObject());
    EXPECT_EQ(alsoNear.hits, multi ? 1 : 0);
    EXPECT_EQ(far.hits, 0);
  }
}

// Striking back turns the bullet's speed round and adds the enemies to what it can hit. Both
// changes must be gone when the pool hands the bullet out again.
TEST_F(PlayerAttacksTest, ASwingStrikesAnEnemyBulletBackAtTheEnemies) {
  Floor();
  Player& p = ArmedPlayer({0, 0.5f}, [](Player&, MeleeAttack&, RangeAttack&) {});
  HitRecorder& shooter = Target({8, 0});
  // Enemies are missing from the bullet's layers, so it can hurt its shooter just because the
  // strike adds them.
  const ObjectTemplate* shot =
      DartTemplate({{"Speed", 6}, {"LayerCollision", {"Player", "Ground", "Projectile"}}}, "EnemyShot");
  auto fire = [&] {
    // Spawned inactive, so that Initialize can set the owner, direction and damage before the
    // bullet starts to live.
    SceneObject* o = Pool::Spawn(*shot, {0.7f, 0.5f, 0}, false);
    auto* bullet = o->GetComponent<SimpleProjectile>();
    bullet->Initialize(&shooter.gameObject(), {-1, 0}, {0, 0}, false, false, 20, -1);
    o->SetActive(true);
    return bullet;
  };
  SimpleProjectile* bullet = fire();
  p.meleeAttack->Check4Hit();
  EXPECT_FLOAT_EQ(bullet->Speed, -6) << "sent back";
  EXPECT_TRUE(bullet->LayerCollision.Contains(kEnemies));
  EXPECT_EQ(shooter.hits, 0) << "the swing itself hurts no enemy";

  // At speed 6 the bullet needs a little over a second to cover the 7.3 units to the shooter.
  RunUntil([&] { return !bullet->gameObject().activeSelf(); }, 3);
  EXPECT_EQ(shooter.hits, 1) << "the bullet hurt the one who fired it";
  EXPECT_EQ(shooter.total, 20);
  EXPECT_EQ(p.Health(), 100);

  SimpleProjectile* again = fire();
  ASSERT_EQ(again, bullet) << "the pool hands out the same bullet";
  EXPECT_FLOAT_EQ(again->Speed, 6) << "its next life flies the way it is fired";
  EXPECT_FALSE(again->LayerCollision.Contains(kEnemies));
}

TEST_F(PlayerAttacksTest, APowerThrowFansItsDartsFromWhereThePlayerThrows) {
  struct Case {
    const char* name;
    bool faceLeft, wallSliding;
    float x, startX;  // the darts' direction x and start x
  };
  // Facing left mirrors the fire point from 0.4 to -0.4. On a wall the darts leave from the
  // thrower's own x and fly opposite to the facing, while the height of 0.1 stays.
  for (Case c : {Case{"facing right", false, false, 1, 0.4f}, Case{"facing left", true, false, -1, -0.4f},
                 Case{"sliding on a wall", false, true, -1, 0}}) {
    SCOPED_TRACE(c.name);
    World::Get().Reset();
    SetUp();
    GlobalValue::UpgradeItemPower("dart", 2);
    Player& p = ArmedPlayer({0, 5}, [&](Player&, MeleeAttack&, RangeAttack& darts) {
      auto& point = scene().CreateObject("FirePoint", &darts.gameObject());
      point.SetLocalPosition({0.4f, 0.1f, 0});
      darts.FirePoint = &point;
      darts.useTrack = true;
      darts.powerDamage = 40;
    });
    if (c.faceLeft) p.Flip();
    GlobalValue::SetPowerBullet(1);
    // Set directly, as there is no wall in this scene to slide on.
    p.wallSliding = c.wallSliding;
    const Vec3 thrower = p.gameObject().position();
    p.RangeAttack(true);

    std::vector<SimpleProjectile*> darts = Flying();
    ASSERT_EQ(darts.size(), 5u);
    // The middle dart comes first, then pairs above and below. The direction is not normalised: x
    // stays 1 or -1 while y grows to 0.2.
    const float ys[] = {0, 0.1f, -0.1f, 0.2f, -0.2f};
    for (int i = 0; i < 5; ++i) {
      EXPECT_FLOAT_EQ(darts[i]->Direction().x, c.x) << i;
      EXPECT_NEAR(darts[i]->Direction().y, ys[i], 1e-6) << i;
      EXPECT_NEAR(darts[i]->gameObject().position().x, thrower.x + c.startX, 1e-5) << i;
      EXPECT_NEAR(darts[i]->gameObject().position().y, thrower.y + 0.1f, 1e-5) << i;
      EXPECT_EQ(darts[i]->Damage, 42) << "powerDamage and the dart upgrade";
      EXPECT_TRUE(darts[i]->isPower);
    }
    // The five darts of a fan cost one power dart together, so the next power throw is refused.
    EXPECT_EQ(GlobalValue::powerBullet(), 0);
    p.RangeAttack(true);
    EXPECT_EQ(Flying().size(), 5u) << "no power darts left";
    RunFor(0.35f);
    EXPECT_TRUE(Flying()[0]->isUseRadar) << "the power darts search once they are clear of the thrower";
  }
}

// A refused throw must leave no trace: no dart, no shout and no stand.
TEST_F(PlayerAttacksTest, ANormalThrowNeedsADartUnlessDartsAreUnlimited) {
  struct Case {
    const char* name;
    int stored;
    bool unlimited, thrown;
  };
  for (Case c : {Case{"no darts", 0, false, false}, Case{"one dart", 1, false, true},
                 Case{"unlimited", 0, true, true}}) {
    SCOPED_TRACE(c.name);
    World::Get().Reset();
    SetUp();
    if (c.unlimited) scene().CreateObject("Defaults").AddComponent<DefaultValue>().defaultBulletMax = true;
    Floor();
    Player& p = ArmedPlayer({0, 0.5f}, [&](Player& player, MeleeAttack&, RangeAttack& darts) {
      player.rangeVocalSound = {&shout};
      darts.standToFire = true;
      darts.fireRate = 0.5f;
    });
    RunFor(0.2f);
    GlobalValue::SetBullets(c.stored);
    p.RangeAttack(false);
    EXPECT_EQ(Flying().size(), c.thrown ? 1u : 0u);
    EXPECT_EQ(Playing(shout), c.thrown ? 1 : 0) << "a refused throw is silent";
    EXPECT_EQ(p.forceStannding, c.thrown) << "and holds nobody";
    EXPECT_EQ(GlobalValue::Bullets(), 0) << "a dart is spent unless unlimited";
    // The other cases have no dart left by now and would be refused for that reason, so fireRate
    // can be tested just with unlimited darts.
    if (!c.unlimited) continue;
    p.RangeAttack(false);
    EXPECT_EQ(Flying().size(), 1u) << "within fireRate";
    // Slightly longer than the fireRate of 0.5, counted from the first throw; the refused one in
    // between does not start the wait again.
    RunFor(0.55f);
    p.RangeAttack(false);
    EXPECT_EQ(Flying().size(), 2u) << "after fireRate";
  }
}

}  // namespace
