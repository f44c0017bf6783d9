/*
 * Drives GameplayControl with injected key, pad and action input and checks what its action map
 * makes of it. Input is injected for a frame, DispatchAll turns it into action phases, and
 * counters or a recording listener show which handlers ran before the dispatch returned. One table
 * of names, bindings and accessors serves as the expected layout for the tests on order, input
 * routing and binding lists. Input, dispatch and log state sit behind static functions and outlive
 * a single test, so the fixture resets them around each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/input/ActionMap.h"
#include "engine/input/Input.h"
#include "input/GameplayControl.h"

namespace {

using engine::ActionPhase;
using engine::InputAction;
using Accessor = InputAction* (GameplayControl::PlayerControlActions::*)() const;

class GameplayControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Input::Reset();
    engine::ActionMap::ResetDispatch();
    // Cleared before the test rather than after it, so LoggedErrors and Contains judge only lines
    // written since this point.
    engine::Log::Clear();
  }
  // Some tests end with a key still down, such as space in the Dispose test, so the input state is
  // dropped again here and not left to whatever runs next.
  void TearDown() override {
    engine::Input::Reset();
    engine::ActionMap::ResetDispatch();
  }
  // One frame of keyboard input, dispatched to every enabled map copy.
  static void Key(SDL_Scancode key, bool down) {
    // The frame has to begin before the key changes, so that the change counts as this frame's.
    // Dispatching last means the handlers have run when Key returns, and tests can check their
    // counters on the next line.
    engine::Input::BeginFrame();
    engine::Input::InjectKey(key, down);
    engine::ActionMap::DispatchAll();
  }
};

// Looks for the Error level alone, so a warning does not make this true.
bool LoggedErrors() {
  for (const engine::LogLine& line : engine::Log::Kept())
    if (line.level == engine::LogLevel::Error) return true;
  return false;
}

// One expected action. The accessor is a pointer to a const member function, so a row can be
// applied to whichever PlayerControlActions a test has obtained.
struct ActionRow {
  const char* name;
  const char* keyboard;
  const char* gamepad;  // "" when the action has no gamepad binding
  Accessor accessor;
};

using Actions = GameplayControl::PlayerControlActions;
// The order is part of what is tested: row i is compared with action i of the wrapper and of the
// map, and the flattened rows must equal bindings(). An action added to the map needs its row at
// the same position. Twelve keyboard paths and nine gamepad paths make 21 bindings.
const ActionRow kActionTable[] = {
    {"Melee", "<Keyboard>/j", "<Gamepad>/buttonWest", &Actions::Melee},
    {"Jump", "<Keyboard>/space", "<Gamepad>/buttonSouth", &Actions::Jump},
    {"Dash", "<Keyboard>/l", "<Gamepad>/rightShoulder", &Actions::Dash},
    {"Throw", "<Keyboard>/k", "<Gamepad>/buttonNorth", &Actions::Throw},
    {"Hide", "<Keyboard>/h", "<Gamepad>/leftShoulder", &Actions::Hide},
    {"Power Skill", "<Keyboard>/p", "<Gamepad>/rightTrigger", &Actions::PowerSkill},
    {"D Left", "<Keyboard>/a", "<Gamepad>/leftStick/left", &Actions::DLeft},
    {"D Right", "<Keyboard>/d", "<Gamepad>/leftStick/right", &Actions::DRight},
    {"D Up", "<Keyboard>/w", "", &Actions::DUp},
    {"D Down", "<Keyboard>/s", "", &Actions::DDown},
    {"Pause", "<Keyboard>/escape", "<Gamepad>/start", &Actions::Pause},
    {"Block", "<Keyboard>/n", "", &Actions::Block},
};

TEST_F(GameplayControlTest, TwelveButtonActionsInOrderWithTheirBindings) {
  GameplayControl controls;
  ASSERT_NE(controls.asset(), nullptr);
  ASSERT_EQ(controls.asset()->Maps().size(), 1u);
  const engine::ActionMapDefinition* map = controls.asset()->FindMap("PlayerControl");
  ASSERT_NE(map, nullptr);
  // Both sizes are asserted, which ends the test on a mismatch, because the loop below indexes
  // both lists with the table's index.
  ASSERT_EQ(controls.Actions().size(), std::size(kActionTable));
  ASSERT_EQ(map->actions.size(), std::size(kActionTable));
  Actions accessor = controls.PlayerControl();
  for (std::size_t i = 0; i < std::size(kActionTable); ++i) {
    const ActionRow& row = kActionTable[i];
    SCOPED_TRACE(row.name);
    InputAction* action = controls.Actions()[i];
    EXPECT_EQ(action->name, row.name);
    EXPECT_EQ(map->actions[i].type, engine::ActionType::Button);
    std::vector<std::string> expected{row.keyboard};
    // Keyboard comes first, then the gamepad path if there is one: Melee expects two paths, Block
    // expects one.
    if (*row.gamepad) expected.push_back(row.gamepad);
    std::vector<std::string> paths;
    for (const engine::Binding& b : action->bindings) paths.push_back(b.path);
    EXPECT_EQ(paths, expected);
    // Compares pointers, so the accessor must return the very object listed at this index and not
    // merely one with the same name.
    EXPECT_EQ((accessor.*row.accessor)(), action);
  }
  EXPECT_TRUE(controls.controlSchemes().empty());
  EXPECT_FALSE(controls.bindingMask().has_value());
  EXPECT_FALSE(controls.devices().has_value());
  EXPECT_FALSE(LoggedErrors());
}

// Presses each bound control alone, starting from released input, and compares the whole list of
// started actions. A control that starts nothing fails, and so does one that starts a second
// action as well.
TEST_F(GameplayControlTest, EveryKeyAndPadButtonStartsOnlyItsOwnAction) {
  GameplayControl controls;
  controls.Enable();
  std::vector<std::string> started;
  // The handlers refer to the vector itself, so subscribing once is enough and clearing it between
  // paths gives each path an empty list.
  for (InputAction* action : controls)
    action->Subscribe(ActionPhase::Started, [&started](const auto& c) { started.push_back(c.action->name); });

  for (const ActionRow& row : kActionTable) {
    for (const char* path : {row.keyboard, row.gamepad}) {
      // D Up, D Down and Block have no gamepad path, so there is nothing to press for them.
      if (!*path) continue;
      SCOPED_TRACE(path);
      std::optional<engine::Control> control = engine::ParseControlPath(path);
      // Asserted because the branches below dereference the parsed control.
      ASSERT_TRUE(control.has_value());
      started.clear();
      engine::Input::BeginFrame();
      // The parsed control picks the way to inject it. Keys go in by scancode, the stick
      // directions as full deflection of the X axis (-1 left, 1 right), and the trigger as an axis
      // too, since SDL reports triggers as axes and not as buttons.
      if (control->device == engine::Control::Device::Keyboard)
        engine::Input::InjectKey(control->key, true);
      else if (control->pad == engine::GamepadControl::LeftStickLeft)
        engine::Input::InjectGamepadAxis(SDL_CONTROLLER_AXIS_LEFTX, -1);
      else if (control->pad == engine::GamepadControl::LeftStickRight)
        engine::Input::InjectGamepadAxis(SDL_CONTROLLER_AXIS_LEFTX, 1);
      else if (control->pad == engine::GamepadControl::RightTrigger)
        engine::Input::InjectGamepadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
      else {
        // SDL names the face buttons by the Xbox layout, so west is X, south is A and north is Y.
        // Start is the fallback for whatever is not listed, so a new pad control in the table
        // needs its own branch here or the test will press Start for it.
        const SDL_GameControllerButton button =
            control->pad == engine::GamepadControl::ButtonWest    ? SDL_CONTROLLER_BUTTON_X
            : control->pad == engine::GamepadControl::ButtonSouth ? SDL_CONTROLLER_BUTTON_A
            : control->pad == engine::GamepadControl::ButtonNorth   ? SDL_CONTROLLER_BUTTON_Y
            : control->pad == engine::GamepadControl::LeftShoulder  ? SDL_CONTROLLER_BUTTON_LEFTSHOULDER
            : control->pad == engine::GamepadControl::RightShoulder ? SDL_CONTROLLER_BUTTON_RIGHTSHOULDER
                                                                    : SDL_CONTROLLER_BUTTON_START;
        engine::Input::InjectGamepadButton(button, true);
      }
      engine::ActionMap::DispatchAll();
      EXPECT_EQ(started, std::vector<std::string>{row.name});
      // Lets go of the control before the next path. Otherwise J would still be held while Melee's
      // pad button is tested.
      engine::Input::Reset();
      engine::ActionMap::ResetDispatch();
    }
  }
}

// Records "<action> <phase>" for every handler call.
class RecordingListener : public IPlayerControlActions {
 public:
  std::vector<std::string> calls;
  void OnMelee(const engine::CallbackContext& c) override { Note("Melee", c); }
  void OnJump(const engine::CallbackContext& c) override { Note("Jump", c); }
  void OnDash(const engine::CallbackContext& c) override { Note("Dash", c); }
  void OnThrow(const engine::CallbackContext& c) override { Note("Throw", c); }
  void OnHide(const engine::CallbackContext& c) override { Note("Hide", c); }
  void OnPowerSkill(const engine::CallbackContext& c) override { Note("Power Skill", c); }
  void OnDLeft(const engine::CallbackContext& c) override { Note("D Left", c); }
  void OnDRight(const engine::CallbackContext& c) override { Note("D Right", c); }
  void OnDUp(const engine::CallbackContext& c) override { Note("D Up", c); }
  void OnDDown(const engine::CallbackContext& c) override { Note("D Down", c); }
  void OnPause(const engine::CallbackContext& c) override { Note("Pause", c); }
  void OnBlock(const engine::CallbackContext& c) override { Note("Block", c); }

 private:
  void Note(const std::string& handler, const engine::CallbackContext& c) {
    // The handler must be called for its own action.
    EXPECT_EQ(c.action->name, handler);
    // Anything that is neither Started nor Performed is written down as canceled.
    const char* phase = c.phase == ActionPhase::Started     ? "started"
                        : c.phase == ActionPhase::Performed ? "performed"
                                                            : "canceled";
    calls.push_back(handler + " " + phase);
  }
};

// Injects by action name instead of by key, so the routing is checked apart from the bindings.
// Press and release both go in before a single dispatch, which must still deliver started,
// performed and canceled in that order.
TEST_F(GameplayControlTest, SetCallbacksRoutesEveryActionToItsHandlerInAllThreePhases) {
  GameplayControl controls;
  controls.PlayerControl().Enable();
  RecordingListener listener;
  controls.PlayerControl().SetCallbacks(&listener);
  for (InputAction* action : controls) {
    SCOPED_TRACE(action->name);
    // With the list emptied for each action, a call that lands on another handler as well shows up
    // as an extra entry.
    listener.calls.clear();
    engine::ActionMap::InjectAction(action->name, true);
    engine::ActionMap::InjectAction(action->name, false);
    engine::ActionMap::DispatchAll();
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{action->name + " started", action->name + " performed",
                                        action->name + " canceled"}));
  }
}

TEST_F(GameplayControlTest, SetCallbacksReplacesThePreviousListenerAndNullRemovesIt) {
  GameplayControl controls;
  controls.PlayerControl().Enable();
  RecordingListener first, second;
  controls.PlayerControl().SetCallbacks(&first);
  controls.PlayerControl().SetCallbacks(&second);
  // One key press gives both started and performed in the same dispatch, hence two entries for the
  // second listener and none for the replaced one.
  Key(SDL_SCANCODE_J, true);
  EXPECT_TRUE(first.calls.empty());
  EXPECT_EQ(second.calls, (std::vector<std::string>{"Melee started", "Melee performed"}));

  controls.PlayerControl().SetCallbacks(nullptr);
  // Letting go of J would add "Melee canceled" if the listener were still attached, so a size of 2
  // shows that null detached it.
  Key(SDL_SCANCODE_J, false);
  EXPECT_EQ(second.calls.size(), 2u);

  // Subscribers of the users' own survive listener changes.
  int canceled = 0;
  // Subscribed before a listener is set and removed again, so that both steps happen while this
  // handler is in place.
  controls.PlayerControl().Melee()->Subscribe(ActionPhase::Canceled,
                                              [&canceled](const auto&) { ++canceled; });
  controls.PlayerControl().SetCallbacks(&first);
  controls.PlayerControl().SetCallbacks(nullptr);
  Key(SDL_SCANCODE_J, true);
  // J was released earlier in the test, so this press and release form one full cycle and cancel
  // exactly once.
  Key(SDL_SCANCODE_J, false);
  EXPECT_EQ(canceled, 1);
  EXPECT_TRUE(first.calls.empty());
}

TEST_F(GameplayControlTest, EachWrapperHasItsOwnCopyHeardOnlyWhileEnabled) {
  GameplayControl a, b;
  EXPECT_FALSE(a.PlayerControl().enabled());
  int aJumps = 0, bJumps = 0;
  a.PlayerControl().Jump()->Subscribe(ActionPhase::Started, [&aJumps](const auto&) { ++aJumps; });
  b.PlayerControl().Jump()->Subscribe(ActionPhase::Started, [&bJumps](const auto&) { ++bJumps; });
  a.PlayerControl().Enable();
  EXPECT_TRUE(a.PlayerControl().enabled());
  Key(SDL_SCANCODE_SPACE, true);
  EXPECT_EQ(aJumps, 1);
  // The same key press reaches b's subscriber only if b is enabled, and it is not yet.
  EXPECT_EQ(bJumps, 0);
  // Both wrappers have an action called Jump, so Contains has to go by the object and not by its
  // name.
  EXPECT_FALSE(a.Contains(b.PlayerControl().Jump()));
  EXPECT_TRUE(a.Contains(a.PlayerControl().Jump()));

  a.Disable();
  b.Enable();
  // Space is still down from the first press. It has to go up first, so that the next call is a
  // new press.
  Key(SDL_SCANCODE_SPACE, false);
  Key(SDL_SCANCODE_SPACE, true);
  EXPECT_EQ(aJumps, 1);
  EXPECT_EQ(bJumps, 1);
}

TEST_F(GameplayControlTest, FindActionByNameOrMapPathWithoutRegardToCase) {
  GameplayControl controls;
  Actions map = controls.PlayerControl();
  EXPECT_EQ(controls.FindAction("Jump"), map.Jump());
  EXPECT_EQ(controls.FindAction("power skill"), map.PowerSkill());
  // A map name and a slash may precede the action name, and a wrong map name makes the lookup fail
  // even though the action exists.
  EXPECT_EQ(controls.FindAction("PlayerControl/D Left"), map.DLeft());
  EXPECT_EQ(controls.FindAction("OtherMap/D Left"), nullptr);
  // The action's name contains a space; the accessor's spelling does not find it.
  EXPECT_EQ(controls.FindAction("DLeft"), nullptr);
  // The two misses above left the second argument at its default and must not log an error.
  EXPECT_FALSE(LoggedErrors());

  // With true as the second argument a miss still returns null, but the log then names the action
  // asked for and the map.
  EXPECT_EQ(controls.FindAction("Fly", true), nullptr);
  EXPECT_TRUE(engine::Log::Contains("\"Fly\""));
  EXPECT_TRUE(engine::Log::Contains("PlayerControl"));
}

TEST_F(GameplayControlTest, FindBindingMatchesTheControlAndGivesItsIndexWithinTheAction) {
  GameplayControl controls;
  struct Case {
    ActionBinding mask;
    const char* action;  // nullptr: no match
    int index;
  };
  // An empty action or path in the mask matches anything, and paths compare without regard to
  // case. Start is Pause's second binding, after escape, so its index is 1. Melee with the space
  // key gives no match because one binding must satisfy both parts.
  const Case cases[] = {
      {{"", "<Keyboard>/space"}, "Jump", 0},
      {{"", "<keyboard>/SPACE"}, "Jump", 0},
      {{"", "<Gamepad>/start"}, "Pause", 1},
      {{"", "<Gamepad>/leftStick/right"}, "D Right", 1},
      {{"Block", ""}, "Block", 0},
      {{"Melee", "<Gamepad>/buttonWest"}, "Melee", 1},
      {{"Melee", "<Keyboard>/space"}, nullptr, -1},
      {{"", "<Keyboard>/z"}, nullptr, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask.action + " " + c.mask.path);
    // Starts out as a real action, so the cases without a match prove that FindBinding sets it to
    // null and does not leave it alone.
    InputAction* found = controls.PlayerControl().Melee();
    EXPECT_EQ(controls.FindBinding(c.mask, found), c.index);
    EXPECT_EQ(found, c.action ? controls.FindAction(c.action) : nullptr);
  }
}

TEST_F(GameplayControlTest, BindingsListsEveryBindingInDeclarationOrder) {
  GameplayControl controls;
  std::vector<std::string> listed;
  // Joins each entry as, for example, "D Left=<Keyboard>/a", so one comparison covers action, path
  // and order.
  for (const ActionBinding& b : controls.bindings()) listed.push_back(b.action + "=" + b.path);
  std::vector<std::string> expected;
  for (const ActionRow& row : kActionTable) {
    expected.push_back(std::string(row.name) + "=" + row.keyboard);
    if (*row.gamepad) expected.push_back(std::string(row.name) + "=" + row.gamepad);
  }
  EXPECT_EQ(listed, expected);
}

TEST_F(GameplayControlTest, MasksAndDeviceListsAreRefusedWithAWarning) {
  GameplayControl controls;
  controls.SetBindingMask(ActionBinding{"", "<Gamepad>/start"});
  controls.SetDevices(std::vector<std::string>{"Keyboard"});
  EXPECT_TRUE(engine::Log::Contains("binding masks are not supported"));
  EXPECT_TRUE(engine::Log::Contains("device lists are not supported"));
  // The map still hears the keyboard and the pad.
  controls.Enable();
  int pauses = 0;
  controls.PlayerControl().Pause()->Subscribe(ActionPhase::Started, [&pauses](const auto&) { ++pauses; });
  // Escape is not the control named in the mask above, so a mask that took effect would leave the
  // count at 0.
  Key(SDL_SCANCODE_ESCAPE, true);
  EXPECT_EQ(pauses, 1);
}

TEST_F(GameplayControlTest, DisposeDropsTheAssetAndTheActionsAndStopsTheListener) {
  GameplayControl controls;
  controls.Enable();
  RecordingListener listener;
  controls.PlayerControl().SetCallbacks(&listener);
  controls.Dispose();
  EXPECT_EQ(controls.asset(), nullptr);
  // The accessors stay callable after Dispose and answer with null, an empty list or false.
  EXPECT_EQ(controls.PlayerControl().Get(), nullptr);
  EXPECT_EQ(controls.PlayerControl().Jump(), nullptr);
  EXPECT_EQ(controls.FindAction("Jump"), nullptr);
  EXPECT_TRUE(controls.bindings().empty());
  EXPECT_FALSE(controls.PlayerControl().enabled());
  // Enabling and setting a listener after Dispose must do nothing: the key press below reaches the
  // listener neither through the first registration nor through this one.
  controls.Enable();
  controls.PlayerControl().SetCallbacks(&listener);
  Key(SDL_SCANCODE_SPACE, true);
  EXPECT_TRUE(listener.calls.empty());
}

}  // namespace
