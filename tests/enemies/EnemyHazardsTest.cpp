// What enemies leave in the world: the contact damager, the falling volley, the travelling flame and the
// fireball.
#include "enemies/FallingProjectileBullet.h"
#include "enemies/FallingProjectileBulletBullet.h"
#include "enemies/FireBallAI.h"
#include "enemies/FireEvil.h"
#include "enemies/GiveDamageToTarget.h"
#include "enemies/GroundEnemyScene.h"
#include "engine/physics/Collider2D.h"

using namespace engine;
using namespace enemy_test;

namespace {

/// Something on the player's layer that records the hits it takes.
class HitRecorder : public Component, public ICanTakeDamage {
 public:
  // Hits and damage are kept apart so that a test can tell how often it was struck from how hard.
  // The instigator is that of the latest hit.
  int hits = 0, damage = 0;
  SceneObject* instigator = nullptr;
  void TakeDamage(int d, Vec2, SceneObject* by, Vec3) override {
    ++hits;
    damage += d;
    instigator = by;
  }
};

class EnemyHazardsTest : public GroundEnemyTest {
 protected:
  GiveDamageToTarget& Damager(DEALDAMAGETOPLAYER kind) {
    // A trigger box, 2 by 1, centred on the origin. The push of {4, 6} below has two different
    // parts so that the tests can tell sideways from upward.
    auto& zone = Box({0, 0}, {2, 1}, "Enemies", true).AddComponent<GiveDamageToTarget>();
    zone.deadDamageToPlayer = kind;
    zone.targetLayer = Mask("Player");
    zone.pushTargetForce = {4, 6};
    Frames(1);
    return zone;
  }
  Collider2D& PlayerBody() { return *player->gameObject().GetComponent<Collider2D>(); }
  HitRecorder& Recorder(Vec2 at, const char* layer = "Player") {
    return Box(at, {1, 1}, layer).AddComponent<HitRecorder>();
  }
  const ObjectTemplate* FallingBullet() {
    std::vector<std::string> errors;
    // Kept in the fixture because callers get only a raw pointer. A second call replaces the
    // template and ends the first one's life. Its targetLayer includes "Enemies" so that bullets
    // of one volley could hit each other if nothing prevented it.
    bullet_ = Templates::FromJson(
        {{"name", "Drop"},
         {"tag", "Drop"},
         {"components", {{{"type", "FallingProjectileBulletBullet"}, {"targetLayer", {"Player", "Enemies"}}}}}},
        "Drop.json", errors);
    EXPECT_TRUE(errors.empty());
    return bullet_.get();
  }
  std::unique_ptr<ObjectTemplate> bullet_;
};

// One contact: the kind of damager, the player's vertical speed at that moment, where a negative
// value means falling, and whether he should be hurt.
struct FallCase {
  const char* name;
  DEALDAMAGETOPLAYER kind;
  float playerVelocityY;
  bool hurts;
};
class ContactDamage : public EnemyHazardsTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(ContactDamage, HurtsAndBouncesUnlessAFallToDamagerIsJumpedThrough) {
  const FallCase& c = GetParam();
  GiveDamageToTarget& zone = Damager(c.kind);
  player->rateGetDmg = 0;
  player->maxHealth = 100;
  player->GiveHealth(100, nullptr);
  PlayerAt({0.5f, 0.2f});
  // Set last, with no frame afterwards, so the damager sees exactly this speed.
  player->velocity = {0, c.playerVelocityY, 0};
  const int health = player->Health();
  // The callback is called by hand, which avoids depending on the physics step to report the
  // overlap.
  zone.OnTriggerStay2D(PlayerBody());
  EXPECT_EQ(player->Health() < health, c.hurts);
  EXPECT_EQ(zone.isWorked, c.hurts);
  // The push is checked only for a falling player who was hurt. He stands at x = 0.5, right of the
  // damager's centre, so the sideways part is +4.
  if (c.hurts && c.playerVelocityY < 0) {
    EXPECT_FLOAT_EQ(player->velocity.x, 4) << "pushed away, to the right of the damager";
    EXPECT_FLOAT_EQ(player->velocity.y, 6) << "a falling player bounces up";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContactDamage,
    ::testing::Values(FallCase{"ContactHurtsARisingPlayer", DEALDAMAGETOPLAYER::Contact, 5, true},
                      FallCase{"FallToSparesAPlayerJumpingUpThrough", DEALDAMAGETOPLAYER::FallTo, 5, false},
                      FallCase{"FallToHurtsAPlayerComingDown", DEALDAMAGETOPLAYER::FallTo, -5, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyHazardsTest, TheDamagerReArmsAfterItsRateOrOnlyOnActivationWithoutRepeat) {
  GiveDamageToTarget& zone = Damager(DEALDAMAGETOPLAYER::Contact);
  HitRecorder& target = Recorder({0, 0});
  Collider2D& body = *target.gameObject().GetComponent<Collider2D>();
  zone.OnTriggerStay2D(body);
  // The same body again in the same frame: isWorked must turn this second contact away.
  zone.OnTriggerStay2D(body);
  EXPECT_EQ(target.hits, 1) << "spent until it re-arms";
  EXPECT_EQ(target.instigator, &zone.gameObject()) << "no owner: the damager is blamed";
  SecondsUntil([&] { return !zone.isWorked; }, 1);
  zone.OnTriggerStay2D(body);
  EXPECT_EQ(target.hits, 2);

  zone.repeatDamage = false;
  // Turning repeatDamage off does not cancel the re-arming already under way from the second hit.
  // Only the third hit, below, leaves the damager spent.
  SecondsUntil([&] { return !zone.isWorked; }, 1);
  zone.OnTriggerStay2D(body);
  Frames(30);
  zone.OnTriggerStay2D(body);
  EXPECT_EQ(target.hits, 3) << "without repeatDamage it stays spent";
  // Switching the object off and on is the one way back once it no longer repeats.
  zone.gameObject().SetActive(false);
  zone.gameObject().SetActive(true);
  zone.OnTriggerStay2D(body);
  EXPECT_EQ(target.hits, 4) << "activation re-arms it";

  zone.Damage = 0;
  // Re-armed by hand, so the zero Damage is the only thing left that can prevent a hit.
  zone.isWorked = false;
  zone.OnTriggerStay2D(body);
  EXPECT_EQ(target.hits, 4) << "no damage turns it off";
}

// The expected xs follow from the placement at x = 10. Four bullets 2 apart span 6, so they start
// at 10 - 3 = 7 and end at 13, while a single bullet stays at 10 whatever the space.
struct VolleyCase {
  const char* name;
  int bullets;
  float space;
  std::vector<float> xs;
};
class Volley : public EnemyHazardsTest, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(Volley, TheRowIsCentredOnWhereItIsPlacedThenFalls) {
  const VolleyCase& c = GetParam();
  auto& o = scene().CreateObject("Volley");
  o.SetPosition({10, 5, 0});
  auto& volley = o.AddComponent<FallingProjectileBullet>();
  volley.bullet = FallingBullet();
  volley.Init(c.bullets, 0.5f, 4, c.space);
  Frames(1);
  auto drops = FindGameObjectsWithTag("Drop");
  // Guards the indexing below, and the loop then expects the drops in order from left to right.
  ASSERT_EQ(drops.size(), c.xs.size());
  for (std::size_t i = 0; i < drops.size(); ++i) {
    EXPECT_FLOAT_EQ(drops[i]->position().x, c.xs[i]) << i;
    EXPECT_FLOAT_EQ(drops[i]->position().y, 5) << i;
  }
  // Some 21 frames have now passed, about 0.35 s, which is still inside the 0.5 s delay.
  Frames(20);
  EXPECT_FLOAT_EQ(drops[0]->position().y, 5) << "it hangs for its delay";
  SecondsUntil([&] { return drops[0]->position().y < 4; }, 1);
  EXPECT_NEAR(drops[0]->position().x, c.xs[0], 1e-4f) << "straight down";
}

INSTANTIATE_TEST_SUITE_P(Cases, Volley,
                         ::testing::Values(VolleyCase{"OneBulletExactlyAtItsPlace", 1, 1.5f, {10}},
                                           VolleyCase{"FourCentred", 4, 2, {7, 9, 11, 13}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyHazardsTest, AFallingBulletPassesItsVolleyHurtsATargetAndBurstsWhenShot) {
  auto& owner = scene().CreateObject("Boss");
  const ObjectTemplate* t = FallingBullet();
  auto* a = Instantiate(*t, {0, 5, 0})->GetComponent<FallingProjectileBulletBullet>();
  auto* b = Instantiate(*t, {1, 5, 0})->GetComponent<FallingProjectileBulletBullet>();
  Frames(1);
  a->OnTriggerEnter2D(*Box({0, 0}, {1, 1}, "Player").GetComponent<Collider2D>());
  EXPECT_FALSE(a->gameObject().IsDestroyed()) << "nothing happens before it is sent off";
  // Both bullets get the same owner, as bullets of one volley do. Only from here on do they react
  // to what they touch.
  a->Action({0, -1}, 3, &owner);
  b->Action({0, -1}, 3, &owner);
  // Moves the bullet onto a layer that targetLayer includes, so the layer mask cannot be what
  // spares it.
  a->gameObject().SetLayer(Layer("Enemies"));
  b->OnTriggerEnter2D(a->gameObject().AddComponent<BoxCollider2D>());
  EXPECT_FALSE(b->gameObject().IsDestroyed()) << "a bullet of the same volley is passed";

  HitRecorder& target = Recorder({0, 0});
  a->OnTriggerEnter2D(*target.gameObject().GetComponent<Collider2D>());
  EXPECT_EQ(target.damage, a->damageToGive);
  EXPECT_TRUE(a->gameObject().IsDestroyed());
  b->TakeDamage(10, {0, 0}, nullptr, {0, 0, 0});
  EXPECT_TRUE(b->gameObject().IsDestroyed()) << "a shot bursts it";
  // Still one hit, from a alone: bursting b by a shot does no damage to the target nearby.
  EXPECT_EQ(target.hits, 1);
}

TEST_F(EnemyHazardsTest, TheTravellingFlameRunsTheWayItFacesAndAHitSendsItHome) {
  auto& o = scene().CreateObject("Flame");
  o.SetPosition({2, 0, 0});
  // Half a turn about y makes it face left, so x has to fall as it travels.
  o.SetLocalEulerAngles({0, 180, 0});
  auto& flame = o.AddComponent<FireEvil>();
  flame.timeLive = 2;
  Frames(31);
  // Thirty-one frames are about half a second of travel, and the tolerance of 0.1 absorbs the odd
  // frame.
  EXPECT_NEAR(o.position().x, 2 - flame.speed * 0.5f, 0.1f);
  flame.TakeDamage(1, {0, 0}, nullptr, {0, 0, 0});
  // A hit puts the flame back at its starting x and switches it off without destroying it, so it
  // can be activated again below.
  EXPECT_FLOAT_EQ(o.position().x, 2);
  EXPECT_FALSE(o.activeSelf());
  o.SetActive(true);
  SecondsUntil([&] { return o.IsDestroyed(); }, 3);
  EXPECT_GE(Time::time(), 2) << "it goes out after its time";
}

TEST_F(EnemyHazardsTest, TheFireballPointsAlongItsFlight) {
  auto& o = scene().CreateObject("Fireball");
  auto& ball = o.AddComponent<FireBallAI>();
  // Gives the ball a first position to compare with. Its direction comes from the change in y
  // between frames, not from a velocity.
  Frames(1);
  o.SetPosition({0, 1, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(o.localScale().y, 1) << "rising";
  o.SetPosition({0, 0.5f, 0});
  Frames(1);
  // The ball is still above its first position at y = 0.5, but lower than in the frame before, and
  // that alone flips the scale.
  EXPECT_FLOAT_EQ(o.localScale().y, -1) << "falling";
  // The instigator is the player's own object, which is no projectile, so the fireball must
  // survive even 10 damage.
  ball.TakeDamage(10, {0, 0}, &player->gameObject(), {0, 0, 0});
  EXPECT_FALSE(o.IsDestroyed()) << "only a projectile puts it out";
}

}  // namespace

INKBLADE_COMPONENT(HitRecorder)
