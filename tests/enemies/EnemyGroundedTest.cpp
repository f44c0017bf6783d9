// The older walking enemy's weapons and death: the melee circle, minions within their limit, and the
// falling block that kills outright.
#include "core/BlockMarker.h"
#include "enemies/GroundEnemyScene.h"
#include "player/Projectile.h"

using namespace engine;
using namespace enemy_test;

namespace {
/// A falling block, as the world's block component marks itself.
class TestBlock : public Component, public IBlock {};

/// Counts the blows it takes.
class Punchbag : public Component, public ICanTakeDamage {
 public:
  // Adds up damage, so with meleeDamage at 1 a total of 1 means exactly one blow.
  int taken = 0;
  void TakeDamage(int damage, Vec2, SceneObject*, Vec3) override { taken += damage; }
};

class EnemyGroundedTest : public GroundEnemyTest {
 protected:
  const ObjectTemplate* Minion() { return Effect("Minion"); }
};
}  // namespace

INKBLADE_COMPONENT(TestBlock)
INKBLADE_COMPONENT(Punchbag)

TEST_F(EnemyGroundedTest, AFallingBlockKillsWhateverTheHealth) {
  Ground();
  // Health is far above the 1 point dealt by either blow, so only the kind of instigator can
  // decide the death.
  EnemyGrounded& e = MakeGrounded([](EnemyGrounded& e) { e.health = 1000; });
  auto& stone = scene().CreateObject("Stone");
  // This component is all that sets the stone apart from the pebble below.
  stone.AddComponent<TestBlock>();
  auto& pebble = scene().CreateObject("Pebble");
  e.TakeDamage(1, {}, &pebble, {});
  EXPECT_FALSE(e.isDead()) << "a plain blow only hurts";
  EXPECT_FLOAT_EQ(e.currentHealth, 999);
  Frames(40);
  e.TakeDamage(1, {}, &stone, {});
  EXPECT_TRUE(e.isDead());
  // Checked before the frames below, after which the body is gone and e may no longer be used. The
  // last check searches the world by type for that reason.
  EXPECT_FALSE(e.gameObject().GetComponent<BoxCollider2D>()->enabled());
  // Just over one second at 60 frames a second.
  Frames(65);
  EXPECT_TRUE(Tagged("Minion") == 0);
  EXPECT_TRUE(FindObjectsOfType<EnemyGrounded>().empty()) << "the body is removed a second after death";
}

TEST_F(EnemyGroundedTest, MinionsNeverOutnumberTheLimitAndGoneOnesFreeTheirPlaces) {
  Ground();
  const ObjectTemplate* minion = Minion();
  EnemyGrounded& e = MakeGrounded([&](EnemyGrounded& e) {
    e.moveSpeed = 0;
    e.attackType = EnemyGrounded::WeaponsType::Spawn;
    e.attackOnStart = true;
    // Three seconds at this rate leave time for about six spawns, so the limit of 2 is really
    // tested.
    e.attackRate = 0.5f;
    e.maxSpawnActive = 2;
    e.spawnObj = minion;
  });
  // Without an animation the spawn event never comes: call it each time the enemy asks for one.
  auto run = [&](float seconds) {
    for (int i = 0; i * kFrame < seconds; ++i) {
      // The counter normally runs down, so a rise across one frame means the enemy has begun a new
      // attack and set it again. It has to be read before the frame for the two to be compared.
      const float counter = e.attackRateCounter;
      Frames(1);
      if (e.attackRateCounter > counter) e.AnimSpawn();
      // Checked after every frame, so a minion too many is caught even if it would be gone by the
      // end of the run.
      EXPECT_LE(Tagged("Minion"), 2);
    }
  };
  run(3);
  EXPECT_EQ(Tagged("Minion"), 2);
  Destroy(*FindWithTag("Minion"));
  run(2);
  EXPECT_EQ(Tagged("Minion"), 2) << "a destroyed minion's place is taken again";
  // Switched off, not destroyed: the object still exists, yet it must leave activeSpawnedObj and
  // free its place just the same.
  FindWithTag("Minion")->SetActive(false);
  run(2);
  EXPECT_EQ(int(FindGameObjectsWithTag("Minion").size()), 2) << "active ones; the deactivated one is let go";
  EXPECT_EQ(e.activeSpawnedObj.size(), 2u);
  // Called without the enemy having asked for a spawn, so the limit has to hold inside the event
  // itself and not only where attacks are started.
  e.AnimSpawn();  // a late event while the list is full adds none
  EXPECT_EQ(e.activeSpawnedObj.size(), 2u);
}

TEST_F(EnemyGroundedTest, TheMeleeCircleHurtsThePlayerInReach) {
  Ground();
  // The box covers x from 0.7 to 1.3 and y from 0 to 1.4, and its "Player" layer is what makes it
  // a target.
  auto& bag = Box({1, 0.7f}, {0.6f, 1.4f}, "Player").AddComponent<Punchbag>();
  EnemyGrounded& e = MakeGrounded([&](EnemyGrounded& e) {
    e.moveSpeed = 0;
    e.attackType = EnemyGrounded::WeaponsType::Melee;
    e.meleeDamage = 1;
    e.meleeAttackZone = 0.8f;
    GiveEyes(e);
  });
  auto& point = scene().CreateObject("MeleePoint");
  // As a child of the enemy, the point keeps its place 0.7 ahead and 0.7 up relative to the enemy.
  point.SetParent(&e.gameObject(), false);
  point.SetLocalPosition({0.7f, 0.7f, 0});
  e.meleePoint = &point;
  // Makes the attack due at once, so the frame counts below start from a known moment.
  e.attackRateCounter = 0;
  // The blow lands about 0.1 s, or six frames, after the attack begins. The three extra frames
  // cover noticing the player and starting.
  Frames(int(0.1f / kFrame) + 3);
  EXPECT_TRUE(e.isDetectingPlayer);
  EXPECT_EQ(bag.taken, 1);
  EXPECT_FALSE(e.isPlaying()) << "it holds the pose a moment after the blow";
  Frames(int(0.1f / kFrame) + 1);
  EXPECT_TRUE(e.isPlaying());
}

