// The player's health: blinking invulnerability, the shield, knockback against the death hop, respawn,
// god mode, checkpoints, and the contact damage of GiveDamageToPlayer.
#include <gtest/gtest.h>

#include "PlayerScene.h"
#include "camera/CameraFollow.h"
#include "core/GameManager.h"
#include "core/GlobalValue.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/SaveStore.h"
#include "player/DamageInterfaces.h"
#include "player/GiveDamageToPlayer.h"

using namespace engine;
using namespace player_test;

namespace {

/// Records the hits it takes.
class Damageable : public Component, public ICanTakeDamage {
 public:
  // Keeps the sum as well as the count, so a test can tell both how often and how hard it was hit.
  // The two vectors are ignored.
  void TakeDamage(int damage, Vec2, SceneObject* instigator, Vec3) override {
    ++hits;
    total += damage;
    lastInstigator = instigator;
  }
  int hits = 0, total = 0;
  SceneObject* lastInstigator = nullptr;
};

class PlayerHealthTest : public PlayerSceneTest {
 protected:
  // The store, GlobalValue and the log are reached through static calls, so what they hold can
  // outlive a test. Close comes before DeleteAll so that the store being emptied is the in-memory
  // one.
  void SetUp() override {
    PlayerSceneTest::SetUp();
    SaveStore::Close();  // a fresh in-memory store
    SaveStore::DeleteAll();
    GlobalValue::Forget();
    Log::SetQuiet(true);
  }
  void TearDown() override {
    // Undoes the quiet log of SetUp; otherwise it would stay quiet for the tests of other fixtures
    // run later in the same process.
    Log::SetQuiet(false);
    PlayerSceneTest::TearDown();
  }
  // The attacker has no collider and does nothing by itself. Tests pass it as the instigator,
  // where its position decides front or back and its layer decides whether god mode hits back.
  SceneObject& Attacker(Vec2 at, int layer = kEnemies) {
    auto& o = scene().CreateObject("Attacker");
    o.SetLayer(layer);
    o.SetPosition({at.x, at.y, 0});
    return o;
  }
  /// A game run in progress with `p` as its player.
  GameManager& StartRun() {
    auto& gm = scene().CreateObject("GameManager").AddComponent<GameManager>();
    gm.groundLayer = LayerMask::Of(kGround);
    // Gives the new GameManager one frame in the scene before the run starts.
    Frame(dt);
    gm.StartGame();
    return gm;
  }
  // An exact colour comparison: it works because the blink sets the tint outright rather than
  // fading towards it.
  static bool Dark(const Player& p) { return p.imageCharacterSprite->color == p.godBlinkColor; }
};

// --- blinking ---------------------------------------------------------------------------------------

struct BlinkCase {
  const char* name;
  float rateGetDmg;
  bool byRespawn;
  // One dark and one normal tint take 0.2 s together, and only whole pairs are played: 0.5 / 0.2 =
  // 2.5 gives 2, 0.3 gives 1 and 1.5 gives 7. A respawn also gives 7, whatever rateGetDmg is.
  int expectDarkTints;
};

class Blink : public PlayerHealthTest, public ::testing::WithParamInterface<BlinkCase> {};

TEST_P(Blink, CountsDarkTintsOfATenthOfASecond) {
  const BlinkCase& b = GetParam();
  // Frames of 0.01 s put about ten in each tint, so no colour change can slip between two checks.
  dt = 0.01f;
  Floor(-5, 5, 0);
  Player& p = MakePlayer({0, 0.5f}, [&](Player& pl) { pl.rateGetDmg = b.rateGetDmg; });
  if (b.byRespawn) {
    p.Kill();
    p.RespawnAt({1, 0.5f});
  } else {
    p.TakeDamage(10, {0, 0}, nullptr, {0, 0, 0});
  }
  ASSERT_TRUE(p.isBlinking);
  int darkTints = 0;
  bool wasDark = false;
  float blinking = RunUntil(
      [&] {
        // Counts only the change from normal to dark, since a tint stays dark for many frames.
        // wasDark must be updated after this test, or no change would ever be seen.
        if (Dark(p) && !wasDark) ++darkTints;
        wasDark = Dark(p);
        return !p.isBlinking;
      },
      3);
  EXPECT_EQ(darkTints, b.expectDarkTints);
  // The blink lasts for its whole pairs, not for rateGetDmg: the default 0.5 s hurt blinks for 2 *
  // 0.2 = 0.4 s.
  EXPECT_NEAR(blinking, b.expectDarkTints * 0.2f, 2 * dt);
  EXPECT_EQ(p.imageCharacterSprite->color, Color::White());
}

INSTANTIATE_TEST_SUITE_P(Times, Blink,
                         ::testing::Values(BlinkCase{"DefaultHurt", 0.5f, false, 2},
                                           BlinkCase{"ShortHurt", 0.3f, false, 1},
                                           BlinkCase{"LongHurt", 1.5f, false, 7},
                                           BlinkCase{"Respawn", 0.5f, true, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerHealthTest, ASecondHitInsideTheBlinkDoesNothing) {
  Floor(-5, 5, 0);
  Player& p = MakePlayer({0, 0.5f});
  SceneObject& enemy = Attacker({1, 0.5f});
  p.TakeDamage(10, {0, 0}, &enemy, {0, 0, 0});
  EXPECT_EQ(p.Health(), 90);
  EXPECT_FLOAT_EQ(p.velocity.x, 0) << "a hurting hit gives no knockback";
  // The default blink lasts 0.4 s, so the hit at 0.3 s falls inside it. The further 0.2 s below
  // brings the time to 0.5 s, past its end, and the third hit counts again.
  RunFor(0.3f);
  p.TakeDamage(10, {0, 0}, &enemy, {0, 0, 0});
  EXPECT_EQ(p.Health(), 90);
  RunFor(0.2f);
  ASSERT_FALSE(p.isBlinking);
  p.TakeDamage(10, {0, 0}, &enemy, {0, 0, 0});
  EXPECT_EQ(p.Health(), 80);
}

// --- the shield -------------------------------------------------------------------------------------

struct ShieldCase {
  const char* name;
  bool facingRight;
  // Measured from the player at x 0. The attacker must stand clearly in front: 1 unit is blocked,
  // but 0.15 is not, even though it is on the shield's side.
  float attackerOffsetX;
  bool expectBlocked;
};

class Shield : public PlayerHealthTest, public ::testing::WithParamInterface<ShieldCase> {};

TEST_P(Shield, BlocksOnlyFromTheFront) {
  const ShieldCase& s = GetParam();
  Floor(-5, 5, 0);
  Player& p = MakePlayer({0, 0.5f});
  if (!s.facingRight) p.Flip();
  p.UseShield(true);
  SceneObject& enemy = Attacker({s.attackerOffsetX, 0.5f});
  p.TakeDamage(10, {0, 0}, &enemy, {0, 0, 0});
  if (s.expectBlocked) {
    EXPECT_EQ(p.Health(), 100);
    // A blocked hit costs no health and so starts no invulnerability, only a push of 10 away from
    // the attacker: one at x 1 gives -10.
    EXPECT_FALSE(p.isBlinking);
    EXPECT_FLOAT_EQ(p.velocity.x, s.attackerOffsetX > 0 ? -10.f : 10.f) << "pushed away from the attacker";
  } else {
    EXPECT_EQ(p.Health(), 90);
    EXPECT_TRUE(p.isBlinking);
    EXPECT_FLOAT_EQ(p.velocity.x, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Attackers, Shield,
                         ::testing::Values(ShieldCase{"InFront", true, 1, true},
                                           ShieldCase{"Behind", true, -1, false},
                                           ShieldCase{"TooClose", true, 0.15f, false},
                                           ShieldCase{"InFrontFacingLeft", false, -1, true},
                                           ShieldCase{"BehindFacingLeft", false, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerHealthTest, ShieldStopsRunningAndTurning) {
  Floor(-5, 5, 0);
  Player& p = MakePlayer({0, 0.5f});
  p.UseShield(true);
  // Left is the opposite of the starting direction, so this one press would show both a turn and a
  // run if the shield allowed them.
  p.MoveLeft();
  RunFor(0.3f);
  EXPECT_TRUE(p.isFacingRight);
  EXPECT_FLOAT_EQ(p.velocity.x, 0);
  EXPECT_TRUE(p.anim->GetBool("isUsingShield"));
}

// --- death ------------------------------------------------------------------------------------------

enum class Death { LethalHit, DeadZone, FallingOut };

struct DeathCase {
  const char* name;
  Death how;
  Vec2 expectVelocity;
};

class DeathMotion : public PlayerHealthTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathMotion, LethalHitKnocksBackOtherDeathsHop) {
  const DeathCase& d = GetParam();
  // Without a floor the player drops until it passes the camera's lower limit. A floor here would
  // catch it first and it would never die.
  if (d.how != Death::FallingOut) Floor(-5, 5, 0);
  if (d.how == Death::FallingOut) scene().CreateObject("Camera").AddComponent<CameraFollow>();  // limit -3
  // Less than the 50 damage of the lethal hit, so the check for a health of 0 also shows that it
  // does not go down to -20.
  Player& p = MakePlayer({0, 0.5f}, [](Player& pl) { pl.maxHealth = 30; });
  GameManager& gm = StartRun();
  const int attempts = GlobalValue::Attempt();

  if (d.how == Death::LethalHit) {
    p.TakeDamage(50, {0, 0}, &Attacker({1, 0.5f}), {0, 0, 0});
  } else if (d.how == Death::DeadZone) {
    auto& zone = Box({0, 0.5f}, {4, 4}, "DeadZone", 0);
    zone.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    // Called directly instead of waiting for the physics to report the overlap, so the velocity is
    // read before gravity has changed it.
    p.OnTriggerEnter2D(*zone.GetComponent<BoxCollider2D>());
  } else {
    RunUntil([&] { return p.isDead; }, 3);
  }
  ASSERT_TRUE(p.isDead);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(p.Health(), 0);
  // For the same reason nothing runs between the death and these two checks; a single frame of
  // falling would alter the vertical speed.
  EXPECT_FLOAT_EQ(p.velocity.x, d.expectVelocity.x);
  EXPECT_FLOAT_EQ(p.velocity.y, d.expectVelocity.y);
  EXPECT_NE(gm.State, GameState::Playing);
  EXPECT_FALSE(Log::Contains("killed")) << "a death is logged as information, not kept as a warning or error";
  // Leaves time for a second game over to show, for instance from a body that is still below the
  // camera's limit. The attempt counter may go up by one only.
  RunFor(0.5f);
  EXPECT_EQ(GlobalValue::Attempt(), attempts + 1) << "the game is over once";
}

INSTANTIATE_TEST_SUITE_P(Causes, DeathMotion,
                         ::testing::Values(DeathCase{"LethalHit", Death::LethalHit, {-10, 0}},
                                           DeathCase{"DeadZone", Death::DeadZone, {0, 7}},
                                           DeathCase{"FallingOutOfTheCamera", Death::FallingOut, {0, 7}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerHealthTest, TheDeadKeepFallingButTakeNoInput) {
  Floor(-5, 5, 0);
  Player& p = MakePlayer({0, 0.5f});
  p.Kill();
  p.MoveRight();
  p.Jump();
  // A hop at speed 7 under the player's gravity of 37.5 takes about 2 * 7 / 37.5 = 0.37 s, so one
  // second is ample for landing.
  RunFor(1);
  EXPECT_TRUE(p.isGrounded()) << "the hop comes down again";
  EXPECT_NEAR(Pos(p).x, 0, 1e-4f);
  p.Kill();  // a second call changes nothing
  EXPECT_TRUE(p.isDead);
}

TEST_F(PlayerHealthTest, RespawnRestoresTheCharacter) {
  Floor(-5, 5, 0);
  Player& p = MakePlayer({0, 0.5f});
  p.Kill();
  Frame(dt);
  // Both settings are deliberately left in the wrong state, so the checks below can tell whether
  // RespawnAt resets them.
  p.GodMode = true;
  p.controller->HandlePhysic = false;
  p.RespawnAt({2, 3});
  EXPECT_EQ(Pos(p), (Vec2{2, 3}));
  EXPECT_FALSE(p.isDead);
  EXPECT_TRUE(p.isPlaying());
  EXPECT_EQ(p.Health(), 100);
  EXPECT_FALSE(p.GodMode);
  EXPECT_TRUE(p.controller->HandlePhysic);
  // The animator needs a frame before it reports the state that the respawn triggered.
  Frame(dt);
  EXPECT_EQ(State(p), "reset");
  RunFor(1);
  EXPECT_TRUE(p.isBlinking) << "1.4 s of invulnerability";
  p.TakeDamage(10, {0, 0}, nullptr, {0, 0, 0});
  EXPECT_EQ(p.Health(), 100);
}

// --- god mode -----------------------------------------------------------------------------------------

TEST_F(PlayerHealthTest, GodModeHurtsTouchingEnemiesAtItsRate) {
  Floor(-5, 5, 0);
  Player& p = MakePlayer({0, 0.5f}, [](Player& pl) { pl.GodMode = true; });
  SceneObject& enemy = Attacker({1, 0.5f});
  auto& hurt = enemy.AddComponent<Damageable>();
  // Carries the same Damageable as the enemy and differs in its layer, so the layer is what must
  // keep it from being hurt.
  SceneObject& spikes = Attacker({-1, 0.5f}, kGround);
  auto& spikesHurt = spikes.AddComponent<Damageable>();
  RunFor(0.6f);
  for (int i = 0; i < 7; ++i) {  // 0.7 s of touching, a hit every 0.1 s
    p.TakeDamage(10, {0, 0}, &enemy, {0, 0, 0});
    p.TakeDamage(10, {0, 0}, &spikes, {0, 0, 0});
    RunFor(0.1f);
  }
  EXPECT_EQ(p.Health(), 100);
  EXPECT_FLOAT_EQ(p.velocity.x, 0) << "no knockback in god mode";
  // Seven touches are made at 0, 0.1 up to 0.6 s, and only two of them hurt the enemy: the rate
  // limits the hits, not the number of contacts.
  EXPECT_EQ(hurt.hits, 2);
  EXPECT_EQ(hurt.total, 2 * p.godmodeDamage);
  EXPECT_EQ(hurt.lastInstigator, &p.gameObject());
  EXPECT_EQ(spikesHurt.hits, 0) << "only enemies are hurt back";
}

// --- contacts -----------------------------------------------------------------------------------------

struct CheckpointCase {
  const char* name;
  float groundDepth;  // below the checkpoint; 0 for a pit with no ground
  Vec2 expect;
};

class Checkpoint : public PlayerHealthTest, public ::testing::WithParamInterface<CheckpointCase> {};

TEST_P(Checkpoint, StoresTheGroundBelowIt) {
  const CheckpointCase& c = GetParam();
  Floor(-5, 5, 0);
  Player& p = MakePlayer({0, 0.5f});
  GameManager& gm = StartRun();
  // The flag is at y 3, so a depth of 2 puts the ground's top at 1 and a depth of 101 at -98. The
  // first floor ends at x 5 and is never below the flag.
  if (c.groundDepth > 0) Floor(45, 55, 3 - c.groundDepth);
  auto& flag = Box({50, 3}, {1, 2}, "Checkpoint", 0);
  flag.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  // The player is still near x 0 here, so the stored point must be taken from the flag, not from
  // the player.
  p.OnTriggerEnter2D(*flag.GetComponent<BoxCollider2D>());
  EXPECT_NEAR(gm.currentCheckpoint.x, c.expect.x, 1e-4f);
  EXPECT_NEAR(gm.currentCheckpoint.y, c.expect.y, 1e-4f);
}

// With ground in reach, its height replaces the flag's own y, 3 becoming 1. With none, or with
// ground too far down, the flag's position is kept unchanged.
INSTANTIATE_TEST_SUITE_P(Grounds, Checkpoint,
                         ::testing::Values(CheckpointCase{"GroundBelow", 2, {50, 1}},
                                           CheckpointCase{"PitBelow", 0, {50, 3}},
                                           CheckpointCase{"GroundTooFarBelow", 101, {50, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- contact damage -------------------------------------------------------------------------------------

class ContactDamage : public PlayerHealthTest {
 protected:
  GiveDamageToPlayer& Hazard(Vec2 at) {
    auto& o = Attacker(at);
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetIsTrigger(true);
    return o.AddComponent<GiveDamageToPlayer>();
  }
  // The collider handed to OnTriggerStay2D, which the tests call themselves to control exactly
  // when and how often a contact is reported.
  static Collider2D& Body(Player& p) { return *p.gameObject().GetComponent<BoxCollider2D>(); }
};

struct StompCase {
  const char* name;
  bool blinking;
  Vec2 expectVelocity;
};

class Stomp : public ContactDamage, public ::testing::WithParamInterface<StompCase> {};

TEST_P(Stomp, HurtsTheStompedObjectAndBouncesUnlessBlinking) {
  const StompCase& s = GetParam();
  Player& p = MakePlayer({0, 2});
  GiveDamageToPlayer& enemy = Hazard({0, 1});
  enemy.canBeKillOnHead = true;
  enemy.damageOnHead = 25;
  auto& enemyHealth = enemy.gameObject().AddComponent<Damageable>();
  RunFor(0.1f);
  if (s.blinking) p.TakeDamage(10, {0, 0}, nullptr, {0, 0, 0});
  // Replaces the speed gained while falling for 0.1 s with a known one, so that a bounce (6) and
  // an untouched fall (-3) can be told apart.
  p.velocity = {0, -3, 0};
  // Read after the hit that starts the blink, so that this hit's 10 damage is not mistaken for
  // damage from the stomp.
  const int health = p.Health();
  enemy.OnTriggerStay2D(Body(p));
  EXPECT_EQ(enemyHealth.total, 25);
  // The stomped object is named as its own attacker; the player is not the instigator here.
  EXPECT_EQ(enemyHealth.lastInstigator, &enemy.gameObject());
  EXPECT_EQ(p.Health(), health) << "a stomp never hurts the player";
  EXPECT_FLOAT_EQ(p.velocity.x, s.expectVelocity.x);
  EXPECT_FLOAT_EQ(p.velocity.y, s.expectVelocity.y);
}

INSTANTIATE_TEST_SUITE_P(States, Stomp,
                         ::testing::Values(StompCase{"Normal", false, {0, 6}},
                                           StompCase{"Blinking", true, {0, -3}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SideHitCase {
  const char* name;
  float playerX;  // the hazard is at x 0
  float playerVy;
  // The push is 8 sideways, away from the hazard, and 5 against the vertical motion. Ties have
  // fixed sides: a vertical speed of 0 counts as rising and gives -5, and an equal x pushes to the
  // right.
  Vec2 expectVelocity;
};

class SideHit : public ContactDamage, public ::testing::WithParamInterface<SideHitCase> {};

TEST_P(SideHit, PushesAwayAndAgainstTheVerticalMotion) {
  const SideHitCase& s = GetParam();
  Player& p = MakePlayer({s.playerX, 5});
  GiveDamageToPlayer& hazard = Hazard({0, 5});
  RunFor(0.1f);
  // Set after the wait, since the player has no floor and would have gained a falling speed of its
  // own by then.
  p.velocity = {0, s.playerVy, 0};
  hazard.OnTriggerStay2D(Body(p));
  EXPECT_EQ(p.Health(), 100 - hazard.DamageToPlayer);
  EXPECT_FLOAT_EQ(p.velocity.x, s.expectVelocity.x);
  EXPECT_FLOAT_EQ(p.velocity.y, s.expectVelocity.y);
}

INSTANTIATE_TEST_SUITE_P(Sides, SideHit,
                         ::testing::Values(SideHitCase{"RightRising", 0.5f, 2, {8, -5}},
                                           SideHitCase{"RightStill", 0.5f, 0, {8, -5}},
                                           SideHitCase{"LeftFalling", -0.5f, -2, {-8, 5}},
                                           SideHitCase{"LevelFalling", 0, -2, {8, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactDamage, StandingUnderAHazardHitsOnceThenTheBlinkProtects) {
  Player& p = MakePlayer({0, 5});
  GiveDamageToPlayer& hazard = Hazard({0, 5});
  RunFor(0.1f);
  for (int i = 0; i < 20; ++i) {  // 0.2 s of physics steps inside the trigger
    hazard.OnTriggerStay2D(Body(p));
    // Half frames make the contact calls come more often than normal frames do. All of them fit
    // inside the 0.4 s blink, so only the first may cost health.
    Frame(dt * 0.5f);
  }
  EXPECT_EQ(p.Health(), 100 - hazard.DamageToPlayer);
}

TEST_F(ContactDamage, DestroysItselfAfterHurtingWhenAskedTo) {
  Player& p = MakePlayer({0, 5});
  GiveDamageToPlayer& hazard = Hazard({0, 5});
  hazard.isDestroyWhenHitPlayer = true;
  // Turns false once its object is destroyed, so the test can ask about the hazard without
  // touching it.
  ObjectRef self(&hazard.gameObject());
  RunFor(0.1f);
  hazard.OnTriggerStay2D(Body(p));
  Frame(dt);
  EXPECT_FALSE(self) << "destroyed at the end of the frame";
  // Uses the number instead of hazard.DamageToPlayer, because the hazard no longer exists at this
  // point.
  EXPECT_EQ(p.Health(), 100 - 35);
}

TEST_F(ContactDamage, NoSideDamageWhenItsDamageIsZero) {
  Player& p = MakePlayer({0, 5});
  GiveDamageToPlayer& hazard = Hazard({0, 5});
  hazard.DamageToPlayer = 0;
  // Switched on as well, to show that the hazard goes only after it has really hurt the player and
  // not after any contact.
  hazard.isDestroyWhenHitPlayer = true;
  ObjectRef self(&hazard.gameObject());
  RunFor(0.1f);
  p.velocity = {0, 0, 0};
  hazard.OnTriggerStay2D(Body(p));
  Frame(dt);
  EXPECT_EQ(p.Health(), 100);
  EXPECT_FLOAT_EQ(p.velocity.x, 0);
  EXPECT_TRUE(self) << "it hurt nobody, so it stays";
}

}  // namespace

TEST_F(PlayerHealthTest, TheStartPointPutsThePlayerOnSolidGroundNotOnATrigger) {
  Floor(-5, 15, 2);
  // Spans y 2 to 4, between the start point at 6 and the floor at 2, so a downward search that
  // accepted triggers would stop at 4.
  SceneObject& checkpoint = Box({5.5f, 3}, {1, 2}, "Checkpoint", kEnemies);  // a trigger on the way down
  checkpoint.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  SceneObject& start = scene().CreateObject("StartPoint");
  start.tag = "StartPoint";
  start.SetPosition({5.5f, 6, 0});
  Player& p = MakePlayer({0, 8});
  GameManager& gm = StartRun();
  gm.Player = &p;
  gm.SetPlayerToBeginPos();
  EXPECT_FLOAT_EQ(p.gameObject().position().x, 5.5f);
  // The expected height is the floor's top itself, with no half body height added.
  EXPECT_FLOAT_EQ(p.gameObject().position().y, 2) << "on the floor, not on the checkpoint's top at 4";
  EXPECT_FLOAT_EQ(gm.currentCheckpoint.y, 2);
}
