// The small patrolling walker: how many blows kill it, its turns at walls and limits (held while it
// shoots), the push of a hit, and the snail's shell.
#include "enemies/EnemyAI.h"
#include "enemies/MonsterSnail.h"
#include "enemies/GroundEnemyScene.h"
#include "player/Grenade.h"

using namespace engine;
using namespace enemy_test;

namespace {
// Builds walkers on flat ground and drives them through blows, turns and pushes, reading their
// state between frames. The tables of cases share one world without resets, so those that run
// frames give each walker its own spot ten units from the last. Times are turned into frames with
// kFrame, and tolerances allow for a turn or stop falling on a whole frame.
class EnemyAITest : public GroundEnemyTest {
 protected:
  // type_identity_t keeps the compiler from deducing Kind out of the callback, so a plain lambda
  // can be passed; Kind is then EnemyAI unless named, as for MonsterSnail. The box is 0.7 wide
  // with its lower edge at the object's position, so a walker's side lies 0.35 from X.
  template <class Kind = EnemyAI>
  Kind& MakeWalker(const std::type_identity_t<std::function<void(Kind&)>>& configure = {}, Vec2 at = {}) {
    auto& o = scene().CreateObject("Walker");
    o.SetLayer(Layer("Enemies"));
    o.SetPosition({at.x, at.y, 0});
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetSize({0.7f, 0.5f});
    box.SetOffset({0, 0.25f});
    o.AddComponent<Controller2D>().collisionMask = Mask("Ground");
    auto& e = o.AddComponent<Kind>();
    // The settings go in before the two frames run, so the walker already has them on its first
    // update.
    if (configure) configure(e);
    Frames(2);
    return e;
  }
};

enum class By { Blow, Grenade };
// One row of the kill table. More blows than diesOnBlow may be given, to show that blows on a dead
// walker change nothing.
struct KillCase {
  const char* name;
  HealthType type;
  int maxHits;
  float health;
  By by;
  int blows;       // blows of 20 given
  int diesOnBlow;  // 0: survives them all
};
}  // namespace

// With 50 health, blows of 20 leave 30, 10 and then less than zero, so the third kills. In the
// hit-counting rows health plays no part: the walker with 1 health outlives its first blow of 20.
TEST_F(EnemyAITest, BlowsKillByItsHealthTypeAndAGrenadeAtOnce) {
  const KillCase cases[] = {
      {"three hits to kill", HealthType::HitToKill, 3, 100, By::Blow, 4, 3},
      {"hits ignore the damage", HealthType::HitToKill, 2, 1, By::Blow, 2, 2},
      {"health runs out on the third blow of 20", HealthType::HealthAmount, 1, 50, By::Blow, 4, 3},
      {"a grenade ends three hits at once", HealthType::HitToKill, 3, 100, By::Grenade, 1, 1},
      {"a grenade ends any health", HealthType::HealthAmount, 1, 1000, By::Grenade, 1, 1},
      {"the immortal takes nothing", HealthType::Immortal, 1, 1, By::Grenade, 3, 0},
  };
  Ground(-40, 40);
  float x = -30;
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.name);
    EnemyAI& e = MakeWalker(
        [&](EnemyAI& e) {
          e.healthType = c.type;
          e.maxHitToKill = c.maxHits;
          e.health = c.health;
          e.moveSpeed = 0;
        },
        {x += 10, 0});
    auto& source = scene().CreateObject("Source");
    // The grenade is switched off so that it does nothing by itself; its mere presence on the
    // source makes the blow deadly.
    if (c.by == By::Grenade) source.AddComponent<Grenade>().SetEnabled(false);
    int diedOn = 0;
    for (int blow = 1; blow <= c.blows; ++blow) {
      e.TakeDamage(20, {}, &source, {});
      // Only the first blow after which the walker is dead is recorded.
      if (e.isDead() && !diedOn) diedOn = blow;
      Frames(30);  // past the push-back
    }
    EXPECT_EQ(diedOn, c.diesOnBlow);
    if (c.diesOnBlow) {
      EXPECT_FALSE(e.gameObject().GetComponent<BoxCollider2D>()->enabled());
    }
  }
}

TEST_F(EnemyAITest, AtAWallItStandsThenWalksBack) {
  Ground();
  Box({3, 1}, {1, 2}, "Ground");  // a wall whose left face is at x = 2.5
  EnemyAI& e = MakeWalker([](EnemyAI& e) {
    e.patrolLimitRight = 20;
    e.waitingBeforeChangeDirection = 0.5f;
  });
  e.ChangeDirection();  // start walking right
  ASSERT_EQ(e._direction.x, 1);
  EXPECT_LT(e.gameObject().localScale().x, 0) << "turned by its horizontal scale";
  const float stood = SecondsUntil([&] { return !e.allowMoving; }, 5);
  EXPECT_LT(stood, 5.f) << "it reached the wall";
  EXPECT_NEAR(X(e) + 0.35f, 2.5f, 0.05f);
  const float waited = SecondsUntil([&] { return e._direction.x < 0; }, 3);
  EXPECT_NEAR(waited, 0.5f, 2 * kFrame);
  const float at = X(e);
  Frames(30);
  EXPECT_LT(X(e), at - 0.3f) << "walking left again";
}

