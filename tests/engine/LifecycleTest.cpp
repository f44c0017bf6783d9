// The lifecycle steps of components, their order in a frame, and what creation, activation and
// destruction during a frame do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/TypeRegistry.h"
#include "support/WorldFixture.h"

using namespace engine;
using testing_support::StepWorld;

namespace {
// The log is shared by the recording components below. Tests compare it whole, so a missing, extra
// or misplaced step fails them.
std::vector<std::string> g_events;

// Records its steps under its object's name.
class Recorder : public Component {
 public:
  // Copied from the object in Awake, so the later steps log under the name the object had when it
  // woke. It is empty until then.
  std::string label;
  void Awake() override {
    label = gameObject().name;
    g_events.push_back(label + ".Awake");
  }
  void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
  void Start() override { g_events.push_back(label + ".Start"); }
  void Update() override { g_events.push_back(label + ".Update"); }
  void LateUpdate() override { g_events.push_back(label + ".LateUpdate"); }
  void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
};

// Creates another object during its own Update, once.
class Spawner : public Component {
 public:
  bool spawned = false;
  void Update() override {
    g_events.push_back("spawner.Update");
    // The event is logged before this check, so the spawner's update shows up in each frame while
    // the creation happens once.
    if (spawned) return;
    spawned = true;
    World::Get().active().CreateObject("late").AddComponent<Recorder>();
  }
};

class NoSteps : public Component {};
}  // namespace

// Registration makes a type findable by name in TypeRegistry, as the lookup of "Recorder" further
// down relies on.
INKBLADE_COMPONENT(Recorder)
INKBLADE_COMPONENT(Spawner)
INKBLADE_COMPONENT(NoSteps)

class LifecycleTest : public testing_support::WorldTest {
 protected:
  // The log is a global that outlives a test, so without the clearing a test would start with the
  // events of the one before.
  void SetUp() override {
    WorldTest::SetUp();
    g_events.clear();
  }
};

// Awake and OnEnable run inside AddComponent, before a frame has passed. Start waits for the first
// frame and runs once, ahead of that frame's Update.
TEST_F(LifecycleTest, StepsRunInFrameOrder) {
  auto& o = scene().CreateObject("a");
  o.AddComponent<Recorder>();
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  g_events.clear();
  StepWorld();
  StepWorld();
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  scene().CreateObject("s").AddComponent<Spawner>();
  StepWorld();
  // The new object was created and enabled in Update, but its first frame comes on the next frame.
  EXPECT_EQ(g_events, (std::vector<std::string>{"spawner.Update", "late.Awake", "late.OnEnable"}));
  g_events.clear();
  StepWorld();
  // The waiting Start comes before the spawner's Update although the spawner is older: starts are
  // finished before the updates of the frame begin.
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"late.Start", "spawner.Update", "late.Update", "late.LateUpdate"}));
}

// A child under an inactive parent keeps its own active flag but does not count as active in the
// hierarchy, so its Awake is put off. Awake then runs once; switching the parent off and on again
// repeats OnDisable and OnEnable alone.
TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
  auto& parent = scene().CreateObject("parent");
  parent.SetActive(false);
  auto& child = scene().CreateObject("c", &parent);
  child.AddComponent<Recorder>();
  EXPECT_TRUE(g_events.empty());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  StepWorld();
  EXPECT_TRUE(g_events.empty());
  parent.SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  g_events.clear();
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

// Destroy marks the object at once, so Find skips it, but the object itself lives until
// FlushDestroyed. The reference o is therefore used only before the flush.
TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
  auto& o = scene().CreateObject("a");
  o.AddComponent<Recorder>();
  StepWorld();
  g_events.clear();
  Destroy(o);
  EXPECT_TRUE(o.IsDestroyed());
  EXPECT_EQ(Find("a"), nullptr);
  EXPECT_TRUE(g_events.empty()) << "nothing happens before the end of the frame";
  World::Get().FlushDestroyed();
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_TRUE(scene().objects().empty());
}

// Twenty steps of 0.02 s make 0.4 s, short of the 0.5 s delay. Twenty more at time scale 0 add
// nothing, and the last six bring the total to 0.52 s, one step past the limit, so rounding in the
// sum cannot decide the result.
TEST_F(LifecycleTest, DelayedDestroyUsesScaledTime) {
  auto& o = scene().CreateObject("a");
  ObjectRef ref(&o);
  Destroy(o, 0.5f);
  for (int i = 0; i < 20; ++i) StepWorld(0.02f);
  EXPECT_TRUE(ref) << "0.4 s passed";
  Time::SetTimeScale(0);
  for (int i = 0; i < 20; ++i) StepWorld(0.02f);
  EXPECT_TRUE(ref) << "time scale 0 holds it";
  Time::SetTimeScale(1);
  for (int i = 0; i < 6; ++i) StepWorld(0.02f);
  EXPECT_FALSE(ref);
}

