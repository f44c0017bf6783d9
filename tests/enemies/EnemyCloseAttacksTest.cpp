// The melee swing, the thrown bomb, calling minions and the bomber's self-destruction.
#include "enemies/EnemyBomberAttack.h"
#include "enemies/EnemyCallMinion.h"
#include "enemies/EnemyMeleeAttack.h"
#include "enemies/EnemyThrowAttack.h"
#include "enemies/GroundEnemyScene.h"
#include "engine/base/Time.h"

using namespace engine;
using namespace enemy_test;

namespace {

// Sets each attack up on an enemy of its own and calls its steps by hand or lets frames run, then
// checks the player's health, the spawned objects and the attack's own flags. Damage is measured
// against a health reading taken just before the blow, so the tests do not rest on the starting
// figure.
class EnemyCloseAttacksTest : public GroundEnemyTest {
 protected:
  void SetUp() override {
    GroundEnemyTest::SetUp();
    player->rateGetDmg = 0;
    player->maxHealth = 100;
    player->GiveHealth(100, nullptr);
  }
  // EXPECT is used because gtest's ASSERT macros can only return from void functions. A missing
  // template is therefore reported but still returned as null.
  const ObjectTemplate* Template(const char* path) {
    const ObjectTemplate* t = Templates::Get(path);
    EXPECT_NE(t, nullptr) << path;
    return t;
  }
};

// The eye sits at the height of the player's centre and serves as both the looking and the
// striking point.
TEST_F(EnemyCloseAttacksTest, TheSwingReachesOnlyTheFacingSideAndHurtsAtItsBlow) {
  Ground();
  PlayerAt({0.8f, 0.7f});
  auto& o = scene().CreateObject("Swordsman");
  o.SetPosition({0, 0, 0});
  auto& eye = scene().CreateObject("Eye");
  eye.SetParent(&o, false);
  eye.SetLocalPosition({0, 0.7f, 0});
  auto& melee = o.AddComponent<EnemyMeleeAttack>();
  melee.targetPlayer = Mask("Player");
  melee.checkPoint.Set(&eye);
  melee.meleePoint.Set(&eye);
  Frames(1);
  EXPECT_TRUE(melee.CheckPlayer(true));
  EXPECT_FALSE(melee.CheckPlayer(false)) << "the player is behind when facing left";
  // The first swing has its pause too, counted from game time zero, so the test waits for
  // AllowAction before it strikes.
  EXPECT_EQ(melee.AllowAction(), Time::time() > melee.meleeRate);
  SecondsUntil([&] { return melee.AllowAction(); }, 2);
  melee.Action();
  EXPECT_TRUE(melee.isAttacking());
  EXPECT_FALSE(melee.AllowAction()) << "one swing per meleeRate";

  // Read after Action, so the loss measured next belongs to Check4Hit alone.
  const int health = player->Health();
  melee.Check4Hit();
  EXPECT_EQ(player->Health(), health - melee.meleeDamage);
  PlayerAt({3, 0.7f});
  melee.Check4Hit();
  EXPECT_EQ(player->Health(), health - melee.meleeDamage) << "a miss hurts nothing";

  // Recovery counts from here, not from Action: after 50 frames the swordsman is still busy, after
  // 65 he is ready.
  melee.EndCheck4Hit();
  Frames(50);
  EXPECT_TRUE(melee.isAttacking()) << "still recovering from the swing";
  Frames(15);
  EXPECT_FALSE(melee.isAttacking()) << "ready a second after the swing ended";
}

TEST_F(EnemyCloseAttacksTest, AThrowWithoutABombIsRefusedAndOneWithABombFliesForward) {
  Ground();
  auto& o = scene().CreateObject("Thrower");
  o.SetPosition({0, 0.5f, 0});
  auto& thrower = o.AddComponent<EnemyThrowAttack>();
  thrower.targetPlayer = Mask("Player");
  Frames(1);
  EXPECT_TRUE(thrower.AllowAction());
  thrower.Action();
  // -999 is the value before any throw. A refused throw leaves it alone, so the missing bomb does
  // not cost the thrower his pause.
  EXPECT_FLOAT_EQ(thrower.lastShoot(), -999) << "no bomb: the throw is refused";
  EXPECT_FALSE(thrower.CheckPlayer()) << "the player is far away";
  PlayerAt({3, 0.7f});
  EXPECT_TRUE(thrower.CheckPlayer());

  thrower._Grenade = Template("Projectiles/Grenade");
  thrower.Action();
  EXPECT_FALSE(thrower.AllowAction());
  // The flag alone picks the side: false throws left, at 135 degrees, although the player stands
  // on the right.
  thrower.Throw(false);
  auto bombs = FindGameObjectsWithTag(thrower._Grenade->root.tag);
  ASSERT_EQ(bombs.size(), 1u);
  EXPECT_FLOAT_EQ(bombs[0]->localEulerAngles().z, 135) << "thrown up and back to the left";
  EXPECT_FALSE(thrower.isAttacking());
}

// A call with no ground ahead stays open and is retried as frames run, and no other call is
// allowed meanwhile. Equal delay bounds make the random pause exactly 0.5 seconds.
TEST_F(EnemyCloseAttacksTest, MinionsComeOnTheGroundAheadUpToTheLimitAndACallOverAGapWaits) {
  auto& o = scene().CreateObject("Summoner");
  auto& caller = o.AddComponent<EnemyCallMinion>();
  std::vector<std::string> errors;
  // The test owns this template and the caller gets only a bare pointer, so it must live until the
  // last call.
  auto minion = Templates::FromJson({{"name", "Minion"}, {"tag", "Minion"}}, "Minion.json", errors);
  caller.minion = minion.get();
  caller.layerAsGround = Mask("Ground");
  caller.numberMinionMax = 2;
  caller.delayCallMin = caller.delayCallMax = 0.5f;
  Frames(1);
  EXPECT_FLOAT_EQ(caller.delaySpawn, 0.5f);

  caller.CallMinion(true);  // no ground anywhere yet
  EXPECT_TRUE(caller.isSpawning);
  EXPECT_FALSE(caller.CanCallMinion()) << "a call is under way";
  Ground(0.5f, 10);
  Frames(10);
  EXPECT_FALSE(caller.isSpawning) << "the retry found the ground";
  auto minions = FindGameObjectsWithTag("Minion");
  ASSERT_EQ(minions.size(), 1u);
  EXPECT_GE(minions[0]->position().x, 1);
  EXPECT_LE(minions[0]->position().x, 3);
  EXPECT_NEAR(minions[0]->position().y, 0.1f, 1e-4f);

  EXPECT_FALSE(caller.CanCallMinion()) << "the pause after a call";
  SecondsUntil([&] { return caller.CanCallMinion(); }, 1);
  caller.CallMinion(true);
  EXPECT_EQ(caller.numberEnemyLive(), 2);
  // Forty frames outlast the half-second pause, so the refusal that follows can only come from the
  // limit. Switching a minion off frees its place at once.
  Frames(40);
  EXPECT_FALSE(caller.CanCallMinion()) << "two alive is the limit";
  minions[0]->SetActive(false);
  EXPECT_TRUE(caller.CanCallMinion());
}

class BomberTest : public EnemyCloseAttacksTest {
 protected:
  // The attack type and its component are set inside the callback, so that the enemy has both when
  // it is set up.
  SmartEnemyGrounded& Bomber(const ObjectTemplate* bomb) {
    Ground();
    return MakeSmart([&](SmartEnemyGrounded& e) {
      e.attackType = ATTACKTYPE::BOMBER;
      bomber = &e.gameObject().AddComponent<EnemyBomberAttack>();
      bomber->targetPlayer = Mask("Player");
      bomber->enemyBomb = bomb;
      bomber->delayBlowUp = 0.5f;
      bomber->damageMax = 40;
    });
  }
  Ref<EnemyBomberAttack> bomber;  // the bomber goes up with its bomb
};

// Attack only arms the bomber; the fuse waits for the player to come near. It burns 0.5 seconds,
// about 30 frames, so after 21 the player must still be unhurt.
TEST_F(BomberTest, TheFuseStartsWhenThePlayerComesNearAndTheBlastKillsTheBomber) {
  SmartEnemyGrounded& e = Bomber(Template("Projectiles/BomberBlast"));
  ObjectRef body(&e.gameObject());
  bomber->Attack();
  Frames(5);
  EXPECT_FALSE(bomber->isBlowingUp) << "the player is far";
  PlayerAt({1.5f, 0.7f});
  const int health = player->Health();
  Frames(1);
  EXPECT_TRUE(bomber->isBlowingUp);
  EXPECT_EQ(e.enemyState, ENEMYSTATE::IDLE) << "it stops to blink";
  Frames(20);
  EXPECT_EQ(player->Health(), health) << "the fuse is still burning";
  // The empty reference is tested first, because the bomber may already be destroyed and isBlewUp
  // could then not be read.
  SecondsUntil([&] { return !bomber || bomber->isBlewUp; }, 1);
  Frames(2);
  EXPECT_EQ(player->Health(), health - 40);
  EXPECT_EQ(body.get(), nullptr) << "the bomber went up with its bomb";
}

TEST_F(BomberTest, ABomberWithoutItsBombSaysSoAndNeverExplodes) {
  Bomber(nullptr);
  bomber->Attack();
  PlayerAt({1, 0.7f});
  // Sixty frames are twice the fuse's length, so a blast would have shown by now.
  Frames(60);
  EXPECT_FALSE(bomber->isBlowingUp);
  EXPECT_FALSE(bomber->isBlewUp);
  EXPECT_TRUE(Log::Contains("MUST PLACE THE EXPLOSION BOMB"));
}

}  // namespace
