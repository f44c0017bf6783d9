// Damage intake, hits and deaths: what a blow removes, what it shows, and how each kind of enemy dies.
#include <climits>

#include "core/GameManager.h"
#include "enemies/EnemyScene.h"

using namespace engine;
using namespace enemy_test;

// Builds enemies through the shared fixture, sets the fields a case needs in a lambda passed to
// MakeEnemy, strikes them with TakeDamage or calls their state methods, then reads the enemy, the
// effect pools, the tagged objects and the log. Later tests leave damage aside and cover starting
// behaviour, water, game over, respawn and facing. Tables of cases run in a loop that clears what
// a case made before the next begins, so counts start again from zero. Where nothing is deferred
// the checks follow at once; otherwise frames are run first.
INKBLADE_COMPONENT(enemy_test::TestEnemy)
INKBLADE_COMPONENT(enemy_test::CompanionProbe)

TEST_F(EnemyTest, DamageIsTruncatedButEveryBlowStillHits) {
  // The fraction is dropped before health falls: 0.9 removes 0 and leaves 100, 25.99 removes 25
  // and leaves 75, and 99.5 removes 99, so the enemy survives on 1 point. None of the blows may
  // kill, which is why dies is expected to stay 0.
  struct Case {
    float damage;
    int health;
  } cases[] = {{0.9f, 100}, {1.0f, 99}, {25.99f, 75}, {99.5f, 1}};
  for (const auto& c : cases) {
    const ObjectTemplate* spark = Effect("Spark");
    TestEnemy& e = MakeEnemy([&](TestEnemy& e) { e.hitFX = spark; });
    e.TakeDamage(c.damage, {1, 0}, nullptr, Vec2{0.5f, 0.5f}, BulletFeature::Normal);
    EXPECT_EQ(e.currentHealth, c.health) << c.damage;
    EXPECT_TRUE(e.isPlayerDetected()) << c.damage << ": Hit() chases the player";
    // One spark is due even for the 0.9 blow that removes nothing, so the hit cannot depend on
    // health having changed.
    EXPECT_EQ(Pool::Count(*spark), 1) << c.damage;
    EXPECT_FLOAT_EQ(BarFraction(e), c.health / 100.f) << c.damage;
    EXPECT_EQ(e.healthBar->barImage->color.a, 1) << c.damage << ": the bar shows";
    EXPECT_EQ(e.dies, 0);
    World::Get().Reset();
  }
}

TEST_F(EnemyTest, TheWholeNumberFormHitsTheEnemysOwnPosition) {
  TestEnemy& e = MakeEnemy({}, {3, 4});
  // The whole-number damage and Vec3 point choose the four-argument overload. The point passed in
  // lies far from the enemy on purpose: hitPos must come out as {3, 4}, where the enemy stands.
  e.TakeDamage(10, Vec2{2, 1}, nullptr, Vec3{50, 60, 0});
  EXPECT_EQ(e.currentHealth, 90);
  EXPECT_EQ(e.hitPos, (Vec2{3, 4}));
  EXPECT_EQ(e.knockBackForce, (Vec2{2, 1}));
}

TEST_F(EnemyTest, DeadDyingAndStoppedEnemiesTakeNoDamage) {
  struct Case {
    // Each make function brings a fresh enemy into one state that refuses damage, by a lethal
    // blow, by setting the state directly or by stopping it.
    const char* name;
    std::function<void(TestEnemy&)> make;
  } cases[] = {
      {"dead", [](TestEnemy& e) { e.TakeDamage(100, {}, nullptr, {}); }},
      {"dying", [](TestEnemy& e) { e.SetEnemyState(ENEMYSTATE::DEATH); }},
      {"stopped", [](TestEnemy& e) { e.SetIsStopping(true); }},
  };
  for (const auto& c : cases) {
    const ObjectTemplate* spark = Effect("Spark");
    TestEnemy& e = MakeEnemy([&](TestEnemy& e) { e.hitFX = spark; });
    c.make(e);
    // Taken after make, because the blow in the "dead" case itself lowers health and raises dies.
    // Only what the second blow changes should count.
    const int health = e.currentHealth, dies = e.dies, sparks = Pool::Count(*spark);
    e.TakeDamage(30.f, {}, nullptr, Vec2{}, BulletFeature::Normal);
    // Gives anything the refused blow might have deferred time to show before the comparison.
    Frames(2);
    EXPECT_EQ(e.currentHealth, health) << c.name;
    EXPECT_EQ(e.dies, dies) << c.name;
    EXPECT_EQ(Pool::Count(*spark), sparks) << c.name;
    World::Get().Reset();
  }
}

