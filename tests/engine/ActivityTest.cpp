// The activity rule: sleepers outside the awake region get no each-frame steps, wake in the frame their
// column enters it, and everything that does not sleep runs wherever it is.
#include <gtest/gtest.h>

#include <string>

#include "engine/object/Activity.h"
#include "support/WorldFixture.h"

using namespace engine;
using testing_support::StepWorld;

namespace {

// Counts the each-frame steps it receives, so a sleeping object shows up as a count that stands
// still.
class FrameCounter : public Component {
 public:
  int updates = 0, lateUpdates = 0;
  void Update() override { ++updates; }
  void LateUpdate() override { ++lateUpdates; }
};

class ActivityTest : public testing_support::WorldTest {
 protected:
  void TearDown() override {
    // The awake region is static and would otherwise outlast this test and put objects of the next
    // one to sleep.
    Activity::ClearAwakeRegion();
    WorldTest::TearDown();
  }
  // Makes an object with one child, both carrying a counter, and returns the object's own. Without
  // `sleeps` there is no SleepsWhenFar at all, and alwaysOn is then ignored.
  FrameCounter& Thing(const std::string& name, float x, bool sleeps, bool alwaysOn = false) {
    SceneObject& o = scene().CreateObject(name);
    o.SetActive(false);  // as a template is made: fields set before anything is enabled
    o.SetPosition({x, 0, 0});
    if (sleeps) o.AddComponent<SleepsWhenFar>().alwaysOn = alwaysOn;
    SceneObject& child = scene().CreateObject(name + "Part", &o);
    child.AddComponent<FrameCounter>();
    FrameCounter& counter = o.AddComponent<FrameCounter>();
    o.SetActive(true);
    return counter;
  }
  // Thing makes the part as the object's first child, so index 0 is the one with the counter.
  static int ChildUpdates(FrameCounter& c) {
    return c.gameObject().children()[0]->GetComponent<FrameCounter>()->updates;
  }
  // The region is 20 wide around x. Around 0 it spans -10 to 10 and leaves out 100; around 95 it
  // spans 85 to 105, which takes in 100 and leaves out 0.
  static void AwakeAround(float x) { Activity::SetAwakeRegion({{x - 10, -5}, {x + 10, 5}}); }
};

}  // namespace

INKBLADE_COMPONENT(FrameCounter)

TEST_F(ActivityTest, FarSleepersSkipTheirFramesAndWakeWhenTheirColumnEnters) {
  FrameCounter& near = Thing("Near", 0, true);
  FrameCounter& far = Thing("Far", 100, true);
  FrameCounter& runner = Thing("Runner", 100, false);
  FrameCounter& marked = Thing("AlwaysOn", 100, true, true);
  // The objects were enabled before there was a region, so this also covers sleepers that are
  // already running when the region is set.
  AwakeAround(0);
  StepWorld();
  StepWorld();
  EXPECT_EQ(near.updates, 2);
  EXPECT_EQ(near.lateUpdates, 2);
  EXPECT_EQ(far.updates, 0) << "asleep";
  EXPECT_EQ(far.lateUpdates, 0);
  EXPECT_EQ(ChildUpdates(far), 0) << "its children sleep with it";
  EXPECT_EQ(runner.updates, 2) << "without SleepsWhenFar it runs wherever it is";
  EXPECT_EQ(marked.updates, 2) << "marked always on";

  AwakeAround(95);  // the far column enters: it runs in this very frame, the near one sleeps
  StepWorld();
  EXPECT_EQ(far.updates, 1);
  EXPECT_EQ(ChildUpdates(far), 1);
  EXPECT_EQ(near.updates, 2);

  Activity::ClearAwakeRegion();  // no camera: everything runs
  StepWorld();
  // Two steps at the start and this one make three; the step around 95 was slept through.
  EXPECT_EQ(near.updates, 3);
  EXPECT_EQ(far.updates, 2);
}

TEST_F(ActivityTest, SleepersMadeOrReenabledFarAwayStartAsleepAndWakeWhenDisabled) {
  // Set before anything is made, unlike in the test above, so the far object is outside the region
  // at the moment it is enabled.
  AwakeAround(0);
  FrameCounter& far = Thing("Far", 100, true);
  FrameCounter& late = far.gameObject().AddComponent<FrameCounter>();
  StepWorld();
  EXPECT_EQ(far.updates, 0) << "filed asleep when enabled outside the region";
  EXPECT_EQ(late.updates, 0) << "added after the sleeper, before the first frame";
  // Disabling the sleeper component is enough to free the object; its position and the region stay
  // as they were.
  far.gameObject().GetComponent<SleepsWhenFar>()->SetEnabled(false);
  StepWorld();
  EXPECT_EQ(far.updates, 1) << "no longer a sleeper: it runs";
  far.gameObject().GetComponent<SleepsWhenFar>()->SetEnabled(true);
  StepWorld();
  EXPECT_EQ(far.updates, 1);
  // Going off and on again files the object anew, which must not lose the fact that it sleeps.
  far.gameObject().SetActive(false);
  far.gameObject().SetActive(true);
  StepWorld();
  EXPECT_EQ(far.updates, 1) << "still far after a deactivation";
  AwakeAround(100);
  StepWorld();
  EXPECT_EQ(far.updates, 2);
}
