// The bullets: a homing dart's search and its lost target, piercing, what ends a dart, the grenade's
// fuse from its first contact, arrows, and the ring and tornado spawners.
#include <gtest/gtest.h>

#include <climits>

#include "AttackScene.h"
#include "engine/object/Pool.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/ArrowProjectile.h"
#include "player/BulletSpawners.h"
#include "player/Grenade.h"

using namespace engine;
using namespace player_test;

namespace {

// Bullets are built from small JSON templates, fired and stepped. Fire with RunFor suits darts,
// which move in their own frame updates, while PhysicsFor is for grenades and arrows, whose rigid
// bodies need the simulation stepped too.
class ProjectilesTest : public AttackSceneTest {
 protected:
  /// A bullet of `t` fired from `at` along `direction` by `owner` (a thrower object when none).
  SimpleProjectile& Fire(const ObjectTemplate* t, Vec2 at, Vec2 direction, bool homing = false,
                         SceneObject* owner = nullptr) {
    if (!owner) owner = &scene().CreateObject("Thrower");
    // Spawned switched off, so that owner, direction and damage are in place before the bullet
    // becomes active.
    SceneObject* o = Pool::Spawn(*t, {at.x, at.y, 0}, false);
    auto* bullet = o->GetComponent<SimpleProjectile>();
    bullet->Initialize(owner, direction, {0, 0}, false, homing, 10, -1);
    o->SetActive(true);
    return *bullet;
  }
  /// Frames with the physics steps (bodies fall and bounce, contacts are told).
  void PhysicsFor(float seconds) {
    // The half step taken off keeps rounding in the summed time from adding a frame: 0.6 s at 60
    // frames per second gives 36 frames.
    for (float t = 0; t < seconds - dt * 0.5f; t += dt) {
      // Physics goes first, so the frame that follows already sees the new positions and contacts.
      Physics::Simulate(dt);
      Frame(dt);
    }
  }
  static bool Active(const Component& c) { return c.gameObject().activeSelf(); }
  static int Tagged(const std::string& tag) { return int(FindGameObjectsWithTag(tag).size()); }
};

TEST_F(ProjectilesTest, AHomingDartFliesStraightUntilItFindsATargetAndEndsWhenTheTargetIsLost) {
  const ObjectTemplate* t = DartTemplate({{"Speed", 5}, {"radarRadius", 1}}, "Homing");
  SimpleProjectile& dart = Fire(t, {0, 5}, {1, 0}, true);
  dart.DestroyEffect = Effect("LostSpark");
  // At speed 5, half a second covers 2.5 units, which is the x checked below.
  RunFor(0.5f);
  EXPECT_TRUE(dart.isUseRadar);
  EXPECT_FALSE(dart.isDetect);
  EXPECT_NEAR(dart.gameObject().position().x, 2.5f, 0.1f);
  EXPECT_FLOAT_EQ(dart.gameObject().position().y, 5) << "nothing in range: straight on";

  // Created only now, so the radar had nothing to find earlier. It stands ahead of the dart and
  // off its line, so that a turn shows as a rise above y = 5.
  HitRecorder& target = Target({3.6f, 5.2f});
  Frame(dt);
  ASSERT_TRUE(dart.isDetect);
  EXPECT_EQ(dart.target.get(), &target.gameObject());
  Frame(dt);
  EXPECT_GT(dart.gameObject().position().y, 5) << "it turns towards the target";

  // Switching the target off is enough to lose it; the object need not be destroyed.
  target.gameObject().SetActive(false);
  Frame(dt);
  EXPECT_FALSE(Active(dart)) << "a dart whose target is lost ends";
  EXPECT_EQ(Tagged("LostSpark"), 1) << "with its effect";
  EXPECT_EQ(target.hits, 0);
}

TEST_F(ProjectilesTest, APiercingDartHurtsEachEnemyOnItsPathOnceUntilAWallStopsIt) {
  for (bool pierce : {false, true}) {
    SCOPED_TRACE(pierce ? "piercing" : "plain");
    // Both passes share one test body, so the world is emptied and set up again, or the first
    // pass's enemies and wall would still be there in the second.
    World::Get().Reset();
    SetUp();
    const ObjectTemplate* t = DartTemplate({{"killMultipleTarget", pierce}, {"Speed", 10}});
    std::vector<HitRecorder*> enemies{&Target({2, 4.4f}), &Target({4, 4.4f}), &Target({6, 4.4f})};
    Box({8.5f, 5}, {1, 4});  // a wall
    SimpleProjectile& dart = Fire(t, {0, 5}, {1, 0});
    // Time for 12 units at speed 10, more than the 8 to the wall's near face (8.5 less half its
    // width of 1).
    RunFor(1.2f);
    // The condition groups as (pierce || i == 0) ? 1 : 0, so the hits expected are 1, 1, 1 for the
    // piercing dart and 1, 0, 0 for the plain one.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(enemies[i]->hits, pierce || i == 0 ? 1 : 0) << "enemy " << i;
    EXPECT_FALSE(Active(dart));
    if (pierce) {
      EXPECT_NEAR(dart.gameObject().position().x, 8, 0.2f) << "it ended at the wall";
    }
  }
}

TEST_F(ProjectilesTest, ADartEndsAfterItsTimeToLiveAndIgnoresItsOwnersBullets) {
  const ObjectTemplate* t = DartTemplate({{"timeToLive", 0.5}});
  SceneObject& thrower = scene().CreateObject("Thrower");
  SimpleProjectile& first = Fire(t, {3, 5}, {-1, 0}, false, &thrower);
  first.Speed = 0;  // a bullet of the same thrower standing in the way
  SimpleProjectile& second = Fire(t, {0, 5}, {1, 0}, false, &thrower);
  // Checked at 0.4 s and 0.55 s, on both sides of the 0.5 s life. By the first check the second
  // dart must be past x = 3.5, beyond the bullet standing at 3.
  RunFor(0.4f);
  EXPECT_TRUE(Active(second)) << "flew through its own thrower's bullet";
  EXPECT_GT(second.gameObject().position().x, 3.5f);
  RunFor(0.15f);
  EXPECT_FALSE(Active(second));
}

TEST_F(ProjectilesTest, AGrenadeBouncingOffAWallBlowsItsDelayAfterTheFirstContact) {
  Floor();
  Box({3.5f, 2}, {1, 4});  // a wall
  HitRecorder& near = Target({0, 0});
  HitRecorder& far = Target({9, 0});
  std::unique_ptr<ObjectTemplate> t;
  {
    std::vector<std::string> errors;
    t = Templates::FromJson({{"name", "Grenade"},
                             {"layer", "Projectile"},
                             {"components",
                              {{{"type", "CircleCollider2D"}, {"radius", 0.2}, {"bounciness", 0.5}},
                               {{"type", "Rigidbody2D"}},
                               {{"type", "Grenade"},
                                {"delayBlowOnGrounded", 0.5},
                                {"radius", 1.5},
                                {"makeDamage", 70},
                                {"collisionLayer", {"Enemies"}}}}}},
                            "Grenade.json", errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
  }
  SceneObject* o = Instantiate(*t, {1, 3, 0});
  auto* grenade = o->GetComponent<Grenade>();
  // The wall's face is at x = 3 and the grenade's radius is 0.2, so it has 1.8 units to go: 0.15 s
  // at 12 units per second, too short a time to fall to the ground first.
  o->GetComponent<Rigidbody2D>()->SetVelocity({12, 0});
  // Times of the first contact and of the blast; -1 means not yet. The loop stops at the blast, or
  // after 3 s if none comes.
  float t0 = -1, t1 = -1;
  Vec3 blewAt;
  for (float time = 0; time < 3 && t1 < 0; time += dt) {
    Physics::Simulate(dt);
    Frame(dt);
    if (t0 < 0 && grenade->isBlowingUp) {
      t0 = time;
      EXPECT_GT(o->position().y, 1) << "the fuse starts at the wall, in the air";
    }
    if (t1 < 0 && !o->activeSelf()) t1 = time;
    // Remembers the last place where the grenade was still active, for the failure message below.
    if (t1 < 0) blewAt = o->position();
  }
  ASSERT_GE(t0, 0) << "it touched the wall";
  ASSERT_GE(t1, 0) << "it blew";
  // Both times are read once per frame, so their difference can be off by about a frame.
  EXPECT_NEAR(t1 - t0, 0.5f, 1.5f * dt) << "the later bounces on the ground do not restart the fuse";
  EXPECT_EQ(near.total, 70) << "blew at " << blewAt.x << ", " << blewAt.y;
  EXPECT_EQ(near.lastInstigator, o);
  EXPECT_EQ(far.hits, 0);
}

TEST_F(ProjectilesTest, AnArrowKillsWhatItHitsAndAMissSticksThenBlows) {
  std::vector<std::string> errors;
  // The blast has no values of its own besides its layer, so the damage of 100 expected below is
  // the Grenade's default.
  const ObjectTemplate* blast =
      Keep({{"name", "ArrowBlast"},
            {"tag", "ArrowBlast"},
            {"components", {{{"type", "Grenade"}, {"collisionLayer", {"Enemies"}}}}}});
  auto arrowT =
      Templates::FromJson({{"name", "Arrow"},
                           {"layer", "Projectile"},
                           {"components",
                            {{{"type", "BoxCollider2D"}, {"size", {0.6, 0.1}}, {"isTrigger", true}},
                             {{"type", "Rigidbody2D"}},
                             {{"type", "ArrowProjectile"}, {"LayerCollision", {"Enemies", "Ground"}}}}}},
                          "Arrow.json", errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  HitRecorder& victim = Target({4, 4});
  SceneObject& wall = Box({-4.5f, 5}, {1, 4});
  auto shoot = [&](Vec2 velocity) {
    SceneObject* o = Pool::Spawn(*arrowT, {0, 5, 0}, false);
    auto* arrow = o->GetComponent<ArrowProjectile>();
    // The blast template is set while the arrow is still switched off. Unlike in Fire, Initialize
    // comes after activation here, followed by Init with the velocity itself, as Initialize gets
    // only the unit direction.
    arrow->_grenade = blast;
    o->SetActive(true);
    arrow->Initialize(&scene().CreateObject("Archer"), velocity.Normalized(), {0, 0}, false, false, -1, -1);
    arrow->Init(velocity, 0);
    return arrow;
  };
  ArrowProjectile* hit = shoot({10, 0});
  // The victim is 4 units away, about 0.4 s of flight, so the hit and the blast both fit in. They
  // arrive as two separate damages, in that order.
  PhysicsFor(0.6f);
  ASSERT_EQ(victim.damages.size(), 2u);
  EXPECT_EQ(victim.damages[0], INT_MAX) << "an arrow kills";
  EXPECT_EQ(victim.damages[1], 100) << "and blows at once";
  EXPECT_FALSE(Active(*hit));

  // The wall's face is at x = -4 and the arrow is 0.6 long, so it strikes after about 0.37 s. At
  // 2.5 s it has been stuck for about 2.1 s and is still there; at 3.7 s it has been stuck for
  // over 3 s and is gone.
  ArrowProjectile* miss = shoot({-10, 0});
  PhysicsFor(1);
  ASSERT_TRUE(miss->isHit);
  EXPECT_EQ(miss->gameObject().parent(), &wall) << "stuck in the wall";
  const Vec3 stuck = miss->gameObject().position();
  PhysicsFor(1.5f);
  EXPECT_EQ(miss->gameObject().position().x, stuck.x) << "and stays there";
  EXPECT_TRUE(Active(*miss));
  PhysicsFor(1.2f);
  EXPECT_FALSE(Active(*miss)) << "it blows three seconds after the miss";
  // The arrow comes from a pool, so it must not stay a child of the wall when it is used again.
  EXPECT_EQ(miss->gameObject().parent(), nullptr) << "let go, ready for its next shot";
  EXPECT_EQ(victim.hits, 2) << "the blast by the wall reaches nobody";
}

TEST_F(ProjectilesTest, SpawnersFireRingsAndPairsThenSwitchOff) {
  // With no layers to collide with, the bullets cannot end on something they touch before they are
  // counted.
  const ObjectTemplate* bullet = DartTemplate({{"LayerCollision", nlohmann::json::array()}}, "Orb");
  auto& ring = scene().CreateObject("Ring");
  // Switching the object on is what fires the ring, with no frame in between, so the fields must
  // be filled in while it is off.
  ring.SetActive(false);
  ring.SetPosition({0, 5, 0});
  auto& spread = ring.AddComponent<SpreadBullet>();
  spread.numberBullet = 4;
  spread.projectile = bullet;
  spread.damagePerBullet = 7;
  ring.SetActive(true);
  std::vector<SimpleProjectile*> shots = Flying();
  ASSERT_EQ(shots.size(), 4u);
  // Four bullets share the full circle in steps of 90 degrees, starting to the right and going
  // anticlockwise. The loop compares by index, so Flying has to list them in firing order.
  const Vec2 expected[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(shots[i]->Direction().x, expected[i].x, 1e-5) << i;
    EXPECT_NEAR(shots[i]->Direction().y, expected[i].y, 1e-5) << i;
    EXPECT_EQ(shots[i]->Damage, 7);
    EXPECT_EQ(shots[i]->Owner(), &ring);
  }
  EXPECT_FALSE(ring.activeSelf());

  for (bool both : {true, false}) {
    // Clears away the shots of the ring or of the previous pass, which Flying would otherwise
    // count again.
    for (auto* s : Flying()) s->gameObject().SetActive(false);
    auto& o = scene().CreateObject("Tornado");
    o.SetActive(false);
    auto& tornado = o.AddComponent<TornadoBullet>();
    tornado.projectile = bullet;
    tornado.Init(both, 9, 4);
    o.SetActive(true);
    // The shot to the right comes first in either case; the one to the left is added only when
    // both is true.
    shots = Flying();
    ASSERT_EQ(shots.size(), both ? 2u : 1u);
    EXPECT_NEAR(shots[0]->Direction().x, 1, 1e-5);
    if (both) {
      EXPECT_NEAR(shots[1]->Direction().x, -1, 1e-5);
    }
    EXPECT_FLOAT_EQ(shots[0]->Speed, 4);
    EXPECT_FALSE(o.activeSelf());
  }
}

}  // namespace

namespace {

TEST_F(ProjectilesTest, TheCheckerNamesAFieldWhoseTemplateIsOfTheWrongKind) {
  std::vector<std::string> errors;
  // A template with a name and no components, so it is the wrong kind for every field it is put in
  // below.
  auto plain = Templates::FromJson({{"name", "Rock"}}, "Rock.json", errors);
  // The messages quote this path, so it is set by hand to give them a known text.
  plain->path = "Props/Rock";
  const ObjectTemplate* dart = DartTemplate();
  auto& o = scene().CreateObject("Checked");
  auto& darts = o.AddComponent<RangeAttack>();
  auto& bullet = o.AddComponent<SimpleProjectile>();
  auto& ring = o.AddComponent<SpreadBullet>();
  auto& arrow = o.AddComponent<ArrowProjectile>();
  darts.Projectile = dart;
  EXPECT_EQ(darts.DataProblem(), "") << "a dart template, and no power dart at all, are fine";
  darts.ProjectilePower = plain.get();
  EXPECT_EQ(darts.DataProblem(), "field 'ProjectilePower': template 'Props/Rock' has no Projectile");
  // The dart that was right for the thrower is wrong here: what counts is the component that the
  // field needs, not whether the template is valid in itself.
  bullet.newBulletEffect = dart;
  EXPECT_EQ(bullet.DataProblem(), "field 'newBulletEffect': template '" + dart->path + "' has no Grenade");
  ring.projectile = plain.get();
  EXPECT_EQ(ring.DataProblem(), "field 'projectile': template 'Props/Rock' has no Projectile");
  arrow._grenade = plain.get();
  EXPECT_EQ(arrow.DataProblem(), "field '_grenade': template 'Props/Rock' has no Grenade");
}

}  // namespace