TEST_F(EnemyTest, AKillingBlowDiesOrBlowsUpByKind) {
  // Either the attack type, the death behaviour or the bullet alone is enough to turn a death into
  // an explosion. The last three rows each set just one of them, and the first row sets none.
  struct Case {
    const char* name;
    ATTACKTYPE attack;
    DIEBEHAVIOR die;
    BulletFeature bullet;
    bool blowsUp;
  } cases[] = {
      {"plain", ATTACKTYPE::RANGE, DIEBEHAVIOR::NORMAL, BulletFeature::Normal, false},
      {"bomber", ATTACKTYPE::BOMBER, DIEBEHAVIOR::NORMAL, BulletFeature::Normal, true},
      {"blow-up death", ATTACKTYPE::MELEE, DIEBEHAVIOR::BLOWUP, BulletFeature::Normal, true},
      {"explosive bullet", ATTACKTYPE::RANGE, DIEBEHAVIOR::NORMAL, BulletFeature::Explosion, true},
  };
  for (const auto& c : cases) {
    const ObjectTemplate* boom = Effect("Explosion");
    const ObjectTemplate* remains = Effect("Remains");
    TestEnemy& e = MakeEnemy([&](TestEnemy& e) {
      e.attackType = c.attack;
      e.dieBehavior = c.die;
      e.explosionFX = {boom};
      e.dieFX = remains;
    });
    // A reference to the enemy can't tell whether it still exists. The ObjectRef turns false once
    // the object is destroyed, so it can be asked after the frame below.
    ObjectRef body = &e.gameObject();
    e.TakeDamage(150.f, {}, nullptr, Vec2{}, c.bullet);
    EXPECT_EQ(Tagged("Explosion"), c.blowsUp ? 1 : 0) << c.name;
    EXPECT_EQ(Tagged("Remains"), c.blowsUp ? 0 : 1) << c.name;
    EXPECT_EQ(probe->drops, c.blowsUp ? 0 : 1) << c.name << ": loot";
    // Narrower than the explosion itself: three cases explode, but only the bomber raises blowUps.
    EXPECT_EQ(probe->blowUps, c.attack == ATTACKTYPE::BOMBER ? 1 : 0) << c.name;
    // Has to be read before the frame runs, since an enemy that blew up no longer exists after it.
    EXPECT_EQ(e.dies, c.blowsUp ? 0 : 1) << c.name << ": Die() and its sound";
    Frames(1);
    EXPECT_EQ(bool(body), !c.blowsUp) << c.name << ": a blown-up body is gone at once";
    World::Get().Reset();
  }
}

TEST_F(EnemyTest, AFalloutDeathJumpsUpAndStopsColliding) {
  TestEnemy& e = MakeEnemy([](TestEnemy& e) { e.dieBehavior = DIEBEHAVIOR::FALLOUT; });
  e.TakeDamage(100, {}, nullptr, {});
  // No frame has run since the blow, so this is the launch velocity itself, before any movement
  // can alter it.
  EXPECT_EQ(e.velocity, (Vec3{0, 8, 0}));
  EXPECT_FALSE(e.controller->HandlePhysic);
  EXPECT_EQ(e.dies, 1);
  EXPECT_TRUE(e.isDead());
  EXPECT_FALSE(e.isPlaying());
  EXPECT_EQ(e.enemyState, ENEMYSTATE::DEATH);
}

