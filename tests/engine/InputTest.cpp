/*
 * Checks the way from raw input to game actions. Device events and scripted presses go into Input
 * and ActionMap, and DispatchAll turns them into started, performed and canceled callbacks on the
 * enabled copies of a map. Both classes keep static state that outlives a test, so the action
 * fixture resets them before and after each one, and its Frame helper fixes the order of begin,
 * events and dispatch. The remaining tests need no fixture: they read control paths, action map
 * JSON and input scripts, and check the parsed values or the error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/input/ActionMap.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

const char* PhaseName(ActionPhase phase) {
  switch (phase) {
    case ActionPhase::Started:
      return "started";
    case ActionPhase::Performed:
      return "performed";
    case ActionPhase::Canceled:
      return "canceled";
  }
  // Reached only for a value outside the three cases; it keeps the function from running off its
  // end without a return value.
  return "?";
}

// Writes "<tag><action> <phase>" for every phase of every action of a copy.
void Record(ActionMap& map, Log& log, const std::string& tag = "") {
  for (std::size_t i = 0; i < map.ActionCount(); ++i) {
    for (ActionPhase phase : {ActionPhase::Started, ActionPhase::Performed, ActionPhase::Canceled}) {
      // The log is captured by reference and must outlive the dispatches that reach this map. The
      // tag is copied, because the argument may be a temporary that is gone once Record returns.
      map.ActionAt(i).Subscribe(phase, [&log, tag](const CallbackContext& c) {
        log.push_back(tag + c.action->name + " " + PhaseName(c.phase));
      });
    }
  }
}

// Builds the event SDL would send for a key. Fields not set here stay zero, so only the scancode
// identifies the key, and a nonzero repeat marks the auto-repeat of a key already held.
SDL_Event KeyEvent(SDL_Scancode key, bool down, Uint8 repeat = 0) {
  SDL_Event e;
  SDL_zero(e);
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = key;
  e.key.repeat = repeat;
  return e;
}

// The pad number goes into the event's instance id, which lets a test hold the same button on two
// pads and release them one at a time.
SDL_Event PadButtonEvent(SDL_GameControllerButton button, bool down, SDL_JoystickID pad) {
  SDL_Event e;
  SDL_zero(e);
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = Uint8(button);
  return e;
}

// Takes SDL's raw signed 16-bit axis value, where -32768 is fully left or fully up, unlike
// InjectGamepadAxis, which the tests give fractions such as 0.9.
SDL_Event PadAxisEvent(SDL_GameControllerAxis axis, Sint16 value, SDL_JoystickID pad) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = Uint8(axis);
  e.caxis.value = value;
  return e;
}

// For a removal, SDL puts the instance id in this field, the same number that the button and axis
// events carry, so it matches the pad whose controls must be let go.
SDL_Event PadRemovedEvent(SDL_JoystickID pad) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.which = pad;
  return e;
}

// Each action has one key and one pad control, so tests can hold it from two sides. D Left and D
// Right are bound to opposite directions of the same stick, and Jump leaves out the type that
// Melee spells out.
constexpr const char* kPlayerControl = R"({"maps": [{"name": "PlayerControl", "actions": [
  {"name": "Melee", "type": "Button", "bindings": ["<Keyboard>/j", "<Gamepad>/buttonWest"]},
  {"name": "Jump", "bindings": ["<Keyboard>/space", "<Gamepad>/buttonSouth"]},
  {"name": "D Left", "bindings": ["<Keyboard>/a", "<Gamepad>/leftStick/left"]},
  {"name": "D Right", "bindings": ["<Keyboard>/d", "<Gamepad>/leftStick/right"]},
  {"name": "Pause", "bindings": ["<Keyboard>/escape", "<Gamepad>/start"]}
]}]})";

// Gives each test a parsed map to copy from, with input and dispatch in their starting state.
// Tests make their own copies, enabled or not, and own them.
class InputActionsTest : public ::testing::Test {
 protected:
  // Also called by hand between the cases of a table, so it must work when run again on a used
  // fixture. The result is asserted before it is moved from, since a failed parse leaves nothing
  // to dereference.
  void SetUp() override {
    Input::Reset();
    ActionMap::ResetDispatch();
    std::string error;
    auto parsed = ActionMapAsset::Parse(nlohmann::json::parse(kPlayerControl), "controls.json", error);
    ASSERT_TRUE(parsed) << error;
    asset = std::move(*parsed);
  }
  // The observer goes first: it may refer to a log that was local to the test body, and those
  // locals are already destroyed when TearDown runs.
  void TearDown() override {
    ActionMap::SetHeldObserver(nullptr);
    Input::Reset();
    ActionMap::ResetDispatch();
  }

  // Instantiate hands out a disabled copy owned by the caller, so it has to be enabled before its
  // callbacks can run.
  std::unique_ptr<ActionMap> EnabledCopy() {
    auto map = asset.Instantiate("PlayerControl");
    map->Enable();
    return map;
  }

  // One frame: the events, then the dispatch.
  static void Frame(const std::function<void()>& events = [] {}) {
    // The frame begins before its events, so the edges polled after Frame returns belong to this
    // frame. An empty Frame thus leaves a held key held, but no longer pressed this frame.
    Input::BeginFrame();
    events();
    ActionMap::DispatchAll();
  }

  ActionMapAsset asset;
};

// Press and release each serve as the events of one frame; action names the single action that
// must react to them.
struct SingleControlCase {
  const char* name;
  std::function<void()> press, release;
  const char* action;
};

TEST_F(InputActionsTest, OneControlStartsAndCancelsItsActionExactlyOnce) {
  const SingleControlCase cases[] = {
      {"key j", [] { Input::InjectKey(SDL_SCANCODE_J, true); },
       [] { Input::InjectKey(SDL_SCANCODE_J, false); }, "Melee"},
      {"key space", [] { Input::InjectKey(SDL_SCANCODE_SPACE, true); },
       [] { Input::InjectKey(SDL_SCANCODE_SPACE, false); }, "Jump"},
      {"key escape from SDL", [] { Input::HandleEvent(KeyEvent(SDL_SCANCODE_ESCAPE, true)); },
       [] { Input::HandleEvent(KeyEvent(SDL_SCANCODE_ESCAPE, false)); }, "Pause"},
      {"pad west", [] { Input::InjectGamepadButton(SDL_CONTROLLER_BUTTON_X, true); },
       [] { Input::InjectGamepadButton(SDL_CONTROLLER_BUTTON_X, false); }, "Melee"},
      {"pad south from SDL", [] { Input::HandleEvent(PadButtonEvent(SDL_CONTROLLER_BUTTON_A, true, 3)); },
       [] { Input::HandleEvent(PadButtonEvent(SDL_CONTROLLER_BUTTON_A, false, 3)); }, "Jump"},
      {"pad start", [] { Input::InjectGamepadButton(SDL_CONTROLLER_BUTTON_START, true); },
       [] { Input::InjectGamepadButton(SDL_CONTROLLER_BUTTON_START, false); }, "Pause"},
      {"left stick right", [] { Input::InjectGamepadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.9f); },
       [] { Input::InjectGamepadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f); }, "D Right"},
  };
  for (const SingleControlCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs clean input and dispatch state, which the framework's own SetUp gives only
    // once per test. The copy is made afterwards, from the asset just parsed.
    SetUp();
    auto map = EnabledCopy();
    Log log;
    Record(*map, log);
    // Dereferenced without a check because the table names only actions declared in
    // kPlayerControl. The reference is good only as long as this copy lives.
    InputAction& action = *map->FindAction(c.action);
    const std::string a = c.action;

    Frame(c.press);
    EXPECT_EQ(log, (Log{a + " started", a + " performed"}));
    EXPECT_TRUE(action.IsPressed());
    EXPECT_TRUE(action.WasPressedThisFrame());

    Frame();  // held: nothing repeats
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(action.IsPressed());
    EXPECT_FALSE(action.WasPressedThisFrame());

    Frame(c.release);
    EXPECT_EQ(log, (Log{a + " started", a + " performed", a + " canceled"}));
    EXPECT_FALSE(action.IsPressed());
    // One more empty frame shows that the cancel, like the start, is raised once and not again
    // while the control stays up.
    Frame();
    EXPECT_EQ(log.size(), 3u);
  }
}

// Traces the number of controls holding Melee through four frames: 1, 2, 1, 0. Only the step from
// none to one raises started and performed, and only the step back to none raises canceled.
TEST_F(InputActionsTest, TwoBindingsHeldTogetherMakeOneHold) {
  auto map = EnabledCopy();
  Log log;
  Record(*map, log);
  Frame([] { Input::InjectKey(SDL_SCANCODE_J, true); });
  Frame([] { Input::InjectGamepadButton(SDL_CONTROLLER_BUTTON_X, true); });
  Frame([] { Input::InjectKey(SDL_SCANCODE_J, false); });
  EXPECT_EQ(log, (Log{"Melee started", "Melee performed"}));
  EXPECT_TRUE(map->FindAction("Melee")->IsPressed());
  Frame([] { Input::InjectGamepadButton(SDL_CONTROLLER_BUTTON_X, false); });
  EXPECT_EQ(log, (Log{"Melee started", "Melee performed", "Melee canceled"}));
}

TEST_F(InputActionsTest, TapWithinOneFrameStartsAndCancels) {
  auto map = EnabledCopy();
  Log log;
  Record(*map, log);
  // Both changes arrive before the dispatch. Comparing only the state at the ends of frames would
  // miss the tap, so the phases must come from the queued changes themselves.
  Frame([] {
    Input::InjectKey(SDL_SCANCODE_SPACE, true);
    Input::InjectKey(SDL_SCANCODE_SPACE, false);
  });
  EXPECT_EQ(log, (Log{"Jump started", "Jump performed", "Jump canceled"}));
  // Polling reports both edges for this frame although the key has ended up released, so down, up
  // and held are three separate answers.
  EXPECT_TRUE(Input::GetKeyDown(SDL_SCANCODE_SPACE));
  EXPECT_TRUE(Input::GetKeyUp(SDL_SCANCODE_SPACE));
  EXPECT_FALSE(Input::GetKey(SDL_SCANCODE_SPACE));
}

TEST_F(InputActionsTest, DisabledCopyIsSilentAndKeepsStartsAndCancelsPaired) {
  auto map = asset.Instantiate("PlayerControl");
  Log log;
  Record(*map, log);
  InputAction& melee = *map->FindAction("Melee");

  // Copies start disabled.
  Frame([] { Input::InjectKey(SDL_SCANCODE_J, true); });
  EXPECT_FALSE(melee.IsPressed());
  // Enabling while held raises nothing, and neither does the release of that unheard press.
  map->Enable();
  Frame();
  // The held state is known as soon as the copy is enabled, even though no start was raised for
  // it. Polling and callbacks may therefore disagree about whether a press was heard.
  EXPECT_TRUE(melee.IsPressed());
  Frame([] { Input::InjectKey(SDL_SCANCODE_J, false); });
  EXPECT_EQ(log, Log{});

  // Disabling while held raises no cancel; the release after enabling again does.
  Frame([] { Input::InjectKey(SDL_SCANCODE_J, true); });
  map->Disable();
  Frame();
  map->Enable();
  Frame([] { Input::InjectKey(SDL_SCANCODE_J, false); });
  // The cancel belongs to the start heard before the copy was disabled. Dropping it would leave a
  // listener with a start that has no end.
  EXPECT_EQ(log, (Log{"Melee started", "Melee performed", "Melee canceled"}));

  // A hold that starts and ends while disabled is never heard, and does not stick.
  log.clear();
  map->Disable();
  Frame([] { Input::InjectKey(SDL_SCANCODE_J, true); });
  Frame([] { Input::InjectKey(SDL_SCANCODE_J, false); });
  map->Enable();
  Frame([] { Input::InjectKey(SDL_SCANCODE_J, true); });
  // Had the hold made while disabled been kept, this press would count as a second holder of Melee
  // and raise nothing.
  EXPECT_EQ(log, (Log{"Melee started", "Melee performed"}));
}

TEST_F(InputActionsTest, CopiesHearEventsIndependently) {
  auto first = EnabledCopy();
  auto second = EnabledCopy();
  Log log;
  Record(*first, log, "1:");
  Record(*second, log, "2:");

  Frame([] { Input::InjectKey(SDL_SCANCODE_J, true); });
  // Copies hear an event one after the other in the order they were made, and each gets both
  // phases before the next copy has its turn.
  EXPECT_EQ(log, (Log{"1:Melee started", "1:Melee performed", "2:Melee started", "2:Melee performed"}));

  log.clear();
  second->Disable();
  Frame([] { Input::InjectKey(SDL_SCANCODE_J, false); });
  Frame([] { Input::InjectKey(SDL_SCANCODE_A, true); });
  // The second copy is disabled before the release, so its Melee start gets no cancel here, while
  // the first copy carries on undisturbed.
  EXPECT_EQ(log, (Log{"1:Melee canceled", "1:D Left started", "1:D Left performed"}));
  EXPECT_TRUE(first->FindAction("D Left")->IsPressed());
  EXPECT_FALSE(second->FindAction("D Left")->IsPressed());

  // Destroying one copy leaves the other working.
  log.clear();
  first.reset();
  // The A key is still down at this point. Enabling raises nothing for a control already held, so
  // the log below shows only the new press of D.
  second->Enable();
  Frame([] { Input::InjectKey(SDL_SCANCODE_D, true); });
  EXPECT_EQ(log, (Log{"2:D Right started", "2:D Right performed"}));
}

TEST_F(InputActionsTest, LeftStickBecomesDigitalPastTheDeadZoneWithHysteresis) {
  auto map = EnabledCopy();
  Log log;
  Record(*map, log);
  struct Step {
    float x;
    Log expected;  // phases raised by this step
  };
  // The steps form one sequence, each starting from the state the last one left. The direction is
  // pressed at 0.5 but let go only between 0.41 and 0.39, so -0.45 keeps a hold alive and yet
  // cannot start one. The last step crosses from right to left in one frame and must cancel the
  // old direction before it starts the new.
  const Step steps[] = {
      {-0.3f, {}},
      {-0.49f, {}},
      {-0.5f, {"D Left started", "D Left performed"}},
      {-0.9f, {}},
      {-0.45f, {}},  // inside the press zone's margin: still held
      {-0.41f, {}},
      {-0.39f, {"D Left canceled"}},
      {-0.45f, {}},  // not yet far enough to press again
      {0.7f, {"D Right started", "D Right performed"}},
      {-0.7f, {"D Right canceled", "D Left started", "D Left performed"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.x);
    log.clear();
    Frame([&] { Input::InjectGamepadAxis(SDL_CONTROLLER_AXIS_LEFTX, step.x); });
    EXPECT_EQ(log, step.expected);
  }
  // The stick rests at -0.7 here and D Left is held, so a true answer could come only from
  // counting the stick as a key.
  EXPECT_FALSE(Input::AnyKey()) << "stick directions are not buttons";

  // From SDL's raw axis values, on another pad: the vertical axis does not move left or right.
  log.clear();
  // Pad 7 reports its own horizontal axis as centred. Pads are merged, so this must not overrule
  // the injected pad, which still holds left.
  Frame([] {
    Input::HandleEvent(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 0, 7));
    Input::HandleEvent(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTY, -32768, 7));
  });
  EXPECT_EQ(log, Log{}) << "the first pad still holds left";
  EXPECT_TRUE(Input::GetControl(Control::Pad(GamepadControl::LeftStickUp)));
  // Centring the injected pad now ends the hold, because pad 7 has only its vertical axis pushed.
  Frame([] { Input::InjectGamepadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f); });
  EXPECT_EQ(log, Log{"D Left canceled"});
  Frame([] { Input::HandleEvent(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTX, -32768, 7)); });
  // The log was not cleared after the previous check, so the earlier cancel stands in front of the
  // new press.
  EXPECT_EQ(log, (Log{"D Left canceled", "D Left started", "D Left performed"}));
}

TEST_F(InputActionsTest, KeyPollingIgnoresRepeatsAndMergesPads) {
  // Left Ctrl is bound to no action in this map, which shows that polling works on keys directly
  // and needs no copy of a map.
  Frame([] { Input::HandleEvent(KeyEvent(SDL_SCANCODE_LCTRL, true)); });
  EXPECT_TRUE(Input::GetKey(SDL_SCANCODE_LCTRL));
  EXPECT_TRUE(Input::GetKeyDown(SDL_SCANCODE_LCTRL));
  EXPECT_TRUE(Input::AnyKey());
  Frame([] { Input::HandleEvent(KeyEvent(SDL_SCANCODE_LCTRL, true, 1)); });
  EXPECT_FALSE(Input::GetKeyDown(SDL_SCANCODE_LCTRL)) << "a repeat is not a press";
  Frame([] { Input::HandleEvent(KeyEvent(SDL_SCANCODE_LCTRL, false)); });
  EXPECT_TRUE(Input::GetKeyUp(SDL_SCANCODE_LCTRL));
  EXPECT_FALSE(Input::GetKey(SDL_SCANCODE_LCTRL));
  // The repeat comes when the key is already up. Taking it for a press would leave the key held
  // with no release to follow.
  Frame([] { Input::HandleEvent(KeyEvent(SDL_SCANCODE_LCTRL, true, 1)); });
  EXPECT_FALSE(Input::GetKey(SDL_SCANCODE_LCTRL)) << "a repeat after release does not hold the key";
  EXPECT_FALSE(Input::AnyKey());

  // Two pads hold the same button; the control is up only when both let go. Unplugging a pad lets go.
  auto map = EnabledCopy();
  Log log;
  Record(*map, log);
  const Control south = Control::Pad(GamepadControl::ButtonSouth);
  Frame([] {
    Input::HandleEvent(PadButtonEvent(SDL_CONTROLLER_BUTTON_A, true, 1));
    Input::HandleEvent(PadButtonEvent(SDL_CONTROLLER_BUTTON_A, true, 2));
  });
  EXPECT_TRUE(Input::GetControlDown(south));
  EXPECT_TRUE(Input::AnyKey());
  Frame([] { Input::HandleEvent(PadButtonEvent(SDL_CONTROLLER_BUTTON_A, false, 1)); });
  // Pad 1 has let go but pad 2 still holds the button, so the merged control stays down and shows
  // no up edge.
  EXPECT_TRUE(Input::GetControl(south));
  EXPECT_FALSE(Input::GetControlUp(south));
  // No button-up event is sent for pad 2. The removal alone must release what the pad held, and
  // the release must reach the action as a normal cancel.
  Frame([] { Input::HandleEvent(PadRemovedEvent(2)); });
  EXPECT_FALSE(Input::GetControl(south));
  EXPECT_TRUE(Input::GetControlUp(south));
  EXPECT_EQ(log, (Log{"Jump started", "Jump performed", "Jump canceled"}));
}

TEST_F(InputActionsTest, ScriptedPressesCountAsOneMoreBindingInEventOrder) {
  auto map = EnabledCopy();
  Log log;
  Record(*map, log);

  // The scripted press lies between two key changes, and the expected log keeps it there. Device
  // events and scripted presses must be delivered in one common order, not one kind after the
  // other.
  Frame([] {
    Input::InjectKey(SDL_SCANCODE_J, true);
    ActionMap::InjectAction("Jump", true);
    Input::InjectKey(SDL_SCANCODE_J, false);
  });
  EXPECT_EQ(log,
            (Log{"Melee started", "Melee performed", "Jump started", "Jump performed", "Melee canceled"}));
  EXPECT_TRUE(map->FindAction("Jump")->IsPressed());

  // The key joins the scripted hold; the action ends with the last of the two.
  log.clear();
  Frame([] { Input::InjectKey(SDL_SCANCODE_SPACE, true); });
  // The scripted press lets go while the space key still holds Jump, so nothing is raised until
  // the key is released as well.
  Frame([] { ActionMap::InjectAction("Jump", false); });
  EXPECT_EQ(log, Log{});
  Frame([] { Input::InjectKey(SDL_SCANCODE_SPACE, false); });
  EXPECT_EQ(log, Log{"Jump canceled"});

  // Queued before the frame began: heard before that frame's device events. Unknown names do nothing.
  log.clear();
  // Queued outside a frame, so the BeginFrame that follows must not throw it away.
  ActionMap::InjectAction("D Left", true);
  ActionMap::InjectAction("No Such Action", true);
  Frame([] { Input::InjectKey(SDL_SCANCODE_D, true); });
  EXPECT_EQ(log, (Log{"D Left started", "D Left performed", "D Right started", "D Right performed"}));

  // A second dispatch in the same frame delivers only what came after the first.
  log.clear();
  // No new frame is begun here. The first dispatch delivers all three phases and the second must
  // find nothing left, or the log would hold them twice.
  Input::InjectKey(SDL_SCANCODE_J, true);
  Input::InjectKey(SDL_SCANCODE_J, false);
  ActionMap::DispatchAll();
  ActionMap::DispatchAll();
  EXPECT_EQ(log, (Log{"Melee started", "Melee performed", "Melee canceled"}));
}

TEST_F(InputActionsTest, CallbacksMayChangeSubscriptionsAndCopiesWhileDispatching) {
  auto first = EnabledCopy();
  auto second = EnabledCopy();
  auto third = EnabledCopy();
  Log log;
  InputAction& melee = *first->FindAction("Melee");
  int self = 0;
  int later = 0;
  // The first callback removes itself and the one after it, adds a new one, disables the third copy and
  // destroys the second.
  self = melee.Subscribe(ActionPhase::Started, [&](const CallbackContext&) {
    log.push_back("first");
    // Both ids are captured by reference because Subscribe returns them only after the callback
    // has been handed over. They are set before the first frame runs, so the callback sees the
    // final values.
    melee.Unsubscribe(ActionPhase::Started, self);
    melee.Unsubscribe(ActionPhase::Started, later);
    melee.Subscribe(ActionPhase::Started, [&](const CallbackContext&) { log.push_back("added"); });
    third->Disable();
    second.reset();
  });
  later = melee.Subscribe(ActionPhase::Started, [&](const CallbackContext&) { log.push_back("later"); });
  melee.Subscribe(ActionPhase::Started, [&](const CallbackContext&) { log.push_back("last"); });
  second->FindAction("Melee")->Subscribe(ActionPhase::Started,
                                         [&](const CallbackContext&) { log.push_back("2"); });
  third->FindAction("Melee")->Subscribe(ActionPhase::Started,
                                        [&](const CallbackContext&) { log.push_back("3"); });

  Frame([] { Input::InjectKey(SDL_SCANCODE_J, true); });
  // The callback after the removed one still runs, the removed one does not, and the one added
  // during the phase waits for a later start. The destroyed and the disabled copy stay silent
  // although they were enabled when the event came in.
  EXPECT_EQ(log, (Log{"first", "last"}));
  EXPECT_EQ(second, nullptr);

  Frame([] { Input::InjectKey(SDL_SCANCODE_J, false); });
  Frame([] { Input::InjectKey(SDL_SCANCODE_J, true); });
  // On the second press the subscriber called first is gone and the added one takes its turn at
  // the end, after the one subscribed before it.
  EXPECT_EQ(log, (Log{"first", "last", "last", "added"}));

  // Disabling its own copy silences the rest of that phase and the phases after it.
  log.clear();
  InputAction& pause = *first->FindAction("Pause");
  pause.Subscribe(ActionPhase::Started, [&](const CallbackContext&) {
    log.push_back("pause");
    first->Disable();
  });
  pause.Subscribe(ActionPhase::Started, [&](const CallbackContext&) { log.push_back("after disable"); });
  pause.Subscribe(ActionPhase::Performed, [&](const CallbackContext&) { log.push_back("after disable"); });
  Frame([] { Input::InjectKey(SDL_SCANCODE_ESCAPE, true); });
  // Neither the second Started callback nor the Performed one may run once the copy is disabled,
  // so a single entry remains.
  EXPECT_EQ(log, Log{"pause"});

  // A callback that destroys its own copy stops that copy's remaining callbacks, and the copies after it
  // still hear the event; copies made by a callback know what is held without hearing it start.
  log.clear();
  first->Enable();
  std::unique_ptr<ActionMap> made;
  std::vector<std::unique_ptr<ActionMap>> crowd;
  auto doomed = EnabledCopy();
  auto witness = EnabledCopy();
  witness->FindAction("Jump")->Subscribe(ActionPhase::Started,
                                         [&](const CallbackContext&) { log.push_back("witness"); });
  doomed->FindAction("Jump")->Subscribe(ActionPhase::Started, [&](const CallbackContext&) {
    log.push_back("doomed");
    // Destroys the copy whose callback is running. The body goes on to use its captures, so the
    // dispatcher has to keep the running callback alive after its copy is gone.
    doomed.reset();
    made = EnabledCopy();
    Record(*made, log, "made:");
    // Fifty more copies make the set of copies grow while the dispatch is walking through it; a
    // reference or iterator kept across the callback could then point at storage that has moved.
    for (int i = 0; i < 50; ++i) crowd.push_back(EnabledCopy());
  });
  doomed->FindAction("Jump")->Subscribe(ActionPhase::Performed,
                                        [&](const CallbackContext&) { log.push_back("must not run"); });
  Frame([] { Input::InjectKey(SDL_SCANCODE_SPACE, true); });
  EXPECT_EQ(log, (Log{"doomed", "witness"}));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->FindAction("Jump")->IsPressed());
  // The J key was pressed several frames ago and not released, so a copy made in the middle of a
  // dispatch must take over older holds as well as the one being delivered.
  EXPECT_TRUE(made->FindAction("Melee")->IsPressed());
  Frame([] {
    Input::InjectKey(SDL_SCANCODE_SPACE, false);
    Input::InjectKey(SDL_SCANCODE_SPACE, true);
  });
  // The copy made during the first press did not hear it start, so the release raises no cancel
  // for it. The new press is its first start. The fifty other copies have no subscribers and leave
  // nothing in the log.
  EXPECT_EQ(log, (Log{"doomed", "witness", "witness", "made:Jump started", "made:Jump performed"}));
}

TEST_F(InputActionsTest, CallbackContextNamesTheControl) {
  auto map = EnabledCopy();
  // Optional because a scripted press comes from no device control.
  std::vector<std::optional<Control>> controls;
  std::vector<bool> values;
  for (ActionPhase phase : {ActionPhase::Started, ActionPhase::Canceled}) {
    map->FindAction("Melee")->Subscribe(phase, [&](const CallbackContext& c) {
      controls.push_back(c.control);
      values.push_back(c.ReadButton());
    });
  }
  Frame([] {
    Input::InjectGamepadButton(SDL_CONTROLLER_BUTTON_X, true);
    Input::InjectGamepadButton(SDL_CONTROLLER_BUTTON_X, false);
    // Comes after the pad has let go, so it begins a new hold and adds a third entry. It is not
    // released, so no second cancel follows.
    ActionMap::InjectAction("Melee", true);
  });
  ASSERT_EQ(controls.size(), 3u);
  EXPECT_EQ(controls[0], Control::Pad(GamepadControl::ButtonWest));
  EXPECT_EQ(controls[1], Control::Pad(GamepadControl::ButtonWest));
  EXPECT_EQ(controls[2], std::nullopt);
  // The button reads true on a start and false on a cancel, for a scripted start just as for the
  // pad's.
  EXPECT_EQ(values, (std::vector<bool>{true, false, true}));
}

// ---- Control paths ----

// What a recording writes: an action's name goes down with the first control that holds it and up with
// the last, once however many copies hear it; scripted presses and unbound keys are not the player's input.
TEST_F(InputActionsTest, HeldObserverReportsEachActionHoldOnce) {
  auto first = EnabledCopy();
  auto second = asset.Instantiate("PlayerControl");  // disabled copies count as well
  Log log;
  ActionMap::SetHeldObserver(
      [&log](const std::string& action, bool down) { log.push_back(action + (down ? " down" : " up")); });
  // Two copies contain Jump, yet one report is expected: holds are counted by action name across
  // the copies. The two controls then take the count through 1, 2, 1 and 0, which gives one down
  // and one up.
  Frame([] { Input::InjectKey(SDL_SCANCODE_SPACE, true); });
  Frame([] { Input::InjectGamepadButton(SDL_CONTROLLER_BUTTON_A, true); });
  Frame([] { Input::InjectKey(SDL_SCANCODE_SPACE, false); });
  EXPECT_EQ(log, (Log{"Jump down"})) << "the pad still holds Jump";
  Frame([] { Input::InjectGamepadButton(SDL_CONTROLLER_BUTTON_A, false); });
  EXPECT_EQ(log, (Log{"Jump down", "Jump up"}));

  log.clear();
  // A press and release within one frame must give both reports. The scripted Melee is left out
  // although it does hold the action, so a recording would not pick up presses that a script put
  // in.
  Frame([] {
    Input::InjectKey(SDL_SCANCODE_D, true);
    Input::InjectKey(SDL_SCANCODE_X, true);  // bound to nothing
    ActionMap::InjectAction("Melee", true);
    Input::InjectKey(SDL_SCANCODE_D, false);
  });
  Frame([] { Input::HandleEvent(KeyEvent(SDL_SCANCODE_D, true, 1)); });  // a repeat is no press
  EXPECT_EQ(log, (Log{"D Right down", "D Right up"}));

  ActionMap::SetHeldObserver(nullptr);
  Frame([] { Input::InjectKey(SDL_SCANCODE_J, true); });
  EXPECT_EQ(log.size(), 2u) << "no reports once the observer is gone";
}

// The copy is left disabled throughout, so the answer cannot depend on a copy being enabled. X
// also stays down to the end, which shows that it does not count even after Jump is released.
TEST_F(InputActionsTest, AnyActionHeldCountsControlsAndScriptedPressesAlike) {
  auto map = asset.Instantiate("PlayerControl");
  EXPECT_FALSE(ActionMap::AnyActionHeld());
  Frame([] { Input::InjectKey(SDL_SCANCODE_X, true); });
  EXPECT_FALSE(ActionMap::AnyActionHeld()) << "a key bound to nothing";
  Frame([] { Input::InjectKey(SDL_SCANCODE_SPACE, true); });
  EXPECT_TRUE(ActionMap::AnyActionHeld());
  Frame([] { Input::InjectKey(SDL_SCANCODE_SPACE, false); });
  EXPECT_FALSE(ActionMap::AnyActionHeld());
  Frame([] { ActionMap::InjectAction("Jump", true); });
  EXPECT_TRUE(ActionMap::AnyActionHeld()) << "a replay's press holds as a key does";
  Frame([] { ActionMap::InjectAction("Jump", false); });
  EXPECT_FALSE(ActionMap::AnyActionHeld());
}

TEST(ControlPathTest, ReadsKeyboardAndGamepadPaths) {
  // Device and control names ignore case, as the path with LEFTCTRL shows. The names are the
  // path's own and can differ from SDL's: enter stands for SDL's Return key, and upArrow for its
  // Up key.
  const std::pair<const char*, Control> cases[] = {
      {"<Keyboard>/j", Control::Key(SDL_SCANCODE_J)},
      {"<Keyboard>/a", Control::Key(SDL_SCANCODE_A)},
      {"<Keyboard>/z", Control::Key(SDL_SCANCODE_Z)},
      {"<Keyboard>/0", Control::Key(SDL_SCANCODE_0)},
      {"<Keyboard>/7", Control::Key(SDL_SCANCODE_7)},
      {"<Keyboard>/space", Control::Key(SDL_SCANCODE_SPACE)},
      {"<Keyboard>/escape", Control::Key(SDL_SCANCODE_ESCAPE)},
      {"<Keyboard>/enter", Control::Key(SDL_SCANCODE_RETURN)},
      {"<Keyboard>/tab", Control::Key(SDL_SCANCODE_TAB)},
      {"<Keyboard>/leftShift", Control::Key(SDL_SCANCODE_LSHIFT)},
      {"<Keyboard>/leftCtrl", Control::Key(SDL_SCANCODE_LCTRL)},
      {"<Keyboard>/upArrow", Control::Key(SDL_SCANCODE_UP)},
      {"<Keyboard>/leftArrow", Control::Key(SDL_SCANCODE_LEFT)},
      {"<Keyboard>/f1", Control::Key(SDL_SCANCODE_F1)},
      {"<Keyboard>/f12", Control::Key(SDL_SCANCODE_F12)},
      {"<keyboard>/LEFTCTRL", Control::Key(SDL_SCANCODE_LCTRL)},
      {"<Gamepad>/buttonSouth", Control::Pad(GamepadControl::ButtonSouth)},
      {"<Gamepad>/buttonNorth", Control::Pad(GamepadControl::ButtonNorth)},
      {"<Gamepad>/buttonWest", Control::Pad(GamepadControl::ButtonWest)},
      {"<Gamepad>/buttonEast", Control::Pad(GamepadControl::ButtonEast)},
      {"<Gamepad>/start", Control::Pad(GamepadControl::Start)},
      {"<Gamepad>/select", Control::Pad(GamepadControl::Select)},
      {"<Gamepad>/leftShoulder", Control::Pad(GamepadControl::LeftShoulder)},
      {"<Gamepad>/rightTrigger", Control::Pad(GamepadControl::RightTrigger)},
      {"<Gamepad>/dpad/left", Control::Pad(GamepadControl::DpadLeft)},
      {"<Gamepad>/dpad/down", Control::Pad(GamepadControl::DpadDown)},
      {"<Gamepad>/leftStick/left", Control::Pad(GamepadControl::LeftStickLeft)},
      {"<Gamepad>/leftStick/up", Control::Pad(GamepadControl::LeftStickUp)},
  };
  for (const auto& [path, control] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ParseControlPath(path), control);
  }
}

TEST(ControlPathTest, RefusesUnknownPaths) {
  // Covers the ways a path can be nearly right: a device without a control, a stray space, a
  // function key outside 1 to 12, missing angle brackets, a stick or dpad without a direction, an
  // extra segment, and a control that belongs to the other device. Each must give no value, not
  // the nearest match.
  for (const char* path :
       {"", "<Keyboard>", "<Keyboard>/", "<Keyboard>/jj", "<Keyboard>/ j", "<Keyboard>/f13", "<Keyboard>/f0",
        "Keyboard/j", "<Mouse>/leftButton", "<Keyboard>/j/x", "<Gamepad>/dpad", "<Gamepad>/dpad/sideways",
        "<Gamepad>/leftStick", "<Gamepad>/buttonSouth/x", "<Gamepad>/leftStick/left/x", "<Gamepad>/j",
        "<Keyboard>/buttonSouth"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ParseControlPath(path), std::nullopt);
  }
}

TEST(ControlPathTest, EveryNamedControlReadsBackFromItsPath) {
  std::vector<std::string> seen;
  // Casts each index to the enumeration, so the controls must be numbered from 0 without gaps up
  // to the count.
  for (int i = 0; i < kGamepadControlCount; ++i) {
    const Control control = Control::Pad(GamepadControl(i));
    const std::string path = ControlPath(control);
    SCOPED_TRACE(path);
    EXPECT_EQ(ParseControlPath(path), control);
    seen.push_back(path);
  }
  int namedKeys = 0;
  // Starts at 1 because scancode 0 is SDL's value for an unknown key.
  for (int key = 1; key < SDL_NUM_SCANCODES; ++key) {
    const Control control = Control::Key(SDL_Scancode(key));
    const std::string path = ControlPath(control);
    // Keys that have no name get a path containing their scancode. They are skipped, since only
    // named paths are required to read back.
    if (path.find("/scancode") != std::string::npos) continue;
    SCOPED_TRACE(path);
    EXPECT_EQ(ParseControlPath(path), control);
    seen.push_back(path);
    ++namedKeys;
  }
  // Asks for at least 63 named keys. Without this floor, a ControlPath that named no key would
  // skip the whole loop and still pass.
  EXPECT_GE(namedKeys, 26 + 10 + 12 + 15);
  // Sorting brings equal paths next to each other, so adjacent_find is enough to detect a path
  // shared by two controls, even between keyboard and gamepad.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "two controls share a path";
}

// ---- Action map files ----

TEST(ActionMapAssetTest, ReadsMapsActionsAndBindingsInOrder) {
  std::string error;
  auto asset = ActionMapAsset::Parse(nlohmann::json::parse(R"({"maps": [
      {"name": "PlayerControl", "actions": [
        {"name": "Melee", "type": "Button", "bindings": ["<Keyboard>/j", "<Gamepad>/buttonWest"]},
        {"name": "Dash", "bindings": ["<Keyboard>/l"]},
        {"name": "Scripted Only"}]},
      {"name": "Menu", "actions": []}]})"),
                                     "controls.json", error);
  ASSERT_TRUE(asset) << error;
  ASSERT_EQ(asset->Maps().size(), 2u);
  const ActionMapDefinition* player = asset->FindMap("PlayerControl");
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(player->actions.size(), 3u);
  EXPECT_EQ(player->actions[0].name, "Melee");
  ASSERT_EQ(player->actions[0].bindings.size(), 2u);
  EXPECT_EQ(player->actions[0].bindings[1].path, "<Gamepad>/buttonWest");
  EXPECT_EQ(player->actions[0].bindings[1].control, Control::Pad(GamepadControl::ButtonWest));
  EXPECT_EQ(player->actions[1].name, "Dash");
  // An action may leave out its bindings altogether. No control can then press it, but
  // InjectAction can still reach an action by name.
  EXPECT_TRUE(player->actions[2].bindings.empty());
  EXPECT_EQ(asset->FindMap("Nope"), nullptr);
  // A name that is not in the file gives null and no error, so callers have to check before they
  // use the copy.
  EXPECT_EQ(asset->Instantiate("Nope"), nullptr);

  auto copy = asset->Instantiate("PlayerControl");
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->Enabled());
  ASSERT_EQ(copy->ActionCount(), 3u);
  EXPECT_EQ(copy->ActionAt(1).name, "Dash");
  // Looking an action up by name and by index must give the same object, so that subscriptions
  // made through one are seen through the other.
  EXPECT_EQ(copy->FindAction("Scripted Only"), &copy->ActionAt(2));
  // Action names are matched with their case, unlike control paths.
  EXPECT_EQ(copy->FindAction("melee"), nullptr);
}

TEST(ActionMapAssetTest, RefusesBadFilesNamingWhatIsWrong) {
  // The fragments are pieces that must appear somewhere in the message. Its remaining wording and
  // their order are left free.
  struct Case {
    const char* json;
    std::vector<std::string> fragments;
  };
  // A map or action that has no usable name is pointed to by its position, counted from 1, as in
  // "map #1"; one with a name is quoted. Misspelt keys such as "bindngs" are refused, since
  // ignoring them would leave an action silently without bindings.
  const Case cases[] = {
      {R"([])", {"controls.json", "\"maps\""}},
      {R"({"maps": {}})", {"controls.json", "\"maps\""}},
      {R"({"maps": [], "extra": 1})", {"controls.json", "\"extra\""}},
      {R"({"maps": [{"actions": []}]})", {"controls.json", "map #1", "\"name\""}},
      {R"({"maps": [{"name": "P"}]})", {"controls.json", "map \"P\"", "\"actions\""}},
      {R"({"maps": [{"name": "P", "actions": [{"name": ""}]}]})", {"map \"P\"", "action #1", "\"name\""}},
      {R"({"maps": [{"name": "P", "actions": [{"name": "Melee", "bindngs": []}]}]})",
       {"controls.json", "action \"Melee\"", "\"bindngs\""}},
      {R"({"maps": [{"name": "P", "actions": [{"name": "Melee", "bindings": ["<Keyboard>/jj"]}]}]})",
       {"controls.json", "map \"P\"", "action \"Melee\"", "binding \"<Keyboard>/jj\"",
        "unknown control path"}},
      {R"({"maps": [{"name": "P", "actions": [{"name": "Melee", "bindings": ["<Keyboard>/j", 5]}]}]})",
       {"action \"Melee\"", "binding 5"}},
      {R"({"maps": [{"name": "P", "actions": [{"name": "Melee", "bindings": "<Keyboard>/j"}]}]})",
       {"action \"Melee\"", "\"bindings\""}},
      {R"({"maps": [{"name": "P", "actions": [{"name": "Aim", "type": "Value"}]}]})",
       {"action \"Aim\"", "\"type\"", "\"Value\""}},
      {R"({"maps": [{"name": "P", "actions": [{"name": "Jump"}, {"name": "Jump"}]}]})",
       {"action \"Jump\"", "declared twice"}},
      {R"({"maps": [{"name": "P", "actions": []}, {"name": "P", "actions": []}]})",
       {"map \"P\"", "declared twice"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    // The text of each case is valid JSON, so the library's parse succeeds and the refusal comes
    // from the checks on its content.
    EXPECT_FALSE(ActionMapAsset::Parse(nlohmann::json::parse(c.json), "controls.json", error));
    for (const std::string& fragment : c.fragments)
      EXPECT_NE(error.find(fragment), std::string::npos) << error;
  }
}

TEST(ActionMapAssetTest, LoadFileReportsMissingAndMalformedFiles) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "inkblade_input_test";
  std::filesystem::create_directories(dir);
  const std::string broken = (dir / "broken.json").string();
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before LoadFile opens the file.
  std::ofstream(broken) << R"({"maps": [)";
  const std::string good = (dir / "good.json").string();
  std::ofstream(good) << kPlayerControl;

  std::string error;
  EXPECT_FALSE(ActionMapAsset::LoadFile((dir / "missing.json").string(), error));
  EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
  EXPECT_FALSE(ActionMapAsset::LoadFile(broken, error));
  // The broken text is one line of ten characters, so 1:10 points at the last of them, where the
  // input ends too early.
  EXPECT_NE(error.find("broken.json:1:10: not valid JSON"), std::string::npos) << error;
  auto asset = ActionMapAsset::LoadFile(good, error);
  ASSERT_TRUE(asset) << error;
  EXPECT_NE(asset->FindMap("PlayerControl"), nullptr);
}

// ---- Input scripts ----

using Kind = InputScript::Event::Kind;

TEST(InputScriptTest, ReadsActionAndPointerLines) {
  // Line is the place in the source text counted from 1, kept with each event so that later
  // messages can point back to it.
  struct Expected {
    int frame;
    Kind kind;
    std::string action;
    Vec2 position;
    bool down;
    int line;
  };
  struct Case {
    const char* text;
    std::vector<Expected> events;
  };
  const Case cases[] = {
      {"10 D Left down", {{10, Kind::Action, "D Left", {}, true, 1}}},
      {"0 Jump up\n", {{0, Kind::Action, "Jump", {}, false, 1}}},
      {"  5\tPower   Skill  down  # hold the skill", {{5, Kind::Action, "Power Skill", {}, true, 1}}},
      {"# warm-up\n\n   \n3 Jump down\r\n4 Jump up\r\n",
       {{3, Kind::Action, "Jump", {}, true, 4}, {4, Kind::Action, "Jump", {}, false, 5}}},
      {"30 pointer 640 360.5 down\n31 pointer 0 720 up",
       {{30, Kind::Pointer, "", {640, 360.5f}, true, 1}, {31, Kind::Pointer, "", {0, 720}, false, 2}}},
      {"7 Jump down\n7 Jump up\n7 Melee down",
       {{7, Kind::Action, "Jump", {}, true, 1},
        {7, Kind::Action, "Jump", {}, false, 2},
        {7, Kind::Action, "Melee", {}, true, 3}}},
      {"", {}},
      {"# only a comment", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto script = InputScript::Parse(c.text, "run.txt", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->Events().size(), c.events.size());
    for (std::size_t i = 0; i < c.events.size(); ++i) {
      const InputScript::Event& got = script->Events()[i];
      const Expected& want = c.events[i];
      EXPECT_EQ(got.frame, want.frame);
      EXPECT_EQ(got.kind, want.kind);
      EXPECT_EQ(got.action, want.action);
      // Positions are compared for pointer events only, as an action line carries none.
      if (want.kind == Kind::Pointer) {
        EXPECT_EQ(got.position, want.position);
      }
      EXPECT_EQ(got.down, want.down);
      EXPECT_EQ(got.line, want.line);
    }
  }
}

TEST(InputScriptTest, EventsAtGivesOneFrameInFileOrder) {
  std::string error;
  auto script =
      InputScript::Parse("2 A down\n5 B down\n5 A up\n5 pointer 1 2 down\n9 B up\n", "run.txt", error);
  ASSERT_TRUE(script) << error;
  // Turns one frame's events into short strings, so a wrong order and a wrong selection both show
  // in a single comparison.
  auto names = [&](int frame) {
    std::vector<std::string> list;
    for (const auto& e : script->EventsAt(frame))
      list.push_back(e.kind == Kind::Pointer ? "pointer" : e.action + (e.down ? " down" : " up"));
    return list;
  };
  EXPECT_EQ(names(5), (std::vector<std::string>{"B down", "A up", "pointer"}));
  EXPECT_EQ(names(2), (std::vector<std::string>{"A down"}));
  // Frames before the first event, between events and after the last one give an empty range, so a
  // player can ask for each frame in turn without checking first.
  EXPECT_TRUE(names(0).empty());
  EXPECT_TRUE(names(3).empty());
  EXPECT_TRUE(names(10).empty());
  EXPECT_EQ(script->LastFrame(), 9);
}

TEST(InputScriptTest, RefusesBadLinesWithFileAndLine) {
  struct Case {
    const char* text;
    const char* where;
    const char* fragment;
  };
  const Case cases[] = {
      {"x Jump down", "run.txt:1: ", "'x' is not a frame number"},
      {"-1 Jump down", "run.txt:1: ", "not a frame number"},
      {"1.5 Jump down", "run.txt:1: ", "not a frame number"},
      {"99999999999 Jump down", "run.txt:1: ", "too large"},
      {"10", "run.txt:1: ", "expected an action"},
      {"10 D Left", "run.txt:1: ", "'down' or 'up'"},
      {"10 Jump Down", "run.txt:1: ", "got 'Down'"},
      {"10 down", "run.txt:1: ", "missing the action name"},
      {"# header\n\n1 Jump sideways", "run.txt:3: ", "'sideways'"},
      {"5 Jump down\n3 Jump up", "run.txt:2: ", "frame 3 comes after frame 5"},
      {"1 pointer 10 down", "run.txt:1: ", "FRAME pointer X Y"},
      {"1 pointer 10 abc down", "run.txt:1: ", "pointer y 'abc' is not a number"},
      {"1 pointer 1300 10 down", "run.txt:1: ", "outside the screen"},
      {"1 pointer 10 -2 down", "run.txt:1: ", "outside the screen"},
      {"1 Jump down\n2 Jump up # fine\n2 D Left down # then\n x", "run.txt:4: ", "not a frame number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, "run.txt", error));
    // Searching backwards from position 0 can match only at the start, so this requires the
    // message to begin with the file and line.
    EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

TEST(InputScriptTest, AnUnknownActionNameIsAnErrorListingTheKnownOnes) {
  const std::vector<std::string> known = {"Jump", "D Left", "D Right"};
  struct Case {
    const char* text;
    const char* error;  ///< empty: the text is read
  };
  // Names are compared whole and with their case, so neither "Right" nor "jump" will do. Spaces
  // are reduced before the lookup, which lets "D  Left" match "D Left", and pointer lines are
  // exempt from the check.
  const Case cases[] = {
      {"1 Jump down\n2 D Right down\n3 pointer 5 5 down", ""},
      {"1 Jump down\n2 Right down",
       "run.txt:2: unknown action 'Right'; the actions are 'Jump', 'D Left', 'D Right'"},
      {"1 jump down", "run.txt:1: unknown action 'jump'; the actions are 'Jump', 'D Left', 'D Right'"},
      {"1 D  Left   down", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    // An empty expected error means success. The next line then also requires that a successful
    // parse leaves the error text empty.
    EXPECT_EQ(InputScript::Parse(c.text, "run.txt", error, known).has_value(), *c.error == '\0');
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  EXPECT_TRUE(InputScript::Parse("1 Anything down", "run.txt", error)) << "with no names given, any goes";
}

TEST(InputScriptTest, FormattedEventsReadBackAsThemselves) {
  std::vector<InputScript::Event> events(3);
  events[0].frame = 12, events[0].action = "D Right", events[0].down = true;
  // 0.1f has no exact binary form, so the formatter must write enough digits for the same float to
  // come back. The comparison below is for equality, with no tolerance.
  events[1].frame = 12, events[1].kind = Kind::Pointer, events[1].position = {1279.25f, 0.1f};
  events[2].frame = 400, events[2].action = "Power Skill";
  std::string text;
  for (const auto& e : events) text += InputScript::FormatEvent(e) + "\n";
  // Pins the written form itself; the loop below would also accept any other form that the parser
  // can read back.
  EXPECT_EQ(text.substr(0, text.find('\n')), "12 D Right down");
  std::string error;
  auto script = InputScript::Parse(text, "run.txt", error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->Events().size(), 3u);
  for (std::size_t i = 0; i < events.size(); ++i) {
    const auto& got = script->Events()[i];
    EXPECT_EQ(got.frame, events[i].frame);
    EXPECT_EQ(got.kind, events[i].kind);
    EXPECT_EQ(got.action, events[i].action);
    EXPECT_EQ(got.position, events[i].position) << "positions keep every bit";
    EXPECT_EQ(got.down, events[i].down);
  }
}

TEST(InputScriptTest, LoadReadsAFileAndNamesItInErrors) {
  // Uses the same directory as the action map file test. Creating it again is harmless, and the
  // file names differ, so neither test overwrites the other's files.
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "inkblade_input_test";
  std::filesystem::create_directories(dir);
  const std::string good = (dir / "good.txt").string();
  std::ofstream(good) << "10 D Left down\n20 D Left up\n";
  const std::string bad = (dir / "bad.txt").string();
  std::ofstream(bad) << "10 D Left down\n20 D Left\n";

  std::string error;
  auto script = InputScript::Load(good, error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->Events().size(), 2u);
  EXPECT_FALSE(InputScript::Load(bad, error));
  EXPECT_EQ(error.rfind(bad + ":2: ", 0), 0u) << error;
  EXPECT_FALSE(InputScript::Load((dir / "missing.txt").string(), error));
  EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
