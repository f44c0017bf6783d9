// Animation controllers: parameters moving the state machine, triggers, Any-state transitions, exit
// times, frame events once per pass, the sprite shown, and the errors of bad controller files. Also the
// player's own controller, against a stand-in sheet with the art's animation names and, when the art is
// there, against the real sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/Template.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "support/WorldFixture.h"

using namespace engine;
using testing_support::StepWorld;
namespace fs = std::filesystem;

namespace {

// Receives the frame events as named operations and writes them down.
class AnimatorEventLog : public Component {
 public:
  // One list for all operations, in the order they arrive, so a test can compare a whole sequence
  // and not just counts.
  std::vector<std::string> calls;
  int lastHit = 0;
  void OnIdleStart() { calls.push_back("OnIdleStart"); }
  void OnIdleMid() { calls.push_back("OnIdleMid"); }
  // The damage comes from the event's "arg" in the controller, which is 7 for the "dead" state.
  void Hit(int damage) {
    lastHit = damage;
    calls.push_back("Hit");
  }
  void AttackEnd() { calls.push_back("AttackEnd"); }
  // The player's events; ComboEnd answers as the game's melee does.
  void PlaySoundAttack(int combo) { calls.push_back("PlaySoundAttack " + std::to_string(combo)); }
  void AnimMeleeAttack() { calls.push_back("AnimMeleeAttack"); }
  void ComboEnd() {
    calls.push_back("ComboEnd");
    // combo_ at 1 leads from idle into melee_1, so a swing that ends has to clear it or the
    // request for another would still stand.
    gameObject().GetComponent<Animator>()->SetInteger("combo_", 0);
  }
  void AnimThrowAttack() { calls.push_back("AnimThrowAttack"); }
  void AnimSkillActionA() { calls.push_back("AnimSkillActionA"); }

  // Compares the whole text, so operations logged with an argument have to be asked for with it,
  // as in "PlaySoundAttack 1".
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }

  // Binds the names that controller files give under "operation" to the methods. The text must
  // match the files exactly, and an operation added to the class needs its own line here to be
  // reachable by name.
  static void Declare(TypeBuilder<AnimatorEventLog>& t) {
    t.Op("OnIdleStart", &AnimatorEventLog::OnIdleStart);
    t.Op("OnIdleMid", &AnimatorEventLog::OnIdleMid);
    t.Op("Hit", &AnimatorEventLog::Hit);
    t.Op("AttackEnd", &AnimatorEventLog::AttackEnd);
    t.Op("PlaySoundAttack", &AnimatorEventLog::PlaySoundAttack);
    t.Op("AnimMeleeAttack", &AnimatorEventLog::AnimMeleeAttack);
    t.Op("ComboEnd", &AnimatorEventLog::ComboEnd);
    t.Op("AnimThrowAttack", &AnimatorEventLog::AnimThrowAttack);
    t.Op("AnimSkillActionA", &AnimatorEventLog::AnimSkillActionA);
  }
};

// test_strip has frames f0..f3; "walk" loops them at 10 fps, "once" plays f0, f1 at 10 fps and stops.
const char* kController = R"({
  "parameters": [
    {"name": "speed", "type": "float", "default": 0},
    {"name": "grounded", "type": "bool", "default": true},
    {"name": "combo", "type": "int"},
    {"name": "hurt", "type": "trigger"},
    {"name": "jump", "type": "trigger"},
    {"name": "die", "type": "trigger"}
  ],
  "defaultState": "idle",
  "states": [
    {"name": "idle", "animation": "test_strip:walk",
     "events": [{"frame": 0, "operation": "OnIdleStart"}, {"frame": 2, "operation": "OnIdleMid"}]},
    {"name": "run", "frames": ["test_strip:f1", "test_strip:f2"], "fps": 10},
    {"name": "attack", "animation": "test_strip:once"},
    {"name": "hurt", "animation": "test_strip:once", "speed": 2},
    {"name": "air", "length": 0.5},
    {"name": "dead", "animation": "test_strip:once",
     "events": [{"frame": 1, "operation": "Hit", "arg": 7}, {"frame": "end", "operation": "AttackEnd"}]}
  ],
  "transitions": [
    {"from": "Any", "to": "dead", "conditions": [{"parameter": "die"}]},
    {"from": "Any", "to": "hurt", "conditions": [{"parameter": "hurt"}]},
    {"from": "Any", "to": "air", "conditions": [{"parameter": "grounded", "is": false}]},
    {"from": "idle", "to": "run", "conditions": [{"parameter": "speed", "greater": 0.1}]},
    {"from": "run", "to": "idle", "conditions": [{"parameter": "speed", "less": 0.1}]},
    {"from": "run", "to": "air", "conditions": [{"parameter": "jump"}]},
    {"from": ["idle", "run"], "to": "attack", "conditions": [{"parameter": "combo", "equals": 1}]},
    {"from": "attack", "to": "idle", "hasExitTime": true, "exitTime": 1},
    {"from": "hurt", "to": "idle", "exitTime": 1},
    {"from": "air", "to": "idle", "conditions": [{"parameter": "grounded", "is": true}]}
  ]
})";

class AnimatorTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Several tests provoke warnings on purpose. Quiet mode leaves the log lines available to
    // Log::Kept and Log::Contains, which the tests read.
    Log::SetQuiet(true);
    UseRoots({fs::path(INKBLADE_FIXTURES) / "render", fs::path(INKBLADE_ASSETS)});
  }
  void TearDown() override {
    WorldTest::TearDown();
    Log::SetQuiet(false);
  }
  static void UseRoots(std::vector<fs::path> roots) {
    Resources::SetRoots(std::move(roots));
    SpriteSheet::ClearCache();
    AnimatorController::ClearCache();
  }

  // Builds a controller that is expected to be valid and keeps it in compiled_. The returned
  // reference stays good when the vector grows, since growing moves the owning pointers and not
  // the controllers themselves.
  const AnimatorController& Compile(const nlohmann::json& data) {
    std::vector<std::string> errors;
    compiled_.push_back(AnimatorController::FromJson(data, "test", "animators/test.json", errors));
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_NE(compiled_.back(), nullptr);
    return *compiled_.back();
  }
  const AnimatorController& Basic() { return Compile(nlohmann::json::parse(kController)); }

  // References to components of one object. They must not be used after that object is destroyed.
  struct Rig {
    Animator& animator;
    SpriteRenderer& renderer;
    AnimatorEventLog& log;
  };
  // Puts the three components on one object. The renderer and the log are there before the
  // controller is set, because the start state and its first sprite are expected at once, before
  // the world has taken a step.
  Rig Make(const AnimatorController& controller) {
    auto& o = scene().CreateObject("Hero");
    auto& renderer = o.AddComponent<SpriteRenderer>();
    auto& log = o.AddComponent<AnimatorEventLog>();
    auto& animator = o.AddComponent<Animator>();
    animator.SetController(&controller);
    return {animator, renderer, log};
  }
  // Looks up the expected sprite. Tests compare it with the renderer's by pointer, so both have to
  // come from the same loaded sheet.
  static const Sprite* Frame(const std::string& reference) {
    std::string error;
    return SpriteSheet::FindSprite(reference, error);
  }

  // Owns the controllers, while the animators are given just their addresses. As a member it is
  // destroyed after TearDown has run, so the controllers are still there while the world is taken
  // down.
  std::vector<std::unique_ptr<AnimatorController>> compiled_;
};

// One step of a scripted run: change parameters, advance the world, expect a state.
struct Step {
  // May be empty: the step then only lets time pass.
  std::function<void(Animator&)> act;
  // Given to the world as one step and not split into frames, so 0.3 here is a single long step.
  float seconds;
  const char* state;
};

// Parameters change before the world moves, so a transition they allow is expected within the same
// step. A wrong state does not end the run; the later steps still report theirs.
void RunSteps(Animator& animator, const std::vector<Step>& steps) {
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].act) steps[i].act(animator);
    StepWorld(steps[i].seconds);
    EXPECT_EQ(animator.currentStateName(), steps[i].state) << "after step " << i;
  }
}

TEST_F(AnimatorTest, ParametersMoveTheStateMachine) {
  Rig rig = Make(Basic());
  EXPECT_EQ(rig.animator.currentStateName(), "idle");
  const float frame = 1.0f / 60;
  // The table relies on one transition per step. When grounded becomes true while speed is 2, the
  // state goes from air to idle, and run follows in the next step, though its condition held all
  // along. In the same way "speed 2" changes nothing in the air, since air leads out through
  // grounded alone.
  RunSteps(rig.animator, {
                             {nullptr, frame, "idle"},
                             {[](Animator& a) { a.SetFloat("speed", 1); }, frame, "run"},
                             {nullptr, frame, "run"},
                             {[](Animator& a) { a.SetFloat("speed", 0.05f); }, frame, "idle"},
                             {[](Animator& a) { a.SetBool("grounded", false); }, frame, "air"},  // from Any
                             {[](Animator& a) { a.SetFloat("speed", 2); }, frame, "air"},
                             {[](Animator& a) { a.SetBool("grounded", true); }, frame, "idle"},
                             {nullptr, frame, "run"},  // speed is still 2
                             {[](Animator& a) { a.SetInteger("combo", 1); }, frame, "attack"},
                         });
  // Transitions read ordinary parameters without using them up: combo is still 1 although it has
  // just started the attack. Triggers behave differently, as the next test shows.
  EXPECT_FLOAT_EQ(rig.animator.GetFloat("speed"), 2);
  EXPECT_TRUE(rig.animator.GetBool("grounded"));
  EXPECT_EQ(rig.animator.GetInteger("combo"), 1);
}