TEST_F(EnemyTest, ABlastOfTwoToTheThirtyFirstKillsWithoutOverflow) {
  TestEnemy& e = MakeEnemy();
  // 2147483648 is 2^31, one more than the largest 32-bit int. A float holds it exactly, but
  // converting it straight to int is undefined in C++ and could turn the damage negative and heal
  // the enemy. The checks ask only for health below 1 and a single death, so the exact remaining
  // health is left open.
  e.TakeDamage(2147483648.f, {}, nullptr, Vec2{}, BulletFeature::Normal);
  EXPECT_LT(e.currentHealth, 1);
  EXPECT_EQ(e.dies, 1);
}

TEST_F(EnemyTest, AnExplodedEnemyScattersRemains) {
  const ObjectTemplate* puddle = Effect("Puddle");
  const ObjectTemplate* boom = Effect("Explosion");
  TestEnemy& e = MakeEnemy([&](TestEnemy& e) {
    e.bloodPuddleFX = puddle;
    e.explosionFX = {boom};
  });
  // The effect is set and Die() called directly, so no damage, hit or bullet feature plays a part
  // in this death.
  e.SetEnemyEffect(ENEMYEFFECT::EXPLOSION);
  e.Die();
  // The number of remains may vary from run to run, so only its range is fixed: 2 to 4 puddles and
  // 1 or 2 explosions.
  EXPECT_GE(Pool::Count(*puddle), 2);
  EXPECT_LE(Pool::Count(*puddle), 4);
  EXPECT_GE(Tagged("Explosion"), 1);
  EXPECT_LE(Tagged("Explosion"), 2);
}

TEST_F(EnemyTest, AFrozenEnemyShattersWhereItWasHit) {
  const ObjectTemplate* shards = Effect("Shards");
  TestEnemy& e = MakeEnemy([&](TestEnemy& e) { e.dieFrozenFX = shards; });
  e.Freeze(nullptr);
  // Exactly the full 100 health, struck at {2, 3}. The shards must take that point with z at 0.
  e.TakeDamage(100.f, {}, nullptr, Vec2{2, 3}, BulletFeature::Normal);
  auto found = FindGameObjectsWithTag("Shards");
  // Stops the test here if the count is wrong, since found[0] below would otherwise read an empty
  // list.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->position(), (Vec3{2, 3, 0}));
}

TEST_F(EnemyTest, HitBehaviours) {
  // The push {4, 2} has to arrive unchanged, and a knocked-back enemy does not start chasing,
  // unlike the enemies in the first test, which keep the default hitBehavior.
  TestEnemy& knocked = MakeEnemy([](TestEnemy& e) { e.hitBehavior = HITBEHAVIOR::CANKNOCKBACK; });
  knocked.TakeDamage(10, {4, 2}, nullptr, {});
  EXPECT_EQ(knocked.knockBacks, 1);
  EXPECT_EQ(knocked.lastKnockBack, (Vec2{4, 2}));
  EXPECT_FALSE(knocked.isPlayerDetected());

  TestEnemy& calm = MakeEnemy([](TestEnemy& e) { e.hitBehavior = HITBEHAVIOR::NONE; });
  calm.TakeDamage(10, {}, nullptr, {});
  EXPECT_FALSE(calm.isPlayerDetected());
  EXPECT_EQ(calm.knockBacks, 0);

  // With no shieldObj set, the hit has to report the missing shield in the log and carry on.
  TestEnemy& bare = MakeEnemy([](TestEnemy& e) { e.hitBehavior = HITBEHAVIOR::ACTIVE_SHIELD; });
  bare.TakeDamage(10, {}, nullptr, {});
  EXPECT_TRUE(Log::Contains("This character need the Shield collider! Enemy"));

  auto& shield = scene().CreateObject("Shield");
  // Starts switched off, so finding it active afterwards proves that the hit raised it.
  shield.SetActive(false);
  TestEnemy& guarded = MakeEnemy([&](TestEnemy& e) {
    e.hitBehavior = HITBEHAVIOR::ACTIVE_SHIELD;
    e.shieldObj = &shield;
  });
  guarded.TakeDamage(10, {}, nullptr, {});
  EXPECT_TRUE(shield.activeSelf());
}

