// Gates, pressure switches and teleports in small scenes: what a key does to a gate, when a switch lets go,
// and that a teleport sets the player down at the other end and not back again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HazardScene.h"
#include "core/GameMenus.h"
#include "engine/object/Instance.h"
#include "engine/physics/Collider2D.h"
#include "world/DarkRoomTrigger.h"
#include "world/FollowObject.h"
#include "world/HidingGroundZone.h"
#include "world/PressureSwitchEvent.h"
#include "world/RotateObjController.h"
#include "world/SetActiveObjInRange.h"
#include "world/SmartRotationObject.h"
#include "world/Teleport.h"
#include "world/TeleportPoint.h"
#include "world/TheGate.h"

using namespace engine;

namespace {

/// Keeps the floating texts the world shows.
class TextLog : public Component, public IFloatingText {
 public:
  // Only the words are kept; place and colour are dropped, so a test can compare the whole list in
  // the order shown.
  void ShowText(const std::string& text, Vec2, Color) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

/// Counts the switch's messages.
class SwitchReceiver : public Component {
 public:
  int ons = 0, offs = 0;
  void On() { ++ons; }
  void Off() { ++offs; }
  static void Declare(TypeBuilder<SwitchReceiver>& t) {
    t.Op("On", &SwitchReceiver::On);
    t.Op("Off", &SwitchReceiver::Off);
  }
};

// Base for the scenes below: it adds a text log, a gate builder and a step that runs physics
// before the frame. What the helpers return by reference lives in the current scene, so a test
// that rebuilds the scene must fetch it all again.
class SwitchesTest : public hazard_test::HazardTest {
 protected:
  // The base set-up comes first because scene() is used right after it. Calling this again points
  // both the current IFloatingText and `texts` at the new scene's log, which the tests that
  // rebuild their scene in a loop rely on.
  void SetUp() override {
    HazardTest::SetUp();
    auto& log = scene().CreateObject("Texts").AddComponent<TextLog>();
    Current<IFloatingText>::Set(log);
    texts = &log.texts;
  }

  /// A gate standing on the floor at x = 5 with its 1 x 3 gate part, checking 1 unit round its foot.
  TheGate& Gate(bool locked) {
    // The door part starts at the root's own height, 0, so its world y reads directly as how far
    // it has risen. With moveY 3 and speed 2 the rise takes 1.5 s.
    auto& root = scene().CreateObject("Gate");
    root.SetPosition({5, 0, 0});
    auto& part = scene().CreateObject("Door", &root);
    part.SetLocalPosition({0, 0, 0});
    auto& light = scene().CreateObject("Lamp", &root).AddComponent<SpriteRenderer>();
    auto& gate = root.AddComponent<TheGate>();
    gate.gate = &part;
    gate.statusDoorSr = &light;
    gate.checkingRadius = 1;
    gate.isLocked = locked;
    gate.moveY = 3;
    gate.speed = 2;
    gate.lockMessage.message = "LOCKED";
    gate.unlockMessage.message = "UNLOCKED";
    return gate;
  }

  /// One physics step with its contacts, then one frame.
  void Step() {
    Physics::Simulate(dt);
    Frame(dt);
  }
  void StepFor(float seconds) {
    // Stopping half a step early keeps float rounding from adding or losing a step. With dt 0.1
    // and 0.3 s asked, t runs at 0, 0.1 and 0.2, and a sum near 0.3 is well past the limit of
    // 0.25: three steps.
    for (float t = 0; t < seconds - dt * 0.5f; t += dt) Step();
  }