TEST_F(AnimatorTest, TriggersStaySetUntilATransitionTakesThem) {
  Rig rig = Make(Basic());
  // The hurt clip has two frames at 10 fps and speed 2, so a pass lasts 0.2 / 2 = 0.1 s. The step
  // that enters it already plays 0.05 s, the second completes the pass, and the third takes the
  // exit to idle. The jump trigger set in idle survives the change to run and is spent by run ->
  // air, so the last run stays.
  RunSteps(rig.animator,
           {
               {[](Animator& a) { a.SetTrigger("hurt"); }, 0.05f, "hurt"},
               {nullptr, 0.05f, "hurt"},  // twice the rate: 0.1 s a pass
               {nullptr, 0.05f, "idle"},  // consumed: Any -> hurt is not taken again
               {nullptr, 0.05f, "idle"},
               {[](Animator& a) {
                  // No step runs between setting and resetting, so no transition gets to see the
                  // trigger.
                  a.SetTrigger("hurt");
                  a.ResetTrigger("hurt");
                },
                0.05f, "idle"},
               {[](Animator& a) { a.SetTrigger("jump"); }, 0.05f, "idle"},  // only run -> air uses it
               {[](Animator& a) { a.SetFloat("speed", 1); }, 0.05f, "run"},
               {nullptr, 0.05f, "air"},  // the trigger waited for it
               {nullptr, 0.05f, "idle"},
               {nullptr, 0.05f, "run"},
               {nullptr, 0.05f, "run"},  // and was spent
           });
}

TEST_F(AnimatorTest, AnyStateDoesNotReenterTheCurrentStateUnlessAllowed) {
  Rig held = Make(Basic());
  held.animator.SetBool("grounded", false);
  // 40 steps of 0.025 s make 1 s, which is 2 passes of the 0.5 s state. normalizedTime goes on
  // counting past 1, and the tolerance of 0.06 is a little more than the 0.05 that one step adds.
  for (int i = 0; i < 40; ++i) StepWorld(1.0f / 40);  // one second in "air", half a second a pass
  EXPECT_EQ(held.animator.currentStateName(), "air");
  EXPECT_NEAR(held.animator.normalizedTime(), 2.0f, 0.06f);

  nlohmann::json data = nlohmann::json::parse(kController);
  // Index 2 is the Any -> air transition. The data has to be changed before it is compiled, as the
  // first rig's controller is a separate one and is not affected.
  data["transitions"][2]["canTransitionToSelf"] = true;
  Rig restarted = Make(Compile(data));
  restarted.animator.SetBool("grounded", false);
  for (int i = 0; i < 40; ++i) StepWorld(1.0f / 40);
  EXPECT_EQ(restarted.animator.currentStateName(), "air");
  // With grounded still false the state is entered anew in each step, so just the last step's time
  // is left: 0.025 / 0.5 = 0.05.
  EXPECT_NEAR(restarted.animator.normalizedTime(), 0.05f, 1e-3f);  // entered again every step
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheEndOfTheClip) {
  Rig rig = Make(Basic());
  rig.animator.SetInteger("combo", 1);
  // This step both enters the attack and plays its first 0.05 s, which is why three more steps are
  // enough to reach 0.2 s.
  StepWorld(0.05f);
  ASSERT_EQ(rig.animator.currentStateName(), "attack");  // 2 frames at 10 fps: 0.2 s
  // Combo at 1 would lead from idle straight into another attack, so it is cleared while the first
  // one plays.
  rig.animator.SetInteger("combo", 0);
  for (int i = 0; i < 3; ++i) {
    StepWorld(0.05f);
    EXPECT_EQ(rig.animator.currentStateName(), "attack");
  }
  EXPECT_NEAR(rig.animator.normalizedTime(), 1.0f, 1e-4f);
  EXPECT_EQ(rig.animator.currentFrame(), 1);  // a clip that does not loop holds its last frame
  // The clip stands at exactly 1.0 and the state is still "attack": a step looks at the exit time
  // before it adds its own time, so the way out is taken one step after the end is reached.
  StepWorld(0.05f);
  EXPECT_EQ(rig.animator.currentStateName(), "idle");
}