TEST_F(EnemyTest, StartBehaviours) {
  // The state alone does not tell the cases apart: NONE, PARACHUTE and JUMPUP all end in WALK.
  // JUMPUP shows itself only in the upward velocity, which has to be zero for the other four.
  struct Case {
    STARTBEHAVIOR start;
    ENEMYSTATE state;
  } cases[] = {{STARTBEHAVIOR::NONE, ENEMYSTATE::WALK},
               {STARTBEHAVIOR::EATING, ENEMYSTATE::EATING},
               {STARTBEHAVIOR::BURROWUP, ENEMYSTATE::SPAWNING},
               {STARTBEHAVIOR::PARACHUTE, ENEMYSTATE::WALK},
               {STARTBEHAVIOR::JUMPUP, ENEMYSTATE::WALK}};
  for (const auto& c : cases) {
    TestEnemy& e = MakeEnemy([&](TestEnemy& e) { e.startBehavior = c.start; });
    EXPECT_EQ(e.enemyState, c.state) << int(c.start);
    EXPECT_EQ(e.velocity.y, c.start == STARTBEHAVIOR::JUMPUP ? e.jumpShowUpForce : 0) << int(c.start);
    World::Get().Reset();
  }
}

TEST_F(EnemyTest, BurrowingUpEndsAfterTheSpawnDelay) {
  TestEnemy& e = MakeEnemy([](TestEnemy& e) {
    e.startBehavior = STARTBEHAVIOR::BURROWUP;
    e.spawnDelay = 0.5f;
  });
  // Counting starts after the enemy has been made, so the wait left is expected to be two frames
  // shorter than the 0.5 s delay, with one and a half frames of slack either way.
  EXPECT_NEAR(SecondsUntil([&] { return e.enemyState == ENEMYSTATE::WALK; }), 0.5f - 2 * kFrame,
              1.5f * kFrame);
}

TEST_F(EnemyTest, StartActionsAndFliers) {
  TestEnemy& chaser = MakeEnemy([](TestEnemy& e) { e.startAction = STARTACTION::CHASING; });
  EXPECT_TRUE(chaser.isPlayerDetected());
  TestEnemy& aimer = MakeEnemy([](TestEnemy& e) { e.startAction = STARTACTION::AIMPLAYER; });
  // An aiming enemy stands still but may turn to the player, whereas the plain walker below takes
  // its walkSpeed as moveSpeed.
  EXPECT_EQ(aimer.moveSpeed, 0);
  EXPECT_TRUE(aimer.allowLookAtPlayer());
  TestEnemy& walker = MakeEnemy();
  EXPECT_EQ(walker.moveSpeed, walker.walkSpeed);
  EXPECT_EQ(walker.currentHealth, walker.health);
  TestEnemy& flier = MakeEnemy([](TestEnemy& e) { e.enemyType = ENEMYTYPE::FLY; });
  EXPECT_EQ(flier.gravity, 0);
  EXPECT_FALSE(flier.controller->HandlePhysic);
}

TEST_F(EnemyTest, ASwimmerFindsTheTopOfItsWater) {
  Box({0, 0}, {10, 6}, "Water", true);  // top at y = 3
  TestEnemy& swimmer = MakeEnemy([&](TestEnemy& e) {
    e.enemyType = ENEMYTYPE::INWATER;
    e.waterLayer = Mask("Water");
  });
  // The box is centred on y = 0 and 6 high, so its top is at 3. The limit lies one unit below
  // that, at 2.
  EXPECT_FLOAT_EQ(swimmer.waterLimitUp, 2);
  // Must come before the stray is made, because the stray writes this very message to the log.
  EXPECT_FALSE(Log::Contains("TO A WATER ZONE"));

  TestEnemy& stray = MakeEnemy(
      [&](TestEnemy& e) {
        e.enemyType = ENEMYTYPE::INWATER;
        e.waterLayer = Mask("Water");
      },
      {20, 0});
  // At x = 20 it is well outside the water, which spans x from -5 to 5, so the limit stays 0 and
  // the log names the enemy.
  EXPECT_EQ(stray.waterLimitUp, 0);
  EXPECT_TRUE(Log::Contains("YOU NEED PLACE THIS: Enemy TO A WATER ZONE"));
}