  // Points into the log component of the current scene; null until SetUp has run.
  std::vector<std::string>* texts = nullptr;
};

TEST_F(SwitchesTest, AGateOpensByItsLockAndTheKey) {
  // `texts` is the complete list expected at the end of the run, so a repeated or extra message
  // fails the case as well as a missing one.
  struct Case {
    const char* name;
    bool locked, hasKey;
    bool opens;
    std::vector<std::string> texts;
    bool keyAfter;
  };
  const Case cases[] = {
      {"an unlocked gate opens with no word", false, false, true, {}, false},
      {"an unlocked gate leaves the key alone", false, true, true, {}, true},
      {"a locked gate uses the key up", true, true, true, {"UNLOCKED"}, false},
      {"a locked gate without the key says so once a visit", true, false, false, {"LOCKED"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first pass throws away the scene the framework has just set up. The last pass leaves its
    // scene standing for the framework's own TearDown, so the two calls stay paired.
    TearDown();  // each case in a scene of its own
    SetUp();
    Floor(-5, 20, 0);
    auto& gm = StartRun();
    gm.Player = &MakePlayer({4, 0.5f});
    gm.SetIsHasKey(c.hasKey);
    TheGate& gate = Gate(c.locked);
    // Wait and rise need 1 + 1.5 = 2.5 s, which leaves a second to spare. The same second shows
    // that a locked gate stays silent after its one message.
    RunFor(3.5f);  // a second of wait, then 3 units at 2 a second
    EXPECT_EQ(*texts, c.texts);
    EXPECT_EQ(gm.isHasKey(), c.keyAfter);
    EXPECT_EQ(gate.isOpen, c.opens);
    EXPECT_NEAR(gate.gate->position().y, c.opens ? 3 : 0, 1e-3f);
    // The lock flag survives only in the last case: a gate opened by the key ends unlocked, and
    // one that was never locked stays so.
    EXPECT_EQ(gate.isLocked, c.locked && !c.opens);
  }
}

TEST_F(SwitchesTest, ALockedGateSpeaksAgainOnlyAfterThePlayerLeftAndCameBack) {
  Floor(-5, 20, 0);
  auto& gm = StartRun();
  Player& p = MakePlayer({4, 0.5f});
  gm.Player = &p;
  TheGate& gate = Gate(true);
  // Empty sprites are enough, since the test compares their addresses to tell which one the lamp
  // shows.
  Sprite locked, open;
  gate.lockedSprite = &locked;
  gate.openImage = &open;
  RunFor(1);
  EXPECT_EQ(gate.statusDoorSr->sprite, &locked);
  RunFor(1);
  EXPECT_EQ(texts->size(), 1u) << "one word for a visit, however long";

  // At x = -3 the player is 8 units from the gate, far outside its radius of 1. The half second on
  // each side gives the gate's repeated check time to notice both the leaving and the return.
  p.gameObject().SetPosition({-3, 0.5f, 0});
  RunFor(0.5f);
  p.gameObject().SetPosition({4, 0.5f, 0});
  RunFor(0.5f);
  EXPECT_EQ(texts->size(), 2u) << "a new visit";

  // No frame runs between getting the key and moving away, so the gate first meets the key on the
  // next visit.
  gm.SetIsHasKey(true);
  p.gameObject().SetPosition({-3, 0.5f, 0});
  RunFor(0.5f);
  p.gameObject().SetPosition({4, 0.5f, 0});
  RunFor(0.3f);
  EXPECT_EQ(gate.statusDoorSr->sprite, &open);
  EXPECT_FALSE(gm.isHasKey());
  // This makes 1.0 s since the return. The wait began up to 0.1 s after it, so it may end as late
  // as 1.1 s, and the 1.5 s rise by 2.6 s; the 1.8 s below brings the total to 2.8 s.
  RunFor(0.7f);  // the check saw the player within 0.1 s of its return
  EXPECT_NEAR(gate.gate->position().y, 0, 1e-4f) << "it waits a second after the key turns";
  RunFor(1.8f);
  EXPECT_NEAR(gate.gate->position().y, 3, 1e-3f);
}

class PressureSwitchTest : public SwitchesTest {
 protected:
  // One block is both `target` and `targetObject`, so a single object shows the messages received
  // and the slide made. Its height goes from 0 at rest to -3 when pressed.
  PressureSwitchEvent& Switch() {
    auto& block = scene().CreateObject("Block");
    block.SetPosition({10, 0, 0});
    receiver = &block.AddComponent<SwitchReceiver>();
    auto& plate = scene().CreateObject("Plate").AddComponent<PressureSwitchEvent>();
    plate.moveTarget = true;
    plate.target = &block;
    plate.targetObject = &block;
    plate.localDisactive = {0, 0};
    plate.localActive = {0, -3};
    return plate;
  }
  // Needs Switch() to have run, as `receiver` is null before it. The block has no parent, so its
  // world height equals its local one.
  float BlockY() const { return receiver->gameObject().position().y; }
  SwitchReceiver* receiver = nullptr;
};

TEST_F(PressureSwitchTest, ALooseObjectKeepsItPressedForGood) {
  Floor(-5, 20, 0);
  StartRun().Player = &MakePlayer({0, 0.5f});
  auto& plate = Switch();
  Frame(dt);
  auto& crate = scene().CreateObject("Crate");
  // The press is delivered by direct call, with no collider on plate or crate. Thirty calls in a
  // row must still count as a single On.
  for (int i = 0; i < 30; ++i) {  // it rests there, pressing every frame
    plate.StandOnEvent(&crate);
    Frame(dt);
  }
  EXPECT_EQ(receiver->ons, 1) << "a press that lasts is one press";
  // Taking the crate out of play ends the calls, yet the plate must hold its state and the block
  // must finish its slide.
  crate.SetActive(false);
  RunFor(1);
  EXPECT_TRUE(plate.state);
  EXPECT_EQ(receiver->offs, 0);
  EXPECT_NEAR(BlockY(), -3, 1e-4f) << "slid all the way at 1 a second";
}

TEST_F(PressureSwitchTest, ThePlayersPressLastsWhileOnAnyGroundAndEndsTheFrameItLeavesTheGround) {
  Floor(-5, 20, 0);
  auto& gm = StartRun();
  Player& p = MakePlayer({0, 0.5f});
  gm.Player = &p;
  auto& plate = Switch();
  Frame(dt);
  // One call is enough here: nothing repeats it while the player walks, so the press is held by
  // the player being on the ground and not by further contact with the plate.
  plate.StandOnEvent(&p.gameObject());
  p.MoveRight();  // walks off the plate onto other ground
  RunFor(0.5f);
  EXPECT_TRUE(plate.state);
  EXPECT_EQ(receiver->offs, 0);
  EXPECT_NEAR(BlockY(), -1.5f, 0.05f) << "halfway after half a second";

  p.Jump();
  // The extra frame after the player leaves the ground lets the plate see it and send Off,
  // whatever the order of updates in the frame before.
  RunUntil([&] { return !p.isGrounded(); }, 1);
  Frame(dt);
  EXPECT_FALSE(plate.state) << "let go the first frame off the ground";
  EXPECT_EQ(receiver->offs, 1);
  const float from = BlockY();
  RunFor(0.1f);
  // Speeds count whole travels: pressing covers the 3 units in one second, letting go covers them
  // three times a second. In 0.1 s that is 3 * 3 * 0.1 = 0.9 units, and the way back takes at most
  // a third of a second, well within the half second below.
  EXPECT_NEAR(BlockY(), from + 3 * 3 * 0.1f, 0.1f) << "slides back three times as fast: 3 units at 3 a second";
  RunFor(0.5f);
  EXPECT_NEAR(BlockY(), 0, 1e-4f);
}

TEST_F(SwitchesTest, ATeleportSetsThePlayerDownAtTheOtherEndAndNotBackAgain) {
  Floor(-5, 30, 0);
  auto& gm = StartRun();
  Player& p = MakePlayer({-3, 0.5f});
  gm.Player = &p;
  auto& pair = scene().CreateObject("Pair").AddComponent<Teleport>();
  std::vector<SceneObject*> ends;
  // The ends stand 18 units apart with boxes 0.6 wide, so the player can touch only one of them at
  // a time and its x tells which end it is at.
  for (float x : {2.f, 20.f}) {
    auto& end = scene().CreateObject("End", &pair.gameObject());
    end.SetPosition({x, 0, 0});
    auto& box = end.AddComponent<BoxCollider2D>();
    box.SetSize({0.6f, 1.6f});
    box.SetIsTrigger(true);
    end.AddComponent<TeleportPoint>();
    ends.push_back(&end);
  }
  pair.position1 = ends[0];
  pair.position2 = ends[1];
  pair.teleportTimer = 1.2f;
  // One step with the player still outside both boxes lets the pair link itself to its end points
  // before anything enters.
  Step();
  ASSERT_EQ(ends[1]->GetComponent<TeleportPoint>()->Teleport.get(), &pair) << "the pair claims its ends";

  p.gameObject().SetPosition({2, 0.5f, 0});  // into the first end
  StepFor(0.6f);
  EXPECT_NEAR(p.gameObject().position().x, 20, 1e-3f);
  // Three seconds is more than twice the teleportTimer of 1.2, so a trip back that was merely
  // delayed by the timer would show up here.
  StepFor(3);
  EXPECT_NEAR(p.gameObject().position().x, 20, 1e-3f) << "arriving in the far end sends nobody back";
  EXPECT_TRUE(p.isPlaying());
}

TEST_F(SwitchesTest, AnObjectThroughATeleportIsNotSentBackByItsArrival) {
  auto& pair = scene().CreateObject("Pair").AddComponent<Teleport>();
  auto& a = scene().CreateObject("A");
  a.SetPosition({1, 0, 0});
  auto& b = scene().CreateObject("B");
  b.SetPosition({9, 2, 0});
  pair.position1 = &a;
  pair.position2 = &b;
  auto& stone = scene().CreateObject("Stone");
  // The first argument names the end being entered. No frame runs between these calls, so what is
  // ignored is the one call that follows a trip, not a span of time: 1 to 9, ignored, then 9 back
  // to 1.
  pair.TeleportObj(a.position(), stone);
  EXPECT_EQ(stone.position().x, 9);
  pair.TeleportObj(b.position(), stone);  // its arrival at the far end
  EXPECT_EQ(stone.position().x, 9);
  pair.TeleportObj(b.position(), stone);  // a new trip back
  EXPECT_EQ(stone.position().x, 1);
}

TEST_F(SwitchesTest, AStepRotatorTurnsOneStepAHitAndIgnoresHitsWhileTurning) {
  auto& cross = scene().CreateObject("Cross");
  // Starting at 350 makes the first step cross a full turn: 350 + 45 = 395, read back unwrapped.
  // The next step starts from 395 - 360 = 35 and ends at 80, not at 440.
  cross.SetLocalEulerAngles({0, 0, 350});
  auto& rotator = scene().CreateObject("Pin").AddComponent<RotateObjController>();
  rotator.target = &cross;
  rotator.angleStep = 45;
  rotator.speedRotate = 10;  // a step in 0.1 s
  rotator.TakeDamage(10, {}, nullptr, {});
  Frames(3, dt);
  rotator.TakeDamage(10, {}, nullptr, {});  // within the 0.1 s
  RunFor(0.3f);
  EXPECT_NEAR(cross.localEulerAngles().z, 395, 1e-3f) << "one step on from where it stood";
  EXPECT_FALSE(rotator.isRotating);
  rotator.TakeDamage(10, {}, nullptr, {});
  RunFor(0.3f);
  EXPECT_NEAR(cross.localEulerAngles().z, 35 + 45, 1e-3f) << "a new step starts from the angle within a turn";
}

TEST_F(SwitchesTest, ASwingingObjectSwingsAwayFromItsFirstStrikerAndLaterHitsChangeNothing) {
  auto& striker = scene().CreateObject("Striker");
  striker.SetPosition({-2, 0, 0});
  auto& o = scene().CreateObject("Cross");
  auto& swing = o.AddComponent<SmartRotationObject>();
  swing.startAction = SmartRotationObject::StartRotate::HitToRotate;
  swing.angle = 30;
  // From rest to +30 is half a swing, 0.5 s; from +30 to -30 is a full one, 1 s. Counted from the
  // hit, the checks fall at 0.5 s (+30), 1.5 s (-30) and 2.5 s (+30).
  swing.speed = 60;  // a full swing of 60 degrees a second
  Frame(dt);
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(o.localEulerAngles().z, 0) << "it hangs still until hit";
  swing.TakeDamage(10, {}, &striker, {});
  RunFor(0.25f);
  EXPECT_GT(o.localEulerAngles().z, 5) << "struck from the left, it swings toward +angle";
  RunFor(0.25f);
  EXPECT_NEAR(o.localEulerAngles().z, 30, 3) << "at the end of its first half swing";
  // The striker changes sides before the second hit, so a swing that restarted or took its
  // direction anew would miss the -30 expected a second later.
  striker.SetPosition({5, 0, 0});
  swing.TakeDamage(10, {}, &striker, {});  // from the right, mid-swing
  RunFor(1);
  EXPECT_NEAR(o.localEulerAngles().z, -30, 3) << "the swing went on as it was: over to -angle";
  RunFor(1);
  EXPECT_NEAR(o.localEulerAngles().z, 30, 3);
}

TEST_F(SwitchesTest, HidingCoverShowsTheFirstBlowAndGoesWithTheLast) {
  auto& o = scene().CreateObject("Cover");
  auto& look = o.AddComponent<SpriteRenderer>();
  Sprite whole, split;
  look.sprite = &whole;
  auto& cover = o.AddComponent<HidingGroundZone>();
  cover.spriteHit = &split;
  Frame(dt);
  // Two equal blows take the cover through both stages: the first swaps the sprite and leaves the
  // object active, the second switches the object off.
  cover.TakeDamage(10, {}, nullptr, {});
  EXPECT_EQ(look.sprite, &split);
  EXPECT_TRUE(o.activeSelf());
  cover.TakeDamage(10, {}, nullptr, {});
  EXPECT_FALSE(o.activeSelf());
}

TEST_F(SwitchesTest, ADarkRoomFadesWhileThePlayerIsInsideAndBackWhenItLeaves) {
  struct Case {
    // `outside` and `inside` are the shade's alpha with the player out of the room and in it; the
    // two types run the same fade in opposite directions.
    DarkRoomTrigger::Type type;
    float outside, inside;
  };
  for (const Case c : {Case{DarkRoomTrigger::Type::ToTransparent, 1, 0}, Case{DarkRoomTrigger::Type::ToFill, 0, 1}}) {
    SCOPED_TRACE(c.outside);
    TearDown();  // each case in a scene of its own
    SetUp();
    Floor(-5, 30, 0);
    Player& p = MakePlayer({-3, 0.5f});
    auto& room = scene().CreateObject("Room");
    room.SetPosition({10, 0, 0});
    auto& box = room.AddComponent<BoxCollider2D>();
    // Centred on x = 10, the box covers x from 7 to 13: the player is inside at 10 and outside at
    // -3.
    box.SetSize({6, 4});
    box.SetIsTrigger(true);
    auto& shade = room.AddComponent<SpriteRenderer>();
    room.AddComponent<DarkRoomTrigger>().type = c.type;
    Step();
    EXPECT_FLOAT_EQ(shade.color.a, c.outside);
    p.gameObject().SetPosition({10, 0.5f, 0});
    // A full fade takes half a second, so both cases pass 0.5 at this point. The 0.5 s after it
    // and the 0.6 s for the way back each leave time to reach the exact end value.
    StepFor(0.25f);
    EXPECT_NEAR(shade.color.a, (c.outside + c.inside) / 2, 0.05f) << "half way in a quarter second";
    StepFor(0.5f);
    EXPECT_FLOAT_EQ(shade.color.a, c.inside);
    p.gameObject().SetPosition({-3, 0.5f, 0});
    StepFor(0.6f);
    EXPECT_FLOAT_EQ(shade.color.a, c.outside);
  }
}

TEST_F(SwitchesTest, FarObjectsAreSwitchedOffInPlayAndKeepTheirStateAfterGameOver) {
  Floor(-5, 60, 0);
  auto& gm = StartRun();
  Player& p = MakePlayer({0, 0.5f});
  gm.Player = &p;
  auto& group = scene().CreateObject("Group");
  auto& near = scene().CreateObject("Near", &group);
  near.SetPosition({5, 0, 0});
  auto& far = scene().CreateObject("Far", &group);
  far.SetPosition({40, 0, 0});
  auto& inRange = group.AddComponent<SetActiveObjInRange>();
  inRange.distanceActiveContainer = 20;
  Frame(dt);
  ASSERT_EQ(inRange.listGameObjects.size(), 2u) << "its own descendants, when no list is given";
  inRange.IPlay();
  RunFor(0.1f);
  EXPECT_TRUE(near.activeSelf());
  EXPECT_FALSE(far.activeSelf());
  // From x = 35 the near object is 30 away and the far one 5, so with a range of 20 both must
  // change over.
  p.gameObject().SetPosition({35, 0.5f, 0});
  RunFor(0.35f);
  EXPECT_FALSE(near.activeSelf()) << "checked again within 0.3 s";
  EXPECT_TRUE(far.activeSelf());
  inRange.IGameOver();
  // Back at 0 the distances are 5 and 40 again, so a check still running would swap both objects.
  // One second covers several 0.3 s intervals.
  p.gameObject().SetPosition({0, 0.5f, 0});
  RunFor(1);
  EXPECT_FALSE(near.activeSelf());
  EXPECT_TRUE(far.activeSelf());
}

TEST_F(SwitchesTest, AFollowerKeepsToItsTargetOnTheAxesItFollows) {
  struct Case {
    bool followX, followY;
    // Target (10, 3) plus offset (1, 1) gives 11 and 4 on the followed axes; the others keep the
    // follower's own 7 and -1. Depth stays 2 although the target's is 9.
    Vec3 expected;
  };
  for (const Case c : {Case{true, true, {11, 4, 2}}, Case{true, false, {11, -1, 2}}, Case{false, true, {7, 4, 2}},
                       Case{false, false, {7, -1, 2}}}) {
    SCOPED_TRACE(std::to_string(c.followX) + std::to_string(c.followY));
    // The cases share one scene, so earlier pairs stay in it; each follower is tied to its own
    // target through Init, not by the repeated name.
    auto& target = scene().CreateObject("Target");
    target.SetPosition({10, 3, 9});
    auto& o = scene().CreateObject("Follower");
    o.SetPosition({7, -1, 2});
    auto& follower = o.AddComponent<FollowObject>();
    follower.Init(&target);
    follower.offset = {1, 1};
    follower.followX = c.followX;
    follower.followY = c.followY;
    Frames(2, dt);
    EXPECT_EQ(o.position(), c.expected) << "its depth stays";
  }
}

}  // namespace

// Stands outside the unnamed namespace, whose names remain visible to the rest of this source
// file.
INKBLADE_COMPONENT(SwitchReceiver)
