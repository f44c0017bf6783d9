// How a configurable ground enemy picks its attack among the attack components of its object, and how a
// swimmer or flier closes in, a parachute glides and a standing enemy loses the player.
#include "enemies/GroundEnemyScene.h"
#include "engine/base/Time.h"

using namespace engine;
using namespace enemy_test;

namespace {
/// Every kind of attack component at once, recording what the enemy asks of it.
class AttackProbe : public Component,
                    public IEnemyMeleeAttack,
                    public IEnemyRangeAttack,
                    public IEnemyThrowAttack,
                    public IEnemyCallMinion,
                    public IEnemyBomberAttack {
 public:
  // The defaults let every attack through: allowed, in reach and not yet under way. With last at
  // -100 and a rate of 1, the wait between throws is over from the start.
  bool allow = true, inReach = true, attacking = false, autoThrow = false, canCall = true;
  float rate = 1, last = -100;
  int actions = 0, shots = 0, throws = 0, calls = 0, bombs = 0, hitChecks = 0;
  ObjectRef weapon;

  bool AllowAction() override { return allow; }
  bool CheckPlayer(bool) override { return inReach; }
  // One counter serves all the attack kinds that start through Action. The melee and throw tests
  // both read it, so it tells that an attack began but not which kind.
  void Action() override { ++actions; }
  bool isAttacking() const override { return attacking; }
  void Check4Hit() override { ++hitChecks; }
  // Closing a hit check takes back what Check4Hit added, so hitChecks is 1 while a blow can land
  // and 0 once each start has had its end.
  void EndCheck4Hit() override { --hitChecks; }
  SceneObject* MeleeObj() const override { return weapon.get(); }
  void Shoot(bool) override { ++shots; }
  float throwRate() const override { return rate; }
  float lastShoot() const override { return last; }
  bool throwsAuto() const override { return autoThrow; }
  // Both forms of CheckPlayer answer from the same flag, so a test moves the player in or out of
  // reach for every attack kind at once.
  bool CheckPlayer() override { return inReach; }
  void Throw(bool) override { ++throws; }
  bool CanCallMinion() override { return canCall; }
  void CallMinion(bool) override { ++calls; }
  void Attack() override { ++bombs; }
};

class AttackChoiceTest : public GroundEnemyTest {
 protected:
  /// A detected enemy of `type`, the player 2 units ahead, with the probe as its attack components.
  SmartEnemyGrounded& Fighter(ATTACKTYPE type, const std::function<void(AttackProbe&)>& set = {}) {
    Ground();
    PlayerAt({2, 0.7f});
    // MakeSmart runs two frames before it returns, so the first choice of attack has already been
    // made when a test gets the enemy. Whatever must affect that choice has to be set through
    // `set`, not afterwards.
    return MakeSmart([&](SmartEnemyGrounded& e) {
      e.attackType = type;
      // Added before the enemy's first frame, so the enemy finds its attack components when it
      // starts.
      probe = &e.gameObject().AddComponent<AttackProbe>();
      if (set) set(*probe);
      e.startAction = STARTACTION::CHASING;
      e.delayAttackWhenDetectPlayer = 0;
    });
  }
  // Hides the base fixture's member of the same name, which points to a CompanionProbe. MakeEnemy
  // sets that one, not this.
  AttackProbe* probe = nullptr;
};
}  // namespace

INKBLADE_COMPONENT(AttackProbe)

TEST_F(AttackChoiceTest, MeleeAttacksInReachAndWalksOnOutOfIt) {
  SmartEnemyGrounded& e = Fighter(ATTACKTYPE::MELEE);
  EXPECT_EQ(e.enemyState, ENEMYSTATE::ATTACK);
  EXPECT_GE(probe->actions, 1);
  e.AnimMeleeAttackStart();
  EXPECT_EQ(probe->hitChecks, 1);
  e.AnimMeleeAttackEnd();
  EXPECT_EQ(probe->hitChecks, 0);
  probe->inReach = false;
  Frames(1);
  EXPECT_EQ(e.enemyState, ENEMYSTATE::WALK) << "idle again, out of reach";
  // The blow must begin while the player is in reach. Only then does leaving reach, with attacking
  // still true, test that the attack state holds.
  probe->attacking = true;
  probe->inReach = true;
  Frames(1);
  probe->inReach = false;
  Frames(1);
  EXPECT_EQ(e.enemyState, ENEMYSTATE::ATTACK) << "a blow under way is not cut short";
}