TEST_F(AnimatorTest, FrameEventsFireOncePerPass) {
  struct Case {
    const char* name;
    // Each entry is one step of the world, so the same stretch of time can be played in small
    // pieces or in one jump.
    std::vector<float> steps;
    // Frames last 0.1 s and a pass 0.4 s, so frame 0 comes up at 0, 0.4 and 0.8 s and frame 2 at
    // 0.2 and 0.6 s. Nine steps of 0.05 s reach 0.45 s: two starts, one mid. One step of 0.85 s
    // passes all five moments, and events of frames that were jumped over still count.
    int starts, mids;
  };
  // idle: 4 frames at 10 fps, looping; OnIdleStart on frame 0, OnIdleMid on frame 2.
  const Case cases[] = {
      {"first step shows frame 0", {0.01f}, 1, 0},
      {"frame by frame to frame 2", {0.01f, 0.1f, 0.1f}, 1, 1},
      {"into the second pass", std::vector<float>(9, 0.05f), 2, 1},
      {"one long step skipping frames", {0.35f}, 1, 1},
      {"one step over two passes", {0.85f}, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig per case starts the clip and the log from nothing.
    Rig rig = Make(Basic());
    for (float dt : c.steps) StepWorld(dt);
    EXPECT_EQ(rig.log.Count("OnIdleStart"), c.starts);
    EXPECT_EQ(rig.log.Count("OnIdleMid"), c.mids);
    // Destroying is put off until the flush. Doing both here takes the old rig out before the next
    // case steps the world.
    World::Get().Destroy(rig.animator.gameObject());
    World::Get().FlushDestroyed();
  }
}

TEST_F(AnimatorTest, EventsOfAClipThatStopsFireOnceWithTheirArgument) {
  Rig rig = Make(Basic());
  // Set before the first step, so idle is left without having played and OnIdleStart must be
  // missing from the log at the end.
  rig.animator.SetTrigger("die");
  StepWorld(0.05f);
  ASSERT_EQ(rig.animator.currentStateName(), "dead");
  EXPECT_EQ(rig.log.Count("Hit"), 0);
  // The clip is now at 0.15 s, inside frame 1, which runs from 0.1 to 0.2 s. The step before ended
  // at 0.05 s, still in frame 0.
  StepWorld(0.1f);  // into frame 1
  EXPECT_EQ(rig.log.Count("Hit"), 1);
  EXPECT_EQ(rig.log.lastHit, 7);
  EXPECT_EQ(rig.log.Count("AttackEnd"), 0);
  // 0.25 s is past the clip's 0.2 s, which sets off the event whose frame is "end".
  StepWorld(0.1f);  // past the end
  EXPECT_EQ(rig.log.Count("AttackEnd"), 1);
  // Five more seconds in a clip that holds its last frame must not repeat either event.
  for (int i = 0; i < 10; ++i) StepWorld(0.5f);
  EXPECT_EQ(rig.log.calls, (std::vector<std::string>{"Hit", "AttackEnd"}));  // idle was left before it played
}

TEST_F(AnimatorTest, DrivesTheSpriteRendererAtTheAnimatorsSpeed) {
  Rig rig = Make(Basic());
  EXPECT_EQ(rig.renderer.sprite, Frame("test_strip:f0"));  // shown from the start
  StepWorld(0.01f);
  StepWorld(0.1f);
  EXPECT_EQ(rig.animator.currentFrame(), 1);
  EXPECT_EQ(rig.renderer.sprite, Frame("test_strip:f1"));
  // The clip stands at 0.11 s. At double speed the next 0.1 s adds 0.2 and gives 0.31, which is
  // frame 3; 0.05 s more gives 0.41, which wraps around 0.4 to 0.01 and frame 0.
  rig.animator.speed = 2;
  StepWorld(0.1f);
  EXPECT_EQ(rig.renderer.sprite, Frame("test_strip:f3"));
  StepWorld(0.05f);
  EXPECT_EQ(rig.renderer.sprite, Frame("test_strip:f0"));  // looped
  rig.animator.speed = 1;
  // At scale 0 even a whole second adds nothing, so the clip waits at 0.01 s.
  Time::SetTimeScale(0);
  StepWorld(1.0f);
  EXPECT_EQ(rig.renderer.sprite, Frame("test_strip:f0"));
  // 0.2 s at half scale adds 0.1 s: from 0.01 to 0.11, which is frame 1.
  Time::SetTimeScale(0.5f);
  StepWorld(0.2f);
  EXPECT_EQ(rig.renderer.sprite, Frame("test_strip:f1"));
  // The time scale is global, so it goes back to 1 before the steps below, which count on full
  // speed.
  Time::SetTimeScale(1);

  // This is the controller's parameter named "speed", which drives idle -> run. It has nothing to
  // do with the animator's own speed field set above.
  rig.animator.SetFloat("speed", 1);
  StepWorld(0.01f);
  EXPECT_EQ(rig.animator.currentStateName(), "run");
  EXPECT_EQ(rig.renderer.sprite, Frame("test_strip:f1"));  // run's own frame list
  // Play changes state and sprite immediately: no step of the world comes before the two checks.
  rig.animator.Play("dead");
  EXPECT_EQ(rig.animator.currentStateName(), "dead");
  EXPECT_EQ(rig.renderer.sprite, Frame("test_strip:f0"));
}

TEST_F(AnimatorTest, AnAbsurdSpeedStillShowsAFrameOfTheClip) {
  Rig rig = Make(Basic());
  StepWorld(0.01f);
  // At 3e38 a step of 0.1 s adds 3e37 s of clip time. After three steps that is 9e37 s, or 9e38
  // frames at 10 fps, more than a float can hold (about 3.4e38). Infinity gets there in the first
  // step. The frame index has to stay within 0 to 3 all the same.
  for (float speed : {3e38f, std::numeric_limits<float>::infinity()}) {
    rig.animator.speed = speed;
    for (int i = 0; i < 3; ++i) {
      StepWorld(0.1f);
      EXPECT_GE(rig.animator.currentFrame(), 0) << speed;
      EXPECT_LT(rig.animator.currentFrame(), 4) << speed;
    }
  }
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsPose) {
  Rig rig = Make(Basic());
  StepWorld(0.01f);
  StepWorld(0.1f);
  ASSERT_EQ(rig.animator.currentFrame(), 1);
  rig.animator.SetEnabled(false);
  rig.animator.SetFloat("speed", 1);  // parameters still take values
  // One second would be more than two passes of idle, with frame 2 shown on the way, so an empty
  // OnIdleMid count shows that time stood still and not merely that the picture did.
  for (int i = 0; i < 10; ++i) StepWorld(0.1f);
  EXPECT_EQ(rig.animator.currentStateName(), "idle");
  EXPECT_EQ(rig.animator.currentFrame(), 1);
  EXPECT_EQ(rig.renderer.sprite, Frame("test_strip:f1"));
  EXPECT_EQ(rig.log.Count("OnIdleMid"), 0);
  // The speed set while disabled has been kept, and the first step after enabling acts on it.
  rig.animator.SetEnabled(true);
  StepWorld(0.01f);
  EXPECT_EQ(rig.animator.currentStateName(), "run");
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOnceAndChangeNothing) {
  Rig rig = Make(Basic());
  // Asked three times, but the log must name the parameter once, or a call made in each frame
  // would flood it.
  for (int i = 0; i < 3; ++i) rig.animator.SetBool("flying", true);
  EXPECT_FALSE(rig.animator.GetBool("flying"));
  // If the 0 were taken as false, the state would go to "air" in the step below; it stays idle and
  // grounded stays true.
  rig.animator.SetFloat("grounded", 0);  // a bool
  rig.animator.SetTrigger("speed");      // a float
  rig.animator.Play("swimming");
  StepWorld(0.01f);
  EXPECT_EQ(rig.animator.currentStateName(), "idle");
  EXPECT_TRUE(rig.animator.GetBool("grounded"));
  int flying = 0;
  // A comparison adds 0 or 1, so this counts the lines that mention the name.
  for (const auto& line : Log::Kept()) flying += line.text.find("'flying'") != std::string::npos;
  EXPECT_EQ(flying, 1);
  EXPECT_TRUE(Log::Contains("'grounded' of controller 'test' is a bool, not a float"));
  EXPECT_TRUE(Log::Contains("'speed' of controller 'test' is a float, not a trigger"));
  EXPECT_TRUE(Log::Contains("no state 'swimming'"));
}

TEST_F(AnimatorTest, BadControllersAreRefusedNamingTheStateTransitionAndField) {
  struct Case {
    const char* name;
    // Makes one change to a good controller, so the errors that follow come from that change.
    std::function<void(nlohmann::json&)> spoil;
    // Pieces of text that must all turn up in the errors, though not necessarily in the same one.
    std::vector<const char*> fragments;
  };
  // Positions are counted from 0 and follow the order in kController: transition 6 is the one with
  // a list of sources, and state 5 is "dead". That state has frames 0 and 1, so an event on frame
  // 2 is the first one out of range. Numbers are checked for range as well as type: fps 0 and
  // 1e30, length 1e-40 and speed 3e38 are well-formed JSON and are still refused.
  const Case cases[] = {
      {"unknown target",
       [](auto& j) { j["transitions"][1]["to"] = "flying"; },
       {"transition 1 (Any -> flying)", "field 'to'", "no state 'flying'"}},
      {"unknown source",
       [](auto& j) { j["transitions"][3]["from"] = "swim"; },
       {"transition 3 (swim -> run)", "field 'from'", "no state 'swim'"}},
      {"unknown parameter",
       [](auto& j) { j["transitions"][3]["conditions"][0]["parameter"] = "velocity"; },
       {"transition 3 (idle -> run)", "condition 0", "no parameter 'velocity'"}},
      {"bool tested as a number",
       [](auto& j) {
         // Replaces the whole condition, so the old "is" test goes too and "greater" is the one
         // thing wrong with it.
         j["transitions"][2]["conditions"][0] = {{"parameter", "grounded"}, {"greater", 1}};
       },
       {"transition 2", "field 'greater'", "not allowed for 'grounded'"}},
      {"float tested for equality",
       [](auto& j) {
         // Equality is refused for a float parameter but is what the int "combo" uses in
         // transition 6.
         j["transitions"][3]["conditions"][0] = {{"parameter", "speed"}, {"equals", 1}};
       },
       {"field 'equals'", "not allowed for 'speed'"}},
      {"int without a test",
       [](auto& j) { j["transitions"][6]["conditions"][0].erase("equals"); },
       {"transition 6 ([idle,run] -> attack)", "'combo' needs a test"}},
      {"misspelt field",
       [](auto& j) { j["transitions"][7]["exitTme"] = 1; },
       {"transition 7", "unknown field 'exitTme'"}},
      {"Any without a condition",
       [](auto& j) { j["transitions"][0].erase("conditions"); },
       {"transition 0 (Any -> dead)", "needs a condition or an exit time"}},
      {"unknown animation",
       [](auto& j) { j["states"][2]["animation"] = "test_strip:swing"; },
       {"state 'attack'", "field 'animation'", "no animation 'swing'"}},
      {"unknown sheet",
       [](auto& j) { j["states"][2]["animation"] = "villain:swing"; },
       {"state 'attack'", "field 'animation'", "villain"}},
      {"unknown frame",
       [](auto& j) { j["states"][1]["frames"][1] = "test_strip:f9"; },
       {"state 'run'", "field 'frames'", "[1]", "f9"}},
      {"both animation and frames",
       [](auto& j) { j["states"][1]["animation"] = "test_strip:walk"; },
       {"state 'run'", "either 'animation' or 'frames'"}},
      {"event past the last frame",
       [](auto& j) { j["states"][5]["events"][0]["frame"] = 2; },
       {"state 'dead'", "event 0", "field 'frame'"}},
      {"event without an operation",
       [](auto& j) { j["states"][0]["events"][1].erase("operation"); },
       {"state 'idle'", "event 1", "field 'operation'"}},
      {"state named twice",
       [](auto& j) { j["states"][3]["name"] = "run"; },
       {"state 'run'", "defined twice"}},
      {"zero fps", [](auto& j) { j["states"][1]["fps"] = 0; }, {"state 'run'", "field 'fps'"}},
      {"huge fps", [](auto& j) { j["states"][1]["fps"] = 1e30; }, {"state 'run'", "field 'fps'"}},
      {"tiny length", [](auto& j) { j["states"][4]["length"] = 1e-40; }, {"state 'air'", "field 'length'"}},
      {"huge speed", [](auto& j) { j["states"][3]["speed"] = 3e38; }, {"state 'hurt'", "field 'speed'"}},
      {"trigger with a default",
       [](auto& j) { j["parameters"][3]["default"] = true; },
       {"parameter 'hurt'", "field 'default'"}},
      {"unknown parameter type",
       [](auto& j) { j["parameters"][0]["type"] = "double"; },
       {"parameter 'speed'", "field 'type'"}},
      {"unknown default state",
       [](auto& j) { j["defaultState"] = "nowhere"; },
       {"field 'defaultState'", "nowhere"}},
      {"no states", [](auto& j) { j["states"] = nlohmann::json::array(); }, {"field 'states'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parsed again for each case, so one case's damage does not reach the next.
    nlohmann::json data = nlohmann::json::parse(kController);
    c.spoil(data);
    std::vector<std::string> errors;
    EXPECT_EQ(AnimatorController::FromJson(data, "test", "animators/test.json", errors), nullptr);
    // Ends the test here when there are no errors, as the loop over them would then check nothing.
    ASSERT_FALSE(errors.empty());
    std::string all;
    for (const auto& e : errors) {
      // Searching backwards from position 0 can match just at the very start, so this asks whether
      // the message begins with the file's path.
      EXPECT_EQ(e.rfind("animators/test.json: ", 0), 0u) << e;
      all += e + "\n";
    }
    for (const char* fragment : c.fragments) EXPECT_NE(all.find(fragment), std::string::npos) << all;
  }
}

TEST_F(AnimatorTest, ControllersLoadByNameFromTemplatesAndFiles) {
  std::vector<std::string> errors;
  auto t = Templates::FromJson(nlohmann::json::parse(R"({"name": "Walker", "components": [
      {"type": "SpriteRenderer"}, {"type": "Animator", "controller": "test_basic", "speed": 0.5}]})"),
                               "templates/Walker.json", errors);
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(errors.empty()) << errors.front();
  SceneObject* walker = Instantiate(*t, {0, 0, 0});
  ASSERT_NE(walker, nullptr);
  auto* animator = walker->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  // The template's text name has become the same controller object that Get returns for it, so the
  // two are compared by address.
  EXPECT_EQ(animator->controller, AnimatorController::Get("test_basic"));
  EXPECT_FLOAT_EQ(animator->speed, 0.5f);
  // No step has run since Instantiate, so the default state and its first sprite must already be
  // in place.
  EXPECT_EQ(animator->currentStateName(), "idle");
  EXPECT_EQ(walker->GetComponent<SpriteRenderer>()->sprite, Frame("test_strip:f0"));
  // Named operations reach it too (buttons, messages).
  walker->SendMessage("Play", std::string("run"));
  EXPECT_EQ(animator->currentStateName(), "run");

  // The list is used again, so it is emptied to make sure that the front entry belongs to the
  // second template.
  errors.clear();
  // The missing controller has to be reported while the template is read; nothing is instantiated
  // here.
  Templates::FromJson(nlohmann::json::parse(R"({"name": "Bad", "components": [
      {"type": "Animator", "controller": "test_missing"}]})"),
                      "templates/Bad.json", errors);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("test_missing"), std::string::npos) << errors.front();

  // A controller file with errors gives null, and the reason goes to the log with file, state and
  // field.
  EXPECT_EQ(AnimatorController::Get("test_broken"), nullptr);
  EXPECT_TRUE(Log::Contains("animators/test_broken.json: state 'run': field 'animation'"));
  // A name may not climb out of its folder with "..": the answer is null, with its own message in
  // the log.
  EXPECT_EQ(AnimatorController::Get("../sprites/test_dots"), nullptr);
  EXPECT_TRUE(Log::Contains("must stay inside the data folders"));
}

