// Bumped blocks, treasure boxes, crumbling ledges, springs and bridge planks: what each bump, blow or
// step does, how often, and how long each piece takes to fall and come back.
#include <gtest/gtest.h>

#include <functional>

#include "HazardScene.h"
#include "core/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "world/Block.h"
#include "world/Bridge.h"
#include "world/BrokenTreasure.h"
#include "world/DestroyPlatform.h"
#include "world/EnemySpawnItem.h"
#include "world/Spring.h"

using namespace engine;
using namespace hazard_test;

namespace {

/// Remembers the last blow it took.
class Crushable : public Component, public ICanTakeDamage {
 public:
  // Each blow overwrites the last damage, force and instigator; only the hit count adds up. A test
  // that reads those values should check the count too, or a second blow could hide the first.
  void TakeDamage(int damage, Vec2 force, SceneObject* instigator, Vec3) override {
    ++hits;
    lastDamage = damage;
    lastForce = force;
    lastInstigator = instigator;
  }
  int hits = 0, lastDamage = 0;
  Vec2 lastForce;
  SceneObject* lastInstigator = nullptr;
};

// Adds sound to the hazard scene, so that tests can count what is heard, and a gem template whose
// tag lets drops be counted by a scene search.
class BreakablesTest : public HazardTest {
 protected:
  void SetUp() override {
    HazardTest::SetUp();
    AudioMixer::Init(true);
    scene().CreateObject("Sound").AddComponent<SoundManager>();
    gem = Make({{"name", "Gem"}, {"tag", "Gem"}, {"components", nlohmann::json::array()}}, "Gem");
  }
  void TearDown() override {
    // The mixer is static and outlives the test's scene, so voices are silenced here or a later
    // test could count them.
    AudioMixer::StopAll();
    HazardTest::TearDown();
  }

  // Matches voices by clip name, so two plays of one clip that overlap count as 2.
  static int Playing(const std::string& clip) {
    int n = 0;
    for (const auto& v : AudioMixer::Voices()) n += v.clip == clip ? 1 : 0;
    return n;
  }
  // Runs a physics step before each frame. The half step taken off the limit keeps rounding in the
  // summed time from adding a step: with a dt of 0.02, 0.1 s gives a limit of 0.09 and exactly
  // five steps.
  void PhysicsFor(float seconds) {
    for (float t = 0; t < seconds - dt * 0.5f; t += dt) {
      Physics::Simulate(dt);
      Frame(dt);
    }
  }
  static int Gems() { return int(FindGameObjectsWithTag("Gem").size()); }

  /// A block on the platform layer centred at `at`, with its spawn point a unit above.
  Block& MakeBlock(Block::BlockTyle type, int maxHit, bool withTreasure, Vec2 at = {0, 3}) {
    auto& o = Box(at, {1, 1}, "Untagged", player_test::kPlatform);
    o.AddComponent<SpriteRenderer>().sprite = &look;
    auto& point = scene().CreateObject("SpawnPoint", &o);
    point.SetLocalPosition({0, 1, 0});
    // The fields are filled in before the frame below runs, so the block's first frame already
    // sees the case's type, hit count and treasure.
    auto& b = o.AddComponent<Block>();
    b.blockTyle = type;
    b.maxHit = maxHit;
    if (withTreasure) b.Treasure = {gem};
    b.spawnPoint = &point;
    b.imageBlockStatic = &spent;
    b.soundDestroy = &crash;
    b.soundSpawn = &pop;
    Frame(dt);
    return b;
  }

  static Sprite Named(const char* name) {
    Sprite s;
    s.name = name;
    return s;
  }

  const ObjectTemplate* gem = nullptr;
  // Tests compare sprites by address, not by name, so these must stay members that live as long as
  // the scene using them.
  Sprite look = Named("test:look"), spent = Named("test:spent"), broken = Named("test:broken");
  AudioClip crash{"crash", std::vector<int16_t>(4410, 100), 44100, false};
  AudioClip pop{"pop", std::vector<int16_t>(4410, 100), 44100, false};
};

}  // namespace

INKBLADE_COMPONENT(Crushable)