TEST_F(AttackChoiceTest, TheShotTurnsTowardThePlayerAndLeavesOnTheEvent) {
  PlayerAt({-2, 0.7f});
  SmartEnemyGrounded& e = Fighter(ATTACKTYPE::RANGE);
  // Fighter puts the player at x = 2, ahead of the enemy, so the player must be moved behind it
  // after that call for the turn to be needed.
  PlayerAt({-2, 0.7f});
  Frames(1);
  EXPECT_EQ(e.enemyState, ENEMYSTATE::ATTACK);
  EXPECT_FALSE(e.isFacingRight());
  EXPECT_EQ(probe->shots, 0) << "the shot leaves on the animation event";
  e.AnimShoot();
  EXPECT_EQ(probe->shots, 1);
}

TEST_F(AttackChoiceTest, ThrowsWaitForTheRate) {
  SmartEnemyGrounded& e = Fighter(ATTACKTYPE::THROW, [](AttackProbe& p) { p.last = 1e6f; });
  EXPECT_EQ(probe->actions, 0) << "thrown too lately";
  // The last throw now lies 2 s back, against a rate of 1 s, so the next frame may throw. Before
  // this it lay far in the future, which kept the wait from ending.
  probe->last = float(Time::time()) - 2;
  Frames(1);
  EXPECT_EQ(probe->actions, 1);
  EXPECT_EQ(e.enemyState, ENEMYSTATE::ATTACK);
  e.AnimThrow();
  EXPECT_EQ(probe->throws, 1);
}

TEST_F(AttackChoiceTest, AnAutomaticThrowerThrowsUnseen) {
  Ground();
  // The player is still at x = -40 and the enemy has no sensor, so only autoThrow can start the
  // attack.
  SmartEnemyGrounded& e = MakeSmart([&](SmartEnemyGrounded& e) {
    e.attackType = ATTACKTYPE::THROW;
    probe = &e.gameObject().AddComponent<AttackProbe>();
    probe->autoThrow = true;
  });
  EXPECT_FALSE(e.isPlayerDetected());
  EXPECT_GE(probe->actions, 1);
}

TEST_F(AttackChoiceTest, CallingMinionsPausesTheChoiceForTwoSecondsAfterTheyComeOut) {
  SmartEnemyGrounded& e = Fighter(ATTACKTYPE::CALLMINION);
  // The call was already begun during the frames inside Fighter, and the choice stays shut until
  // the animation event and the pause after it.
  EXPECT_FALSE(e.allowCheckAttack);
  e.AnimCallMinion();
  EXPECT_EQ(probe->calls, 1);
  probe->canCall = false;  // or it calls again as soon as it may
  EXPECT_NEAR(SecondsUntil([&] { return e.allowCheckAttack; }), 2, 2 * kFrame);
}

TEST_F(AttackChoiceTest, ABomberAttacksAndNoneDoesNothing) {
  Fighter(ATTACKTYPE::BOMBER);
  EXPECT_GE(probe->bombs, 1);
  // Builds a second scene inside one test. The reset ends the first scene's objects, so nothing
  // taken from it may be used afterwards; Fighter sets probe anew.
  World::Get().Reset();
  SetUp();
  SmartEnemyGrounded& idle = Fighter(ATTACKTYPE::NONE);
  EXPECT_EQ(probe->actions + probe->bombs + probe->calls, 0);
  EXPECT_EQ(idle.enemyState, ENEMYSTATE::WALK);
}