// The flags tell whether a type overrides a step. The last check compares addresses: lookup by
// type and by name must give the same entry.
TEST_F(LifecycleTest, TypesWithoutSteps) {
  const auto& none = TypeRegistry::Of<NoSteps>();
  const auto& rec = TypeRegistry::Of<Recorder>();
  EXPECT_FALSE(none.hasUpdate);
  EXPECT_FALSE(none.hasLateUpdate);
  EXPECT_TRUE(rec.hasUpdate);
  EXPECT_TRUE(rec.hasLateUpdate);
  EXPECT_EQ(TypeRegistry::Find("Recorder"), &rec);
}

TEST_F(LifecycleTest, FindByTypeTagAndName) {
  auto& a = scene().CreateObject("a");
  a.tag = "Player";
  a.AddComponent<Recorder>();
  auto& b = scene().CreateObject("b", &a);
  b.AddComponent<Recorder>();
  auto& hidden = scene().CreateObject("hidden");
  hidden.AddComponent<Recorder>();
  hidden.SetActive(false);
  // The plain search leaves out the inactive object and finds two; passing true counts it as well
  // and finds three.
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 3u);
  EXPECT_EQ(FindWithTag("Player"), &a);
  EXPECT_EQ(Find("b"), &b);
  EXPECT_EQ(Find("hidden"), nullptr);
  EXPECT_EQ(a.GetComponentsInChildren<Recorder>().size(), 2u);
  // The search upwards begins at the object itself, so b finds its own Recorder before the one on
  // its parent a.
  EXPECT_EQ(b.GetComponentInParent<Recorder>(), b.GetComponent<Recorder>());
}

TEST_F(LifecycleTest, KeptObjectsSurviveSceneChange) {
  auto& keep = scene().CreateObject("keep");
  keep.AddComponent<Recorder>();
  scene().CreateObject("g").AddComponent<Recorder>();
  DontDestroyOnLoad(keep);
  g_events.clear();
  // The old scene's objects go within this call, with no FlushDestroyed needed: the events of g
  // are complete right after it, and keep has logged none.
  World::Get().ReplaceActiveScene(std::make_unique<Scene>("Next", 1));
  EXPECT_EQ(g_events, (std::vector<std::string>{"g.OnDisable", "g.OnDestroy"}));
  EXPECT_EQ(Find("keep"), &keep);
  EXPECT_EQ(World::Get().active().name(), "Next");
}

// An object belongs to the scene of its parent, and its children follow. Parenting under a kept
// object saves a level object from the unload; parenting a kept object under a level object gives
// that protection up.
TEST_F(LifecycleTest, AChildOfAKeptObjectMovesWithItsParentsScene) {
  auto& kept = scene().CreateObject("kept");
  World::Get().DontDestroyOnLoad(kept);
  auto& levelThing = scene().CreateObject("thing");
  auto& levelChild = scene().CreateObject("thing child", &levelThing);
  levelThing.SetParent(&kept);
  auto& keptChild = scene().CreateObject("kept child");
  World::Get().DontDestroyOnLoad(keptChild);
  auto& levelParent = scene().CreateObject("level parent");
  keptChild.SetParent(&levelParent);
  EXPECT_EQ(levelThing.scene(), kept.scene());
  EXPECT_EQ(levelChild.scene(), kept.scene());
  EXPECT_EQ(keptChild.scene(), &World::Get().active());
  // Weak pointers let the test see whether an object was freed without keeping it alive itself.
  std::weak_ptr<SceneObject> survivor = levelThing.shared_from_this();
  std::weak_ptr<SceneObject> gone = keptChild.shared_from_this();
  World::Get().ReplaceActiveScene(std::make_unique<Scene>("Next", 1));
  ASSERT_FALSE(survivor.expired());
  EXPECT_TRUE(gone.expired()) << "a kept object under a level object unloads with the level";
  ASSERT_EQ(kept.children().size(), 1u);
  EXPECT_EQ(kept.children()[0]->name, "thing");
}

namespace {
// Takes another object with it when it goes, as an enemy takes its health bar.
class TakesAlong : public Component {
 public:
  ObjectRef other;
  // This runs while the flush is working through the marked objects, so it adds to the work in
  // progress. The reference is tested first because the other object may already be gone.
  void OnDestroy() override {
    if (other) Destroy(*other.get());
  }
};
}  // namespace
INKBLADE_COMPONENT(TakesAlong)

TEST_F(LifecycleTest, DestructionStartedWhileDestroyingEndsInTheSameFrame) {
  auto& first = scene().CreateObject("first");
  auto& second = scene().CreateObject("second");
  auto& third = scene().CreateObject("third");
  // The chain runs from first to second to third, so the third is marked only after the second has
  // been destroyed.
  first.AddComponent<TakesAlong>().other.Set(&second);
  second.AddComponent<TakesAlong>().other.Set(&third);
  StepWorld();
  Destroy(first);
  World::Get().FlushDestroyed();
  EXPECT_TRUE(scene().objects().empty()) << "each destruction marked more; one flush ends them all";
}