TEST_F(BreakablesTest, ABlockGivesATreasurePerBumpThenBreaksOrTurnsToStone) {
  struct Case {
    const char* name;
    Block::BlockTyle type;
    int maxHit;
    bool treasure;
    int bumps;
    int gems;
    bool gone;
    bool breakSound;  // heard on the last bump
  };
  // Traced for the rocky block: its 2 hits give 2 gems, and bumps 3 and 4 add none. In the first
  // case the last bump still pays out a gem, so no crash is expected although the block goes.
  const Case cases[] = {
      {"three bumps of treasure, then gone", Block::BlockTyle::Destroyable, 3, true, 3, 3, true, false},
      {"an empty block breaks with a crash", Block::BlockTyle::Destroyable, 1, false, 1, 0, true, true},
      {"a rocky block stays, spent, and ignores more", Block::BlockTyle::Rocky, 2, true, 4, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gems left by the previous case would spoil this one's count; the frame after lets the
    // destruction take effect before the new block is made.
    for (SceneObject* g : FindGameObjectsWithTag("Gem")) Destroy(*g);
    Frame(dt);
    Block& block = MakeBlock(c.type, c.maxHit, c.treasure);
    // Turns false once the block is destroyed, which ends the loop below and keeps the plain
    // reference from being used afterwards.
    ObjectRef object(&block.gameObject());
    int crashes = 0;
    for (int i = 0; i < c.bumps && object; ++i) {
      // Silencing before each bump leaves only that bump's own sounds, so after the loop the crash
      // count is that of the last bump made.
      AudioMixer::StopAll();
      object->GetComponent<Block>()->BoxHit();
      crashes = Playing("crash");
      // Bumps in the same frame count as one, so frames must pass before the next bump or it would
      // be swallowed.
      Frames(2, dt);
    }
    EXPECT_EQ(Gems(), c.gems);
    EXPECT_EQ(!object, c.gone);
    EXPECT_EQ(crashes > 0, c.breakSound);
    if (object) {
      EXPECT_EQ(object->GetComponent<SpriteRenderer>()->sprite, &spent) << "the spent look";
      EXPECT_TRUE(object->GetComponent<BoxCollider2D>()->enabled()) << "still solid";
      // Four bumps on 2 hits stop at 0: the extra ones do not push the count below it.
      EXPECT_EQ(object->GetComponent<Block>()->currentHitLeft, 0);
      Destroy(*object.get());
      Frame(dt);
    }
  }
}

// With no frame between them, three calls take the count from 3 to 2 and give one gem, not three.
TEST_F(BreakablesTest, BumpsInOneFrameCountOnce) {
  Block& block = MakeBlock(Block::BlockTyle::Destroyable, 3, true);
  block.BoxHit();
  block.BoxHit();
  block.BoxHit();  // the three head rays of one frame
  Frame(dt);
  EXPECT_EQ(block.currentHitLeft, 2);
  EXPECT_EQ(Gems(), 1);
  Frame(dt);
  block.BoxHit();
  EXPECT_EQ(block.currentHitLeft, 1) << "the next frame's bump counts again";
}

// The block's top is at 3.5 and the enemy's box starts at 3.75, so the blow has to reach past a
// gap of 0.25. The second enemy, 3 units to the side, shows that it does not spread sideways that
// far.
TEST_F(BreakablesTest, AnEnemyOnABumpedBlockIsCrushedAndThrownUp) {
  Block& block = MakeBlock(Block::BlockTyle::Destroyable, 2, false);
  auto& onTop = Box({0, 4}, {0.5f, 0.5f}, "Untagged", player_test::kEnemies).AddComponent<Crushable>();
  auto& aside = Box({3, 4}, {0.5f, 0.5f}, "Untagged", player_test::kEnemies).AddComponent<Crushable>();
  Frame(dt);
  block.BoxHit();
  // Checked with no frame in between: the blow lands inside the bump call itself.
  EXPECT_EQ(onTop.hits, 1);
  EXPECT_EQ(onTop.lastDamage, 10000);
  EXPECT_FLOAT_EQ(onTop.lastForce.y, 7);
  EXPECT_EQ(onTop.lastInstigator, &block.gameObject()) << "the block is the blow's source: a crushing one";
  EXPECT_EQ(aside.hits, 0);
}

TEST_F(BreakablesTest, ATreasureBoxBreaksOnceWhateverHitsIt) {
  struct Case {
    const char* name;
    BrokenTreasure::BlockTyle type;
    bool gone;
  };
  const Case cases[] = {{"gone", BrokenTreasure::BlockTyle::Destroyable, true},
                        {"left broken in place", BrokenTreasure::BlockTyle::ChangeSprite, false}};
  Floor(-20, 20, 0);
  // Stands 5 units to the side of the box. The bump call is given no player, yet it changes this
  // one's velocity, so a player must be in the scene.
  Player& p = MakePlayer({5, 0.5f});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (SceneObject* g : FindGameObjectsWithTag("Gem")) Destroy(*g);
    Frame(dt);
    auto& o = Box({0, 3}, {0.8f, 0.7f}, "Untagged", player_test::kPlatform);
    o.AddComponent<SpriteRenderer>().sprite = &look;
    // The gem is set on this component and not on the box, which has to get its contents out
    // through it.
    auto& dropper = o.AddComponent<EnemySpawnItem>();
    dropper.useSpawn = false;
    dropper.forceSpawnObj = gem;
    auto& box = o.AddComponent<BrokenTreasure>();
    box.blockTyle = c.type;
    box.changeSprite = &broken;
    box.sound = &crash;
    ObjectRef object(&o);
    Frame(dt);

    AudioMixer::StopAll();
    box.TakeDamage(1, {}, &p.gameObject(), {});
    EXPECT_EQ(Playing("crash"), 1);
    // Set just before the second hit, so that a box which still stopped jumps would show up as 0
    // here. That hit comes through the other entry point, a bump after a blow, and must add
    // neither a gem nor a crash.
    p.velocity = {0, 8, 0};
    if (object) {
      object->GetComponent<BrokenTreasure>()->BoxHit();
      EXPECT_FLOAT_EQ(p.velocity.y, 8) << "a broken box no longer stops a jump";
    }
    Frame(dt);
    EXPECT_EQ(Gems(), 1) << "its contents come out once";
    EXPECT_EQ(Playing("crash"), 1);
    EXPECT_EQ(!object, c.gone);
    if (object) {
      EXPECT_EQ(object->GetComponent<SpriteRenderer>()->sprite, &broken);
      EXPECT_FALSE(object->GetComponent<BoxCollider2D>()->enabled());
    }
  }

  // An unbroken box for contrast, with no sprite, sound or dropper set: its bump takes the upward
  // speed from 8 to 0 and leaves the run at 2.
  auto& o = Box({0, 3}, {0.8f, 0.7f}, "Untagged", player_test::kPlatform);
  auto& fresh = o.AddComponent<BrokenTreasure>();
  Frame(dt);
  p.velocity = {2, 8, 0};
  fresh.BoxHit();
  EXPECT_FLOAT_EQ(p.velocity.y, 0) << "the jump ends at the box";
  EXPECT_FLOAT_EQ(p.velocity.x, 2);
}