// A turn asked for during a shot is put off, not dropped: it is tried again after each
// waitingBeforeChangeDirection. FinishShooting does not turn the walker itself; the next try does.
// The two extra frames make up for what int() cuts off.
TEST_F(EnemyAITest, ATurnDueWhileShootingWaitsForTheShot) {
  Ground();
  EnemyAI& e = MakeWalker([](EnemyAI& e) { e.waitingBeforeChangeDirection = 0.2f; });
  e.isAttacking = true;
  e.ChangeDirection();
  EXPECT_EQ(e._direction.x, -1) << "not while the shot is under way";
  Frames(int(0.2f / kFrame) + 2);
  EXPECT_EQ(e._direction.x, -1) << "tried again, still shooting";
  e.FinishShooting();
  Frames(int(0.2f / kFrame) + 2);
  EXPECT_EQ(e._direction.x, 1);
  EXPECT_TRUE(e.allowMoving);
}

// The limits are distances from where the walker started, here 0, so it ranges from -2 to 3.
TEST_F(EnemyAITest, ItPatrolsBetweenItsLimits) {
  Ground();
  EnemyAI& e = MakeWalker([](EnemyAI& e) {
    e.patrolLimitLeft = 2;
    e.patrolLimitRight = 3;
    e.waitingBeforeChangeDirection = 0.2f;
  });
  float lo = 0, hi = 0;
  for (int i = 0; i * kFrame < 12; ++i) {
    Frames(1);
    lo = std::min(lo, X(e));
    hi = std::max(hi, X(e));
  }
  EXPECT_NEAR(lo, -2, 0.15f);
  EXPECT_NEAR(hi, 3, 0.15f);
}

TEST_F(EnemyAITest, AHitPushesItTheWayThePlayerFacesAndThenItWalksOn) {
  Ground();
  EnemyAI& e = MakeWalker([](EnemyAI& e) {
    e.maxHitToKill = 3;
    // Without speed of its own, the walker's whole shift comes from the push.
    e.moveSpeed = 0;
  });
  auto& source = scene().CreateObject("Source");
  const float x = X(e);
  e.TakeDamage(10, {4, 0}, &source, {});
  EXPECT_FALSE(e.isPlaying());
  Frames(int(0.3f / kFrame));
  EXPECT_GT(X(e), x + 0.5f) << "the player faces right: pushed right";
  Frames(5);
  EXPECT_TRUE(e.isPlaying());
  EXPECT_EQ(e.currentHitLeft, 2);
}

// DataProblem is asked directly, with no frame run, so these faulty walkers never start. A
// projectile is checked whenever one is given, even with isUseProjectile off as in the third case.
TEST_F(EnemyAITest, AShooterWithoutItsPartsIsReportedByField) {
  const ObjectTemplate* notABullet = Effect("Spark");  // made in code: it has no resource path
  struct Case {
    const char* name;
    std::function<void(EnemyAI&)> configure;
    const char* problem;  // "" when sound
  };
  const Case cases[] = {
      {"a walker that never shoots needs nothing", [](EnemyAI&) {}, ""},
      {"no projectile", [](EnemyAI& e) { e.isUseProjectile = true; },
       "field 'projectile': isUseProjectile is on but no projectile is given"},
      {"a projectile that is no bullet", [&](EnemyAI& e) { e.projectile = notABullet; },
       "field 'projectile': template '' has no Projectile"},
      {"a look-ahead that sees nothing", [](EnemyAI& e) { e.moveFastWhenDetectPlayer = true; },
       "field 'detectLayer': the look-ahead line sees no layer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& o = scene().CreateObject("Walker");
    auto& e = o.AddComponent<EnemyAI>();
    c.configure(e);
    EXPECT_EQ(e.DataProblem(), c.problem);
  }
}

TEST_F(EnemyAITest, TheSnailHidesWithOneHitLeftAndComesOutWhole) {
  struct Case {
    const char* name;
    int blows;       // blows given one second apart
    float thenWait;  // seconds left alone after them
    bool dead, shelled;
    int hitsLeft;
  };
  const Case cases[] = {
      {"one blow: still out", 1, 0, false, false, 2},
      {"the second blow shells it", 2, 0, false, true, 1},
      {"a third blow in the shell kills it", 3, 0, true, true, 0},
      {"shelled, it is still in a moment before its time", 2, 1.5f, false, true, 1},
      {"left alone it comes out with all three hits", 2, 2.2f, false, false, 3},
  };
  Ground(-40, 40);
  float x = -30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MonsterSnail& snail = MakeWalker<MonsterSnail>(
        [](MonsterSnail& s) {
          s.healthType = HealthType::HealthAmount;  // a snail always counts hits
          s.maxHitToKill = 3;
          s.timeBackToAlive = 3;
          s.moveSpeed = 0;
        },
        {x += 10, 0});
    EXPECT_EQ(snail.healthType, HealthType::HitToKill);
    auto& source = scene().CreateObject("Source");
    for (int i = 0; i < c.blows; ++i) {
      // Damage of 1000 would end any walker that counted health, so surviving it shows that only
      // hits count.
      snail.TakeDamage(1000, {}, &source, {});
      Frames(60);
    }
    Frames(int(c.thenWait / kFrame));
    EXPECT_EQ(snail.isDead(), c.dead);
    // The shell is not checked on a dead snail, so that row's shelled value has no effect.
    if (!c.dead) {
      EXPECT_EQ(snail.isSocking(), c.shelled);
    }
    EXPECT_EQ(snail.currentHitLeft, c.hitsLeft);
  }
}