TEST_F(EnemyGroundedTest, TheStopNotificationsHoldAndReleaseIt) {
  Ground();
  EnemyGrounded& e = MakeGrounded();
  e.IOnStopMovingOn();
  const float x = X(e);
  Frames(30);
  // Exact equality is meant: a held enemy may not drift even slightly in half a second.
  EXPECT_EQ(X(e), x);
  e.IOnStopMovingOff();
  Frames(30);
  EXPECT_NE(X(e), x);
}

TEST_F(EnemyGroundedTest, AShotLeavesTheMuzzleOnTheEventTheWayTheEnemyWalks) {
  Ground();
  std::vector<std::string> errors;
  // Owns the template for the whole test. The enemy receives only the raw pointer, so this must
  // outlive every shot.
  auto bullet = Templates::FromJson(
      {{"name", "Bullet"}, {"tag", "Bullet"}, {"components", {{{"type", "SimpleProjectile"}}}}}, "Bullet.json",
      errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  EnemyGrounded& e = MakeGrounded([&](EnemyGrounded& e) {
    e.attackType = EnemyGrounded::WeaponsType::Fire;
    e.rangeprojectile = bullet.get();
    e.bulletDamage = 7;
    e.bulletSpeed = 4;
    e.attackOnStart = true;
  });
  e.attackRateCounter = 0;
  Frames(1);
  // The attack has been started and the counter set again, although no bullet exists yet. The
  // bullet comes only with AnimFire below.
  EXPECT_NEAR(e.attackRateCounter, e.attackRate, kFrame);
  EXPECT_EQ(Tagged("Bullet"), 0) << "the shot leaves on the animation event";
  e.AnimFire();
  auto* shot = FindWithTag("Bullet");
  ASSERT_NE(shot, nullptr);
  auto* bulletPart = shot->GetComponent<Projectile>();
  ASSERT_NE(bulletPart, nullptr);
  EXPECT_EQ(bulletPart->Owner(), &e.gameObject());
  // The shot takes over the enemy's current walking direction, and its damage and speed come from
  // the enemy's fields, not from the template.
  EXPECT_EQ(bulletPart->Direction(), e._direction);
  EXPECT_EQ(bulletPart->Damage, 7);
  EXPECT_FLOAT_EQ(bulletPart->Speed, 4);
}

TEST_F(EnemyGroundedTest, AChaseSetFromOutsideFliesAtThePlayerAndWaitsAboveHim) {
  PlayerAt({4, 0.7f});
  EnemyGrounded& bat = MakeGrounded(
      [](EnemyGrounded& e) {
        e.gravity = 0;
        e.isAllowChasingPlayer = true;
        e.chaseSpeed = 4;
      },
      {0, 3});
  bat.isChasing = true;
  // In 1.5 s a speed of 4 could cover 6 units, more than the roughly 4.4 from {0, 3} to the aim
  // point. That point is half a unit above the player: 0.7 + 0.5 = 1.2.
  Frames(90);
  EXPECT_LT((bat.gameObject().position() - Vec3{4, 1.2f, 0}).Length(), 0.6f) << "within its finish distance";
  // Changing the layer is what hides the player. The chase ends within a frame, and the bat then
  // climbs to wait at 0.7 + 5 = 5.7.
  player->gameObject().SetLayer(Layer("HidingZone"));
  Frames(1);
  EXPECT_FALSE(bat.isChasing);
  EXPECT_TRUE(bat.detectToWaiting);
  Frames(120);
  EXPECT_NEAR(Y(bat), 5.7f, 0.05f) << "five units above the hidden player";
  // Putting the layer back is enough to resume the chase, with no need to set isChasing again.
  player->gameObject().SetLayer(Layer("Player"));
  Frames(1);
  EXPECT_TRUE(bat.isChasing);
}

TEST_F(EnemyGroundedTest, AGrenadeIsThrownUpAndForward) {
  Ground();
  std::vector<std::string> errors;
  auto grenade = Templates::FromJson({{"name", "Grenade"}, {"tag", "Grenade"}}, "Grenade.json", errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  for (bool right : {true, false}) {
    EnemyGrounded& e = MakeGrounded([&](EnemyGrounded& e) {
      e.attackType = EnemyGrounded::WeaponsType::Throw;
      e._Grenade = grenade.get();
      e.angleThrow = 60;
      e.moveSpeed = 0;
      // The turn is made while the enemy is being set up, so it is already facing left when it
      // starts.
      if (!right) e.gameObject().SetLocalEulerAngles({0, 180, 0});
    });
    e.ThrowGrenade();
    SceneObject* thrown = FindWithTag("Grenade");
    ASSERT_NE(thrown, nullptr);
    // A throw to the left is mirrored about the vertical: 180 - 60 = 120, which points as far
    // upward as the throw to the right.
    EXPECT_FLOAT_EQ(thrown->localEulerAngles().z, right ? 60 : 120) << right;
    World::Get().Reset();
    // The reset also clears what the fixture had prepared, so it has to be set up again before the
    // next direction.
    SetUp();
  }
}
