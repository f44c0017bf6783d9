// Timed sequences and delayed calls: waits on scaled and real time, frames and conditions; ends by
// stopping, deactivation and destruction.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/TypeRegistry.h"
#include "support/WorldFixture.h"

using namespace engine;
using testing_support::StepWorld;

namespace {
// Coroutines and named calls report into plain counters, so a test steps the world and then reads
// how far the work has come.
class Sequencer : public Component {
 public:
  int stage = 0;
  int calls = 0;
  int repeats = 0;
  bool flag = false;
  // Kept so that the stop by handle can name the sequence it ends; the other ways of ending do not
  // need it.
  CoroutineHandle handle;

  Task WaitScaled(float s) {
    stage = 1;
    co_await WaitForSeconds(s);
    stage = 2;
  }
  Task WaitReal(float s) {
    co_await WaitForSecondsRealtime(s);
    stage = 9;
  }
  // It has no end of its own, so it stops only when something outside ends it. The stage counts
  // its runs: 1 at the start, then one more for each resume.
  Task Frames() {
    for (;;) {
      ++stage;
      co_await NextFrame();
    }
  }
  Task Inner() {
    co_await WaitForSeconds(0.1f);
    stage += 10;
  }
  // The stage spells out the path taken: Inner adds 10, its return to here adds 1, and the
  // condition adds 100, which makes 111 in that order.
  Task Outer() {
    co_await Inner();
    stage += 1;
    // The lambda reads the member through this when it is asked, so a flag set later by the test
    // is noticed at a following step.
    co_await WaitUntil([this] { return flag; });
    stage += 100;
  }
  Task StopsItself() {
    stage = 1;
    co_await NextFrame();
    StopAllCoroutines();
    stage = 2;  // the rest of this step still runs; nothing after the next wait does
    co_await NextFrame();
    stage = 3;
  }
  void Ping() { ++calls; }
  void Tick() { ++repeats; }
  // Invoke, InvokeRepeating and CancelInvoke name their target by text; the names they can find
  // are the ones registered here.
  static void Declare(TypeBuilder<Sequencer>& t) {
    t.Op("Ping", &Sequencer::Ping);
    t.Op("Tick", &Sequencer::Tick);
  }
};
}  // namespace

INKBLADE_COMPONENT(Sequencer)

class SequenceTest : public testing_support::WorldTest {
 protected:
  Sequencer& Make() { return scene().CreateObject("s").AddComponent<Sequencer>(); }
  static void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) StepWorld(dt);
  }
};

// Five frames make 0.083 s, just short of the wait. The hundred frames at time scale 0 must add
// nothing, so that a single further frame completes 0.1 s.
TEST_F(SequenceTest, ScaledWaitEndsOnTimeAndHoldsAtTimeScaleZero) {
  auto& s = Make();
  s.StartCoroutine(s.WaitScaled(0.1f));
  EXPECT_EQ(s.stage, 1) << "runs to its first wait at once";
  Frames(5);
  EXPECT_EQ(s.stage, 1);
  Time::SetTimeScale(0);
  Frames(100);
  EXPECT_EQ(s.stage, 1) << "held while time is stopped";
  Time::SetTimeScale(1);
  Frames(1);
  EXPECT_EQ(s.stage, 2) << "six frames of 1/60 s make 0.1 s";
}

TEST_F(SequenceTest, RealTimeWaitIgnoresTimeScale) {
  auto& s = Make();
  Time::SetTimeScale(0);
  // Three frames of 1/60 s make the 0.05 s asked for. With the time scale at 0, a wait on scaled
  // time would still be holding here.
  s.StartCoroutine(s.WaitReal(0.05f));
  Frames(3);
  EXPECT_EQ(s.stage, 9);
}

TEST_F(SequenceTest, SubSequencesAndConditions) {
  auto& s = Make();
  s.StartCoroutine(s.Outer());
  // Six frames finish the 0.1 s wait in Inner, and Outer goes on in the same step, so the stage is
  // already 10 + 1. The next three frames show the condition holding.
  Frames(6);
  EXPECT_EQ(s.stage, 11);
  Frames(3);
  EXPECT_EQ(s.stage, 11);
  s.flag = true;
  Frames(1);
  EXPECT_EQ(s.stage, 111);
  EXPECT_EQ(World::Get().RunningSequenceCount(), 0u);
}

TEST_F(SequenceTest, EndedByHandleDeactivationAndDestruction) {
  struct Case {
    const char* name;
    void (*end)(Sequencer&);
  };
  const Case cases[] = {
      {"handle", [](Sequencer& s) { s.StopCoroutine(s.handle); }},
      {"all", [](Sequencer& s) { s.StopAllCoroutines(); }},
      {"deactivate", [](Sequencer& s) { s.gameObject().SetActive(false); }},
      {"disable", [](Sequencer& s) { s.SetEnabled(false); }},
      {"destroy", [](Sequencer& s) { Destroy(s.gameObject()); }},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh world, so a sequence left over from one way of ending cannot spoil
    // the count of the next.
    World::Get().Reset();
    auto& s = Make();
    // The destroy case leaves s referring to a dead component. This reference turns false then,
    // and the stage is read only while it is true.
    ObjectRef obj(&s.gameObject());
    s.handle = s.StartCoroutine(s.Frames());
    Frames(2);
    // The value is 3: one run at the start and one in each of two frames.
    int reached = s.stage;
    c.end(s);
    Frames(3);
    if (obj) {
      EXPECT_EQ(s.stage, reached) << c.name;
    }
    EXPECT_EQ(World::Get().RunningSequenceCount(), 0u) << c.name;
  }
}