// ---- the player's controller ------------------------------------------------------------------------

// Runs the player's controller through the moves the game makes, on a sheet with the art's names.
TEST_F(AnimatorTest, PlayerControllerFollowsThePlayersMoves) {
  UseRoots({fs::path(INKBLADE_FIXTURES) / "render" / "standin", fs::path(INKBLADE_ASSETS)});
  // If the load below fails, the first kept line is printed as the reason, so older lines have to
  // go first.
  Log::Clear();
  const AnimatorController* player = AnimatorController::Get("player");
  ASSERT_NE(player, nullptr) << (Log::Kept().empty() ? "" : Log::Kept().front().text);
  // FindState gives an index, and a negative one means that there is no such state. The names are
  // checked before the moves are played, so a renamed state is reported by its name.
  for (const char* state : {"idle", "run", "jump", "fall", "double_jump", "wall_slide", "hurt", "dead",
                            "sit_down", "melee_1", "melee_2", "melee_3", "throw", "shield", "dash", "skill"})
    EXPECT_GE(player->FindState(state), 0) << state;
  for (const char* parameter : {"speed", "height_speed", "isGrounded", "isWall", "isDogging", "isUsingShield",
                                "doubleJump", "sitDown", "hurt", "dead", "reset", "throw", "skill", "combo_"})
    EXPECT_GE(player->FindParameter(parameter), 0) << parameter;

  Rig rig = Make(*player);
  const float f = 1.0f / 60;
  // Returns its argument unchanged. It turns the lambda into a std::function, the type that a Step
  // holds.
  auto set = [](std::function<void(Animator&)> act) { return act; };
  // Plays the time in frames of 1/60 s. One long step would not do, since a step takes one
  // transition at most, and a swing that ends, chains and returns to idle needs several.
  auto wait = [&](float seconds) {
    for (float t = 0; t < seconds; t += f) StepWorld(f);
  };
  // Off the ground, height_speed tells jump (5) from fall (-2). The double jump is not cut short
  // by the fall: it lasts through the 0.3 s step and gives way in the next one. On landing, idle
  // comes first and run one step later, because speed is still 3.
  RunSteps(rig.animator, {
                             {nullptr, f, "idle"},
                             {set([](Animator& a) { a.SetFloat("speed", 3); }), f, "run"},
                             {set([](Animator& a) {
                                // Both values are set before the same step, so the controller does
                                // not see the player off the ground with the old height_speed.
                                a.SetBool("isGrounded", false);
                                a.SetFloat("height_speed", 5);
                              }),
                              f, "jump"},
                             {set([](Animator& a) { a.SetTrigger("doubleJump"); }), f, "double_jump"},
                             {set([](Animator& a) { a.SetFloat("height_speed", -2); }), 0.3f, "double_jump"},
                             {nullptr, f, "fall"},
                             {set([](Animator& a) { a.SetBool("isWall", true); }), f, "wall_slide"},
                             {set([](Animator& a) { a.SetBool("isWall", false); }), f, "fall"},
                             {set([](Animator& a) {
                                a.SetBool("isGrounded", true);
                                a.SetFloat("height_speed", 0);
                              }),
                              f, "idle"},
                             {nullptr, f, "run"},
                             {set([](Animator& a) { a.SetFloat("speed", 0); }), f, "idle"},
                             {set([](Animator& a) { a.SetInteger("combo_", 1); }), f, "melee_1"},
                         });
  // Long enough for the whole swing. ComboEnd in the log component then sets combo_ to 0, which
  // keeps idle from starting the swing again.
  wait(0.5f);
  EXPECT_EQ(rig.animator.currentStateName(), "idle");
  EXPECT_EQ(rig.log.calls, (std::vector<std::string>{"PlaySoundAttack 1", "AnimMeleeAttack", "ComboEnd"}));
  EXPECT_EQ(rig.animator.GetInteger("combo_"), 0);

  // A second press during the first swing chains into the second near its end.
  rig.log.calls.clear();
  rig.animator.SetInteger("combo_", 1);
  StepWorld(f);
  // The second press comes one frame into the first swing. After 0.15 s more the state is still
  // melee_1, and 0.1 s later it is melee_2: the press is remembered through the parameter and used
  // near the end of the swing.
  rig.animator.SetInteger("combo_", 2);
  wait(0.15f);
  EXPECT_EQ(rig.animator.currentStateName(), "melee_1");
  wait(0.1f);
  EXPECT_EQ(rig.animator.currentStateName(), "melee_2");
  wait(0.5f);
  EXPECT_EQ(rig.animator.currentStateName(), "idle");
  // ComboEnd appears once, after the second swing: the first was left before its own ComboEnd came
  // up, or combo_ would have been cleared and the chain broken.
  EXPECT_EQ(rig.log.calls, (std::vector<std::string>{"PlaySoundAttack 1", "AnimMeleeAttack",
                                                     "PlaySoundAttack 2", "AnimMeleeAttack", "ComboEnd"}));

  rig.log.calls.clear();
  // Dash and shield last as long as their bool is true. Throw, sit_down, skill, hurt and respawn
  // go back to idle by themselves: the long step plays the clip to its end, and the short one
  // after it takes the exit. "throw" and "range_attack" are two triggers for the same state.
  // Raising the shield does not lead out of "dead"; reset does, by way of respawn.
  RunSteps(rig.animator, {
                             {set([](Animator& a) { a.SetTrigger("throw"); }), f, "throw"},
                             {nullptr, 0.3f, "throw"},
                             {nullptr, f, "idle"},
                             {set([](Animator& a) { a.SetTrigger("range_attack"); }), f, "throw"},
                             {nullptr, 0.3f, "throw"},
                             {nullptr, f, "idle"},
                             {set([](Animator& a) { a.SetBool("isDogging", true); }), f, "dash"},
                             {nullptr, 0.5f, "dash"},
                             {set([](Animator& a) { a.SetBool("isDogging", false); }), f, "idle"},
                             {set([](Animator& a) { a.SetBool("isUsingShield", true); }), f, "shield"},
                             {nullptr, 0.5f, "shield"},
                             {set([](Animator& a) { a.SetBool("isUsingShield", false); }), f, "idle"},
                             {set([](Animator& a) { a.SetTrigger("sitDown"); }), f, "sit_down"},
                             {nullptr, 0.4f, "sit_down"},
                             {nullptr, f, "idle"},
                             {set([](Animator& a) { a.SetTrigger("skill"); }), f, "skill"},
                             {nullptr, 0.5f, "skill"},
                             {nullptr, f, "idle"},
                             {set([](Animator& a) { a.SetTrigger("hurt"); }), f, "hurt"},
                             {nullptr, 0.25f, "hurt"},
                             {nullptr, f, "idle"},
                             {set([](Animator& a) { a.SetTrigger("dead"); }), f, "dead"},
                             {set([](Animator& a) { a.SetBool("isUsingShield", true); }), 1.0f, "dead"},
                             {set([](Animator& a) {
                                // The shield is lowered together with the reset, as a raised one
                                // would pull the player from idle into "shield" after the respawn.
                                a.SetBool("isUsingShield", false);
                                a.SetTrigger("reset");
                              }),
                              f, "respawn"},
                             {nullptr, 0.5f, "respawn"},
                             {nullptr, f, "idle"},
                         });
  // One throw from each of the two triggers, and one from the single skill; the log was emptied
  // before these moves.
  EXPECT_EQ(rig.log.Count("AnimThrowAttack"), 2);
  EXPECT_EQ(rig.log.Count("AnimSkillActionA"), 1);
}

TEST_F(AnimatorTest, PlayerControllerMatchesThePlayersArt) {
  UseRoots({fs::path(INKBLADE_ASSETS)});
  if (!Resources::Find("sprites", "player", ".json"))
    GTEST_SKIP() << "assets/sprites/player.json is not drawn yet";
  std::string error;
  // Find hands back the error text, which goes straight into the failure message and names what
  // the art lacks.
  EXPECT_NE(AnimatorController::Find("player", error), nullptr) << error;
}

}  // namespace

INKBLADE_COMPONENT(AnimatorEventLog)