TEST_F(EnemyTest, EatingRefusesStateChangesOutsidePlaying) {
  auto& game = scene().CreateObject("GameManager").AddComponent<GameManager>();
  // Lets the new GameManager start before an enemy depends on its state.
  Frames(1);
  for (GameState state :
       {GameState::Menu, GameState::Playing, GameState::Dead, GameState::Finish, GameState::Waiting}) {
    TestEnemy& e = MakeEnemy([](TestEnemy& e) { e.startBehavior = STARTBEHAVIOR::EATING; });
    ASSERT_EQ(e.enemyState, ENEMYSTATE::EATING);
    // Changed only once the enemy is eating. The next enemy is therefore made under the state left
    // by the round before, which the ASSERT above shows does not disturb its start.
    game.State = state;
    e.SetEnemyState(ENEMYSTATE::WALK);
    EXPECT_EQ(e.enemyState, state == GameState::Playing ? ENEMYSTATE::WALK : ENEMYSTATE::EATING)
        << int(state);
    // Removes just the enemy. Resetting the world, as the other loops do, would take the
    // GameManager with it.
    Destroy(e.gameObject());
  }
}

TEST_F(EnemyTest, GameOverAndRespawn) {
  // Game over sends a plain enemy to IDLE. One whose playerDieBehavior is EATING goes on walking,
  // and one that began by eating keeps eating.
  struct Case {
    PLAYERDIEBEHAVIOR behaviour;
    STARTBEHAVIOR start;
    ENEMYSTATE after;
  } cases[] = {{PLAYERDIEBEHAVIOR::IDLE, STARTBEHAVIOR::NONE, ENEMYSTATE::IDLE},
               {PLAYERDIEBEHAVIOR::EATING, STARTBEHAVIOR::NONE, ENEMYSTATE::WALK},
               {PLAYERDIEBEHAVIOR::IDLE, STARTBEHAVIOR::EATING, ENEMYSTATE::EATING}};
  for (const auto& c : cases) {
    TestEnemy& e = MakeEnemy([&](TestEnemy& e) {
      e.playerDieBehavior = c.behaviour;
      e.startBehavior = c.start;
    });
    e.IGameOver();
    EXPECT_FALSE(e.isPlaying());
    EXPECT_EQ(e.enemyState, c.after);
    World::Get().Reset();
  }

  TestEnemy& living = MakeEnemy([](TestEnemy& e) { e.startAction = STARTACTION::CHASING; });
  TestEnemy& dead = MakeEnemy();
  dead.TakeDamage(100, {}, nullptr, {});
  // Called on the living enemy alone, while the broadcast that follows goes out to listeners, so
  // the two enemies show opposite results of one respawn: the dead one is switched off, the living
  // one walks again and forgets the player.
  living.IGameOver();
  GameManager::Broadcast(&IListener::IOnRespawn);
  EXPECT_FALSE(dead.gameObject().activeSelf());
  EXPECT_TRUE(living.isPlaying());
  EXPECT_EQ(living.enemyState, ENEMYSTATE::WALK);
  EXPECT_FALSE(living.isPlayerDetected());
}

TEST_F(EnemyTest, FacingIsATurnAboutTheVerticalAxis) {
  TestEnemy& e = MakeEnemy();
  // The tilt of 15 about z is there to show that Flip touches only y: 0 becomes 180 and then 0
  // again, with z unchanged.
  e.gameObject().SetLocalEulerAngles({0, 0, 15});
  EXPECT_TRUE(e.isFacingRight());
  e.Flip();
  EXPECT_FALSE(e.isFacingRight());
  EXPECT_EQ(e.gameObject().localEulerAngles(), (Vec3{0, 180, 15}));
  e.Flip();
  EXPECT_EQ(e.gameObject().localEulerAngles(), (Vec3{0, 0, 15}));
}