TEST_F(AttackChoiceTest, WithoutAttackComponentsNothingIsTried) {
  Ground();
  PlayerAt({2, 0.7f});
  for (ATTACKTYPE type : {ATTACKTYPE::RANGE, ATTACKTYPE::MELEE, ATTACKTYPE::THROW, ATTACKTYPE::CALLMINION,
                          ATTACKTYPE::BOMBER}) {
    SmartEnemyGrounded& e = MakeSmart([&](SmartEnemyGrounded& e) {
      e.attackType = type;
      e.startAction = STARTACTION::CHASING;
      e.delayAttackWhenDetectPlayer = 0;
    });
    Frames(5);
    // The animation events can arrive although no matching component exists. Each must then do
    // nothing and leave the enemy walking.
    e.AnimShoot();
    e.AnimThrow();
    e.AnimMeleeAttackStart();
    e.AnimCallMinion();
    EXPECT_EQ(e.enemyState, ENEMYSTATE::WALK) << int(type);
    Destroy(e.gameObject());
  }
}

TEST_F(AttackChoiceTest, TheMeleeWeaponShowsOnlyOnAMeleeFighter) {
  for (ATTACKTYPE type : {ATTACKTYPE::MELEE, ATTACKTYPE::RANGE}) {
    auto& weapon = scene().CreateObject("Weapon");
    // The weapon is handed over before the first frame, because the enemy has settled whether it
    // shows by the time Fighter returns.
    Fighter(type, [&](AttackProbe& p) { p.weapon = &weapon; });
    EXPECT_EQ(weapon.activeSelf(), type == ATTACKTYPE::MELEE);
    World::Get().Reset();
    SetUp();
  }
}

TEST_F(AttackChoiceTest, AFlierKeepsItsOffsetBesideThePlayer) {
  PlayerAt({0, 0.7f});
  SmartEnemyGrounded& crow = MakeSmart(
      [](SmartEnemyGrounded& e) {
        e.enemyType = ENEMYTYPE::FLY;
        e.startAction = STARTACTION::CHASING;
        e.delayAttackWhenDetectPlayer = 0;
        e.chasingOffset = {1.5f, 2};
      },
      {-6, 6});
  Frames(180);
  // The crow comes from the left, so the offset's x is taken away from the player's: 0 - 1.5 =
  // -1.5. The height is added: 0.7 + 2 = 2.7.
  EXPECT_NEAR(X(crow), -1.5f, 0.1f) << "on the side it faces from";
  EXPECT_NEAR(Y(crow), 2.7f, 0.1f);
  EXPECT_TRUE(crow.allowCheckAttack) << "lined up to attack";
}

TEST_F(AttackChoiceTest, AParachuteGlidesDownAndClosesOnLanding) {
  Ground();
  auto& chute = scene().CreateObject("Chute");
  SmartEnemyGrounded& e = MakeSmart(
      [&](SmartEnemyGrounded& e) {
        e.startBehavior = STARTBEHAVIOR::PARACHUTE;
        e.parachuteObj = &chute;
        e.parachuteSpeedPercent = 0.5f;
      },
      {0, 6});
  EXPECT_TRUE(e.isParachute);
  EXPECT_TRUE(chute.activeSelf());
  // The limit is raised from the usual 10 s, so a slow glide can reach the ground before the wait
  // gives up.
  const float glide = SecondsUntil([&] { return !e.isParachute; }, 30);
  EXPECT_GT(glide, 5.f) << "much slower than a fall of 6 units (0.6 s)";
  // The collider is 1.2 high with its centre 0.6 above the object's position, so an enemy standing
  // on the ground has its position at y = 0.
  EXPECT_NEAR(Y(e), 0, 0.02f);
  EXPECT_FALSE(chute.activeSelf());
}

TEST_F(AttackChoiceTest, StandingIdleTooLongLosesThePlayer) {
  Ground();
  PlayerAt({2, 0.7f});
  SmartEnemyGrounded& e = MakeSmart([](SmartEnemyGrounded& e) {
    GiveEyes(e);
    // The attack delay of 10 s is far longer than the dismissal time of 1 s, so the enemy is still
    // idle when it gives up on the player.
    e.delayAttackWhenDetectPlayer = 10;  // stands idle through the whole wait
    e.dismissPlayerWhenStandSecond = 1;
  });
  ASSERT_TRUE(e.isPlayerDetected());
  EXPECT_EQ(e.enemyState, ENEMYSTATE::IDLE);
  // MakeSmart has already run two frames, which may count toward the second, hence the tolerance
  // of three frames.
  EXPECT_NEAR(SecondsUntil([&] { return !e.isPlayerDetected(); }), 1, 3 * kFrame);
}
