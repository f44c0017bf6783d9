/*
 * Feeds simulated key events and named operations to the ControllerInput router and checks what
 * comes out on the player, the on-screen control groups, the talk zones and the menus. The tests
 * share the fixture's router, player and manager, and the manager's State decides whether moves,
 * jumps and drops count. Frame delivers keys and then steps the world, whereas Keys delivers them
 * without a step, which lets a test look at a value before the next frame's repeat or the physics
 * changes it. The last test builds its own scene without a player, to show that the router copes
 * alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Layers.h"
#include "engine/base/Log.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiGroup.h"
#include "input/InputTestSupport.h"

namespace {

using engine::Vec2;
using input_test::RouterTest;
using testing_support::StepWorld;

// Compares exactly, without a tolerance, because the move input is only expected to hold the whole
// values -1, 0 and 1.
void ExpectInput(const Player& player, Vec2 expected) {
  EXPECT_EQ(player.input.x, expected.x);
  EXPECT_EQ(player.input.y, expected.y);
}

// ---- moving ----

struct CrossedMoveCase {
  SDL_Scancode first, second;
  // 1 when the second key is D and -1 when it is A; the first key's direction is its negation.
  float secondDirection;
};

// For A then D the input goes -1, then 1 as soon as D is pressed, and stays 1 when A is released.
// A release may only clear the move if its own direction is the current one, otherwise letting go
// of A would stop the run to the right.
TEST_F(RouterTest, PressingTheOtherWayWhileHoldingAndReleasingTheFirstKeepsRunningTheOtherWay) {
  const CrossedMoveCase cases[] = {{SDL_SCANCODE_A, SDL_SCANCODE_D, 1}, {SDL_SCANCODE_D, SDL_SCANCODE_A, -1}};
  for (const CrossedMoveCase& c : cases) {
    SCOPED_TRACE(c.secondDirection > 0 ? "A then D" : "D then A");
    Frame({{c.first, true}});
    ExpectInput(*player, {-c.secondDirection, 0});
    Frame({{c.second, true}});
    ExpectInput(*player, {c.secondDirection, 0});
    Frame({{c.first, false}});
    // One more frame without events, so that a move wrongly dropped by the release would show in
    // the repeat.
    Frame();
    ExpectInput(*player, {c.secondDirection, 0});
    EXPECT_EQ(router->isMovingRight, c.secondDirection > 0);
    EXPECT_EQ(router->isMovingLeft, c.secondDirection < 0);

    // Releasing the second key must clear both flags, which also gives the next case a standing
    // start.
    Frame({{c.second, false}});
    ExpectInput(*player, {0, 0});
    EXPECT_FALSE(router->isMovingLeft || router->isMovingRight);
  }
}

// StopMove on the player clears the player's input but not the router's own moving flag, so the
// next frame sends the -1 again.
TEST_F(RouterTest, AHeldMoveIsRepeatedEveryFrame) {
  Frame({{SDL_SCANCODE_A, true}});
  for (int i = 0; i < 3; ++i) {
    player->StopMove();  // as a trigger of the level might
    Frame();
    ExpectInput(*player, {-1, 0});
  }
}

TEST_F(RouterTest, ADownPressLastsUntilTheNextMoveOrStop) {
  // Standing still, nothing releases it.
  Frame({{SDL_SCANCODE_S, true}});
  Frame({{SDL_SCANCODE_S, false}});
  // Empty frames show that the router repeats only left and right; it neither repeats nor clears
  // the down input.
  for (int i = 0; i < 3; ++i) Frame();
  ExpectInput(*player, {0, -1});

  // With a move held, the next frame's repeat restores the move.
  Frame({{SDL_SCANCODE_D, true}});
  ExpectInput(*player, {1, 0});
  // Sent without a step so that the down input can be seen: it is (0, -1) right after the key and
  // (1, 0) again once the step repeats the held D.
  input_test::Keys({{SDL_SCANCODE_S, true}});
  ExpectInput(*player, {0, -1});
  StepWorld();
  ExpectInput(*player, {1, 0});
}

// Despite its name, pressUpButton is raised by the down press, and by a direct call to FallDown as
// well. Only the press counts: S pressed and released gives 1, and the call to FallDown makes it
// 2.
TEST_F(RouterTest, ADownPressTellsTheTalkZonesOnlyWhilePlaying) {
  int told = 0;
  ControllerInput::pressUpButton.AddListener([&told] { ++told; });
  Frame({{SDL_SCANCODE_S, true}});
  Frame({{SDL_SCANCODE_S, false}});
  EXPECT_EQ(told, 1);
  router->FallDown();
  EXPECT_EQ(told, 2);

  manager->State = GameState::Waiting;
  // The earlier down presses left (0, -1) on the player and nothing else would release it, so it
  // is cleared here; the last check could not otherwise tell a refused press from an old one.
  player->StopMove();
  Frame({{SDL_SCANCODE_S, true}});
  EXPECT_EQ(told, 2);
  ExpectInput(*player, {0, 0});
}

struct StopCase {
  SDL_Scancode held;
  // The argument given to StopMove: 1 means right and -1 means left. The 0 and 2 in the table
  // match neither direction and must leave the move running.
  int direction;
  bool stops;
};

// StopMove carries a direction so that a late stop for one side cannot end a move to the other:
// holding D, StopMove(1) stops, while StopMove(-1) leaves the input at 1.
TEST_F(RouterTest, StopMoveStopsOnlyTheHeldDirection) {
  const StopCase cases[] = {
      {SDL_SCANCODE_D, 1, true},  {SDL_SCANCODE_D, -1, false}, {SDL_SCANCODE_A, -1, true},
      {SDL_SCANCODE_A, 1, false}, {SDL_SCANCODE_A, 0, false},  {SDL_SCANCODE_D, 2, false},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.direction) +
                 (c.held == SDL_SCANCODE_D ? " while holding D" : " while holding A"));
    Frame({{c.held, true}});
    ASSERT_TRUE(router->CallOperation("StopMove", c.direction));
    // If the router's flag were still set, this frame's repeat would bring the move back, so the
    // check covers the flag as well as the player's input.
    Frame();
    // The x input expected when the stop is ignored.
    const float held = c.held == SDL_SCANCODE_D ? 1.0f : -1.0f;
    ExpectInput(*player, {c.stops ? 0 : held, 0});
    EXPECT_EQ(router->isMovingLeft || router->isMovingRight, !c.stops);
    // Lets go of the key so that the next case begins with a fresh press and no move held.
    Frame({{c.held, false}});
  }
}

// ---- jumping and the shield ----

TEST_F(RouterTest, ReleasingJumpEarlyCutsTheRise) {
  // The jump is made from the ground, and both key events are sent without a step, so gravity has
  // no chance to alter the velocity and it can be compared exactly.
  Ground();
  input_test::Keys({{SDL_SCANCODE_SPACE, true}});
  ASSERT_EQ(player->velocity.y, player->maxJumpVelocity);
  // If the two velocities were equal, the cut on release would prove nothing.
  ASSERT_GT(player->maxJumpVelocity, player->minJumpVelocity);
  input_test::Keys({{SDL_SCANCODE_SPACE, false}});
  EXPECT_EQ(player->velocity.y, player->minJumpVelocity);
}

// Unlike moves and jumps, the shield does not depend on the game state, so Playing is in the list
// together with the states that block the others.
TEST_F(RouterTest, BlockRaisesAndLowersTheShieldInEveryState) {
  for (GameState state :
       {GameState::Menu, GameState::Playing, GameState::Dead, GameState::Finish, GameState::Waiting}) {
    SCOPED_TRACE(int(state));
    manager->State = state;
    Frame({{SDL_SCANCODE_N, true}});
    EXPECT_TRUE(player->isUsingShield);
    Frame({{SDL_SCANCODE_N, false}});
    EXPECT_FALSE(player->isUsingShield);
  }
}

TEST_F(RouterTest, MovesJumpsAndDropsDoNothingUnlessPlaying) {
  for (GameState state : {GameState::Menu, GameState::Dead, GameState::Finish, GameState::Waiting}) {
    SCOPED_TRACE(int(state));
    manager->State = state;
    // Grounded again for each state, so that a jump is refused because of the state and not
    // because the player is in the air.
    Ground();
    const float velocityY = player->velocity.y;
    for (SDL_Scancode key : {SDL_SCANCODE_A, SDL_SCANCODE_D, SDL_SCANCODE_S, SDL_SCANCODE_SPACE}) {
      // No frame runs between these events, so any change in vertical velocity would have to come
      // from the keys themselves.
      input_test::Keys({{key, true}});
      input_test::Keys({{key, false}});
    }
    ExpectInput(*player, {0, 0});
    EXPECT_EQ(player->velocity.y, velocityY);
    EXPECT_FALSE(router->isMovingLeft || router->isMovingRight);
  }
}

// With no cooldown buttons in the scene, L, H and P have nobody to act on them, which shows that
// the router itself does not answer them.
TEST_F(RouterTest, UpPauseAndTheCooldownKeysChangeNothingThroughTheRouter) {
  int told = 0;
  ControllerInput::pressUpButton.AddListener([&told] { ++told; });
  // A is held throughout so that a key which disturbs the current move is noticed too, not only
  // one that starts something new.
  Frame({{SDL_SCANCODE_A, true}});
  Ground();
  // A copy taken after grounding, as the value every key is compared with.
  const engine::Vec3 velocity = player->velocity;
  for (SDL_Scancode key :
       {SDL_SCANCODE_W, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_L, SDL_SCANCODE_H, SDL_SCANCODE_P}) {
    SCOPED_TRACE(SDL_GetScancodeName(key));
    input_test::Keys({{key, true}});
    input_test::Keys({{key, false}});
    ExpectInput(*player, {-1, 0});
    EXPECT_EQ(player->velocity.y, velocity.y);
    EXPECT_FALSE(player->isUsingShield);
    EXPECT_TRUE(router->isMovingLeft);
  }
  EXPECT_EQ(told, 0);
}

TEST_F(RouterTest, KeysAreNotHeardWhileTheRouterIsSwitchedOff) {
  router->gameObject().SetActive(false);
  Frame({{SDL_SCANCODE_A, true}});
  ExpectInput(*player, {0, 0});
  router->gameObject().SetActive(true);
  // The key went down while the router was off. It is released first so that the next event is a
  // new press, which the router now hears.
  Frame({{SDL_SCANCODE_A, false}});
  Frame({{SDL_SCANCODE_A, true}});
  ExpectInput(*player, {-1, 0});
}

// ---- what the router publishes ----

TEST_F(RouterTest, EveryOperationIsPublishedByName) {
  // Operations are looked up by string, so renaming or dropping one would not fail at compile
  // time; this list catches it. EXPECT is used so that one run reports every missing name.
  const engine::ComponentType& type = engine::TypeRegistry::Of<ControllerInput>();
  EXPECT_EQ(type.name, "ControllerInput");
  for (const char* name : {"MoveLeft",
                           "MoveRight",
                           "StopMove",
                           "FallDown",
                           "Jump",
                           "JumpOff",
                           "MeleeAttack",
                           "RangeAttack",
                           "Dogge",
                           "UseShield",
                           "NoHoldingNormalBullet",
                           "SkillActionA",
                           "SkillActionB",
                           "SkillActionHide",
                           "SkillActionHideOff",
                           "DialogueTapToNext",
                           "TurnJump",
                           "TurnMelee",
                           "TurnRange",
                           "TurnDash",
                           "SetAgain"}) {
    EXPECT_NE(type.FindOperation(name), nullptr) << name;
  }
}

TEST_F(RouterTest, NamedOperationsReachThePlayerWithTheirArguments) {
  ASSERT_TRUE(router->CallOperation("MoveLeft"));
  ExpectInput(*player, {-1, 0});
  ASSERT_TRUE(router->CallOperation("UseShield", true));
  EXPECT_TRUE(player->isUsingShield);
  // Set by hand first, so that the operation has something to clear.
  player->isHoldNormalBullet = true;
  ASSERT_TRUE(router->CallOperation("NoHoldingNormalBullet"));
  EXPECT_FALSE(player->isHoldNormalBullet);
}

struct TurnCase {
  const char* operation;
  // A pointer to the router's member, so that one loop can fill and test all four button
  // references.
  engine::ObjectRef ControllerInput::*button;
};

TEST_F(RouterTest, EachTurnOperationSwitchesItsOwnButton) {
  const TurnCase cases[] = {{"TurnJump", &ControllerInput::btnJump},
                            {"TurnMelee", &ControllerInput::btnMelee},
                            {"TurnRange", &ControllerInput::btnRange},
                            {"TurnDash", &ControllerInput::btnDash}};
  std::vector<engine::SceneObject*> buttons;
  for (const TurnCase& c : cases) {
    // Each button object is named after its operation, and its pointer is kept in the same order
    // as the cases, so index i means the same pair in both.
    buttons.push_back(&scene().CreateObject(c.operation));
    (router->*c.button).Set(buttons.back());
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].operation);
    router->CallOperation(cases[i].operation, false);
    // Only the button of the current case may be off: for i = 1, TurnMelee, the buttons 0, 2 and 3
    // stay active and 1 does not.
    for (std::size_t j = 0; j < buttons.size(); ++j) EXPECT_EQ(buttons[j]->activeSelf(), i != j);
    // Switching it back on also restores the all-active state that the next round's comparison
    // relies on.
    router->CallOperation(cases[i].operation, true);
    EXPECT_TRUE(buttons[i]->activeSelf());
  }
}

// ---- what the router shows ----

struct ShowCase {
  const char* name;
  // The three conditions set before the update; the fields after them are the expected results.
  bool hiding, inHidingZone, inDialogue;
  float containerAlpha;
  bool containerCatches, hidingOffShown;
  float actionAlpha;
  bool actionsReact, nextLineShown;
};

// Two separate rules meet here. Hiding alone decides the container and the hiding-off button,
// while a hiding zone or a dialogue decides the action buttons, and a dialogue also shows the
// next-line button. The last row combines them: the container is 0 through hiding and the actions
// are 0 through the dialogue.
TEST_F(RouterTest, ControlGroupsFollowHidingHidingZonesAndDialogues) {
  int zone = engine::Layers::NameToLayer("HidingZone").value_or(-1);
  // When the project defines no such layer, the test names layer 20 itself; otherwise the
  // hiding-zone row could not be set up.
  if (zone < 0) engine::Layers::SetName(zone = 20, "HidingZone");
  const int ordinary = player->gameObject().layer();
  // If the player's usual layer were the zone's, the ordinary rows would count as being in a zone.
  ASSERT_NE(ordinary, zone);

  engine::SceneObject& ui = scene().CreateObject("Controls UI");
  engine::SceneObject& actions = scene().CreateObject("Action buttons", &ui);
  engine::SceneObject& hidingOff = scene().CreateObject("Hiding off", &ui);
  engine::SceneObject& nextLine = scene().CreateObject("Next line", &ui);
  router->container = &ui.AddComponent<engine::UiGroup>();
  router->ActionButtons = &actions.AddComponent<engine::UiGroup>();
  router->btnHidingOff.Set(&hidingOff);
  router->btnDialogueNext.Set(&nextLine);

  const ShowCase cases[] = {
      {"playing", false, false, false, 1, true, false, 1, true, false},
      {"hiding", true, false, false, 0, false, true, 1, true, false},
      {"in a hiding zone", false, true, false, 1, true, false, 0, false, false},
      {"in a dialogue", false, false, true, 1, true, false, 0, false, true},
      {"hiding in a dialogue", true, false, true, 0, false, true, 0, false, true},
  };
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.name);
    player->isSkillHidingWorking = c.hiding;
    player->gameObject().SetLayer(c.inHidingZone ? zone : ordinary);
    manager->isInDialogue = c.inDialogue;
    router->Update();  // alone: the player's own frame puts it back on its usual layer
    EXPECT_EQ(router->container->alpha, c.containerAlpha);
    EXPECT_EQ(router->container->blocksRaycasts, c.containerCatches);
    EXPECT_EQ(hidingOff.activeSelf(), c.hidingOffShown);
    EXPECT_EQ(router->ActionButtons->alpha, c.actionAlpha);
    EXPECT_EQ(router->ActionButtons->interactable, c.actionsReact);
    EXPECT_EQ(router->ActionButtons->blocksRaycasts, c.actionsReact);
    EXPECT_EQ(nextLine.activeSelf(), c.nextLineShown);
  }
}

// A talk zone as far as the router knows it: something answering "TriggerButtonAction".
class TalkZoneProbe : public engine::Component, public ITalkZone {
 public:
  // Counts the calls, so that a tap which must be ignored can be told from one that arrives.
  int triggered = 0;
  void TriggerButtonAction() override { ++triggered; }
};
INKBLADE_COMPONENT(TalkZoneProbe)

TEST_F(RouterTest, TappingForTheNextLineReachesTheTalkZoneOnlyDuringADialogue) {
  router->DialogueTapToNext();  // no talk zone: nothing happens
  engine::SceneObject& zoneObject = scene().CreateObject("Talk zone");
  TalkZoneProbe& zone = zoneObject.AddComponent<TalkZoneProbe>();
  // A zone is assigned now but no dialogue runs, so the count must stay 0: having a zone is not
  // enough by itself.
  router->butActive.Set(&zoneObject);
  router->DialogueTapToNext();
  EXPECT_EQ(zone.triggered, 0);
  manager->isInDialogue = true;
  router->DialogueTapToNext();
  EXPECT_EQ(zone.triggered, 1);
}

// The loading panel becoming active is the sign that a restart was asked for. R alone and right
// control with R must leave it hidden.
TEST_F(RouterTest, LeftControlAndRRestartsTheLevel) {
  engine::SceneObject& menu = scene().CreateObject("Menu");
  engine::SceneObject& loading = scene().CreateObject("Loading", &menu);
  MenuManager& menus = menu.AddComponent<MenuManager>();
  menus.Loading.Set(&loading);
  StepWorld();  // the menus' first frame hides the loading panel
  ASSERT_FALSE(loading.activeSelf());

  Frame({{SDL_SCANCODE_R, true}});
  Frame({{SDL_SCANCODE_R, false}});
  Frame({{SDL_SCANCODE_RCTRL, true}, {SDL_SCANCODE_R, true}});
  EXPECT_FALSE(loading.activeSelf());
  // Both keys are released so that left control is the only modifier held next and R is pressed
  // anew.
  Frame({{SDL_SCANCODE_RCTRL, false}, {SDL_SCANCODE_R, false}});

  // Control goes down a frame before R, as the shortcut is a held modifier plus a fresh press.
  Frame({{SDL_SCANCODE_LCTRL, true}});
  Frame({{SDL_SCANCODE_R, true}});
  EXPECT_TRUE(loading.activeSelf());
}

// ---- without a player ----

class RouterWithoutPlayerTest : public testing_support::WorldTest {
 protected:
  // The test ends with D, N and S still down, so the input is reset here, after the world has been
  // taken down.
  void TearDown() override {
    WorldTest::TearDown();
    input_test::ResetInput();
  }
};

TEST_F(RouterWithoutPlayerTest, LogsTheMissingPlayerAndIgnoresEveryOperation) {
  // Quiet only around the step that is expected to log the error; the message can still be found
  // with Contains afterwards.
  engine::Log::SetQuiet(true);
  GameManager& manager = scene().CreateObject("GameManager").AddComponent<GameManager>();
  ControllerInput& router = scene().CreateObject("Controls").AddComponent<ControllerInput>();
  StepWorld();
  engine::Log::SetQuiet(false);
  EXPECT_TRUE(engine::Log::Contains("There are no Player character on scene"));
  EXPECT_EQ(ControllerInput::Instance, &router);

  // Playing, so that the operations are not turned away by the game state before they come to need
  // the player.
  manager.State = GameState::Playing;
  // Walks the registry rather than a list, so an operation added later is covered as well. Each
  // one gets the argument 1, whatever parameter it takes.
  for (const engine::OperationInfo& op : engine::TypeRegistry::Of<ControllerInput>().operations)
    router.CallOperation(op.name, 1);
  EXPECT_FALSE(router.isMovingLeft || router.isMovingRight);
  EXPECT_FALSE(router.SkillActionA());
  // One key each for a move, the shield and a drop, followed by a frame for the repeat; getting
  // through without a crash is the whole check.
  input_test::Keys({{SDL_SCANCODE_D, true}, {SDL_SCANCODE_N, true}, {SDL_SCANCODE_S, true}});
  StepWorld();
}

}  // namespace