// Neither delay is set here, so the times rest on the component's defaults of 2 s and 3 s. Counted
// from the first touch, the checks fall at 1.95 s (solid), 2.05 s (gone), 4.85 s (still gone) and
// 5.05 s (back).
TEST_F(BreakablesTest, ACrumblingLedgeFallsOnceAndIsBackAfterBothDelays) {
  auto& o = Box({0, 3}, {3, 0.5f}, "Untagged", player_test::kPlatform);
  auto& sprite = o.AddComponent<SpriteRenderer>();
  sprite.sprite = &look;
  auto& ledge = o.AddComponent<DestroyPlatform>();
  ledge.crackedImage = &broken;
  Frame(dt);
  // The ledge switches its collider and sprite off and on and its object stays, so these
  // references hold through the whole cycle.
  auto& collider = *o.GetComponent<BoxCollider2D>();

  ledge.StandOnEvent(nullptr);
  EXPECT_EQ(sprite.sprite, &broken) << "cracked at once";
  RunFor(1);
  // If this touch restarted the delay, the ledge would go at 3 s and the check at 2.05 s would
  // fail.
  ledge.StandOnEvent(nullptr);  // still standing on it: the crack keeps its first time
  RunFor(0.95f);
  EXPECT_TRUE(collider.enabled());
  RunFor(0.1f);
  EXPECT_FALSE(collider.enabled()) << "gone 2 s after the first touch";
  EXPECT_FALSE(sprite.enabled());
  // A touch while the ledge is gone must not delay its return either.
  ledge.StandOnEvent(nullptr);
  RunFor(2.8f);
  EXPECT_FALSE(collider.enabled());
  RunFor(0.2f);
  EXPECT_TRUE(collider.enabled()) << "back 2 + 3 s after the first touch";
  EXPECT_TRUE(sprite.enabled());
  EXPECT_EQ(sprite.sprite, &look) << "whole again";
  EXPECT_FALSE(ledge.isWorking);
  ledge.StandOnEvent(nullptr);
  EXPECT_TRUE(ledge.isWorking) << "and cracks again";
}

TEST_F(BreakablesTest, ASpringThrowsTheLandingPlayerUpKeepingItsRun) {
  auto& pad = Box({0, 0.25f}, {2, 0.5f});
  auto& spring = pad.AddComponent<Spring>();
  spring.pushUp = 15;
  Floor(-20, 20, 0);
  Player& p = MakePlayer({0, 3});
  float highest = 0;
  bool landed = false;
  for (float t = 0; t < 2; t += dt) {
    Frame(dt);
    // A falling player has a negative vertical speed, so passing 10 upwards means the spring's
    // push of 15 was given. The flag then stays set, and only heights reached after the throw are
    // recorded.
    landed = landed || p.velocity.y > 10;
    if (landed) highest = std::max(highest, p.gameObject().position().y);
  }
  EXPECT_TRUE(landed) << "landing on it threw the player up";
  EXPECT_GT(highest, 3) << "higher than it fell from";

  auto& crate = scene().CreateObject("Crate");
  // From here the event is called directly with a known velocity, and no frame runs before the
  // checks, so gravity cannot blur the exact values.
  p.velocity = {3, 0, 0};
  spring.StandOnEvent(&crate);
  EXPECT_FLOAT_EQ(p.velocity.y, 0) << "a crate on a spring throws no player";
  spring.StandOnEvent(&p.gameObject());
  EXPECT_FLOAT_EQ(p.velocity.x, 3);
  EXPECT_FLOAT_EQ(p.velocity.y, 15);
  EXPECT_EQ(p.numberOfJumpLeft, p.numberOfJumpMax) << "its jumps given back";
}