TEST_F(SequenceTest, ReactivationDoesNotRestartStoppedSequences) {
  auto& s = Make();
  s.StartCoroutine(s.Frames());
  // Deactivation ends the sequence instead of pausing it, so switching the object on again in the
  // same frame must bring nothing back.
  s.gameObject().SetActive(false);
  s.gameObject().SetActive(true);
  int reached = s.stage;
  Frames(3);
  EXPECT_EQ(s.stage, reached);
}

TEST_F(SequenceTest, UnloadingASceneEndsOnlyItsOwnTimedWork) {
  auto& kept = scene().CreateObject("kept").AddComponent<Sequencer>();
  DontDestroyOnLoad(kept.gameObject());
  // Ref turns false once its component is destroyed, which is how the test sees that the three
  // level objects are gone.
  std::vector<Ref<Sequencer>> level;
  for (int i = 0; i < 3; ++i) level.push_back(&scene().CreateObject("level").AddComponent<Sequencer>());
  for (Sequencer* s : {&kept, level[0].get(), level[1].get(), level[2].get()}) {
    s->StartCoroutine(s->Frames());
    s->InvokeRepeating("Tick", 0, 0.01f);
  }
  StepWorld();
  ASSERT_EQ(World::Get().RunningSequenceCount(), 4u);
  World::Get().ReplaceActiveScene(std::make_unique<Scene>("Next", 1));
  for (const auto& s : level) EXPECT_FALSE(s);
  // Four sequences ran, three of them on objects of the replaced scene; the one on the object
  // marked to survive goes on.
  EXPECT_EQ(World::Get().RunningSequenceCount(), 1u);
  EXPECT_TRUE(kept.IsInvoking("Tick"));
  int stage = kept.stage, repeats = kept.repeats;
  StepWorld();
  EXPECT_EQ(kept.stage, stage + 1);
  // The step may be longer than the 0.01 s interval and so hold several ticks, hence a test for
  // growth and not for an exact number.
  EXPECT_GT(kept.repeats, repeats);

  kept.StopAllCoroutines();
  kept.CancelInvoke();
  EXPECT_EQ(World::Get().RunningSequenceCount(), 0u);
  EXPECT_FALSE(kept.IsInvoking("Tick"));
  stage = kept.stage;
  // Work started after a stop must run normally, so the stop may not leave a mark on the component
  // that also cancels later calls.
  kept.StartCoroutine(kept.Frames());
  kept.Invoke("Ping", 0);
  StepWorld();
  EXPECT_EQ(kept.stage, stage + 2) << "started after the stop: runs at once and at the next frame";
  EXPECT_EQ(kept.calls, 1);
}

TEST_F(SequenceTest, SequenceMayStopItself) {
  auto& s = Make();
  s.StartCoroutine(s.StopsItself());
  Frames(3);
  EXPECT_EQ(s.stage, 2);
}

TEST_F(SequenceTest, InactiveComponentCannotStartSequences) {
  auto& s = Make();
  s.gameObject().SetActive(false);
  // The returned handle tests false, and stage 0 shows that the body did not even run up to its
  // first wait.
  EXPECT_FALSE(s.StartCoroutine(s.Frames()));
  EXPECT_EQ(s.stage, 0);
}

TEST_F(SequenceTest, DelayedAndRepeatingCalls) {
  auto& s = Make();
  s.Invoke("Ping", 0.1f);
  s.InvokeRepeating("Tick", 0, 0.1f);
  EXPECT_TRUE(s.IsInvoking("Ping"));
  Frames(1);
  EXPECT_EQ(s.repeats, 1) << "a repeating call with no delay runs at the first resume";
  // Six frames in all make 0.1 s, when both the delayed Ping and the second Tick fall due.
  Frames(5);
  EXPECT_EQ(s.calls, 1);
  EXPECT_EQ(s.repeats, 2);
  Frames(60);
  EXPECT_EQ(s.calls, 1);
  // After 66 frames, or 1.1 s, ticks have run at 0, 0.1 and so on up to 1.1 s, which makes 12.
  EXPECT_EQ(s.repeats, 12);
  s.CancelInvoke("Tick");
  Frames(30);
  EXPECT_EQ(s.repeats, 12);
  EXPECT_FALSE(s.IsInvoking("Tick"));
}

TEST_F(SequenceTest, DelayedCallsEndWithDeactivationAndUnknownNamesWarn) {
  auto& s = Make();
  s.Invoke("Ping", 0.05f);
  s.gameObject().SetActive(false);
  s.gameObject().SetActive(true);
  // Ten frames are about 0.17 s, well past the 0.05 s delay, so a call that had survived the
  // deactivation would have run.
  Frames(10);
  EXPECT_EQ(s.calls, 0);
  // Quiet mode holds back the expected warning, yet the line is still kept, since Contains finds
  // it afterwards.
  Log::SetQuiet(true);
  s.Invoke("NoSuchThing", 0);
  Log::SetQuiet(false);
  EXPECT_TRUE(Log::Contains("NoSuchThing"));
}