TEST_F(BreakablesTest, PiecesThatCannotWorkAreReportedByField) {
  struct Case {
    const char* name;
    // Adds the piece to a bare object and returns it through the shared interface, so one loop can
    // question every kind of piece.
    std::function<ICheckedData&(SceneObject&)> make;
    std::string problem;  // empty: nothing to report
  };
  const Case cases[] = {
      {"a spring with no push", [](SceneObject& o) -> ICheckedData& { return o.AddComponent<Spring>(); },
       "Spring.pushUp: a spring needs an upward push above 0, found 0.000000"},
      {"a spring that pushes",
       [](SceneObject& o) -> ICheckedData& {
         auto& s = o.AddComponent<Spring>();
         s.pushUp = 10;
         return s;
       },
       ""},
      {"a block with treasure and nowhere to put it",
       [this](SceneObject& o) -> ICheckedData& {
         auto& b = o.AddComponent<Block>();
         b.Treasure = {gem};
         return b;
       },
       "Block.spawnPoint: a block with treasure needs a spawn point, the place over it where treasure "
       "appears"},
      {"an empty block needs no spawn point",
       [](SceneObject& o) -> ICheckedData& { return o.AddComponent<Block>(); }, ""},
      {"a plank with no body", [](SceneObject& o) -> ICheckedData& { return o.AddComponent<Bridge>(); },
       "Bridge: needs a Rigidbody2D on its object to fall"},
      {"a plank with no box",
       [](SceneObject& o) -> ICheckedData& {
         // The plank in the case above lacks both parts but is reported for its body alone, so the
         // body is looked for first. It is added here to bring out the message about the box.
         o.AddComponent<Rigidbody2D>();
         return o.AddComponent<Bridge>();
       },
       "Bridge: needs a BoxCollider2D on its object to be stood on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& o = scene().CreateObject("Piece");
    // The whole text is compared, so rewording a message in a component means changing it here as
    // well.
    EXPECT_EQ(c.make(o).DataProblem(), c.problem);
    Destroy(o);
    Frame(dt);
  }
}

TEST_F(BreakablesTest, ABridgePlankShakesDropsAndHangsAgain) {
  struct Case {
    const char* name;
    Bridge::RespawnType type;
    bool backByTime;
  };
  const Case cases[] = {{"after its time", Bridge::RespawnType::AfterTime, true},
                        {"at the player's continue", Bridge::RespawnType::PlayerDead, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& o = Box({0, 5}, {1, 0.4f}, "Untagged", player_test::kPlatform);
    o.AddComponent<Rigidbody2D>();
    // The body's type is not set by the test; the plank itself has to make it kinematic by the end
    // of its first frame.
    auto& bridge = o.AddComponent<Bridge>();
    bridge.respawnType = c.type;
    bridge.delayFalling = 0.5f;
    bridge.delayRespawn = 1;
    Frame(dt);
    auto& body = *o.GetComponent<Rigidbody2D>();
    EXPECT_TRUE(body.isKinematic()) << "it hangs";

    bridge.StandOnEvent(nullptr);
    // Times since the step: 0.45 s is inside the 0.5 s shake, 0.95 s is well into the fall, and
    // 1.65 s is past the return due at 0.5 + 1 s.
    PhysicsFor(0.45f);
    EXPECT_FLOAT_EQ(o.position().y, 5) << "it shakes in place first";
    PhysicsFor(0.5f);
    EXPECT_LT(o.position().y, 4.9f) << "then drops";
    EXPECT_FALSE(o.GetComponent<BoxCollider2D>()->enabled());
    PhysicsFor(0.7f);
    // An exact comparison works because the plank is put back at its starting height, while one
    // still falling is far below it.
    EXPECT_EQ(o.position().y == 5, c.backByTime);
    // Without a timed return the plank stays down until the respawn call; after it both cases must
    // end in the same hanging state.
    if (!c.backByTime) bridge.IOnRespawn();
    EXPECT_FLOAT_EQ(o.position().y, 5);
    EXPECT_TRUE(o.GetComponent<BoxCollider2D>()->enabled());
    EXPECT_TRUE(body.isKinematic());
    EXPECT_FALSE(bridge.isWorking);
    Destroy(o);
    Frame(dt);
  }
}
