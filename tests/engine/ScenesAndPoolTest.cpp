// Scenes from files (at once and in the background), resource paths that stay inside the data folders,
// and the object pool.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/Resources.h"
#include "engine/object/Object.h"
#include "engine/object/Pool.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "support/WorldFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Gives the tests a component with a field that refers to a template. Scene data fills `spawn`
// from a template path, which lets a template name itself through a field rather than through its
// children.
class TemplateHolder : public Component {
 public:
  const ObjectTemplate* spawn = nullptr;
  static void Declare(TypeBuilder<TemplateHolder>& t) { t.Field("spawn", &TemplateHolder::spawn); }
};
}  // namespace
INKBLADE_COMPONENT(TemplateHolder)

class ScenesAndPoolTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The process id keeps test processes running at the same time out of each other's folders.
    root_ = fs::temp_directory_path() / ("inkblade-scenes-" + std::to_string(::getpid()));
    // Process ids get reused, so files left by an earlier run that never reached TearDown must go
    // first.
    fs::remove_all(root_);
    fs::create_directories(root_ / "scenes");
    // Both folder trees have to exist before the first Write, because an ofstream does not create
    // missing directories.
    fs::create_directories(root_ / "templates/Fx");
    Write("scenes/First.json", R"({"objects":[{"name":"A"},{"name":"B","children":[{"name":"C"}]}]})");
    Write("scenes/Second.json", R"({"objects":[{"name":"Z"}]})");
    // Well-formed JSON with an unregistered component type, so it fails while objects are built,
    // not while the text is parsed.
    Write("scenes/Broken.json", R"({"objects":[{"name":"Q","components":[{"type":"Nope"}]}]})");
    Write("templates/Fx/Dust.json", R"({"name":"Dust"})");
    Resources::SetRoots({root_});
    // The cache is static and outlives a single test, so it is emptied before each test and again
    // after it.
    Templates::ClearCache();
    // Position in this list is the scene index: First is 0, Second is 1, Broken is 2.
    SceneManager::SetBuildList({"First", "Second", "Broken"});
  }
  void TearDown() override {
    WorldTest::TearDown();
    Templates::ClearCache();
    fs::remove_all(root_);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next line reads it. A failed open goes unnoticed here and would only show up in a later check.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }
  fs::path root_;
};

TEST_F(ScenesAndPoolTest, LoadByNameAndIndexAtTheNextFrame) {
  ASSERT_TRUE(SceneManager::LoadNow("First"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
  EXPECT_NE(Find("C"), nullptr);
  SceneManager::LoadScene(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "First") << "takes effect at the start of the next frame";
  EXPECT_TRUE(SceneManager::ApplyPendingLoad());
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
  EXPECT_EQ(Find("A"), nullptr);
  EXPECT_NE(Find("Z"), nullptr);
}

TEST_F(ScenesAndPoolTest, BackgroundLoadReportsProgressAndDone) {
  ASSERT_TRUE(SceneManager::LoadNow("First"));
  auto op = SceneManager::LoadSceneAsync("Second");
  EXPECT_FALSE(op->isDone);
  // One call with no waiting loop: this call alone has to bring the background load to its end.
  SceneManager::ApplyPendingLoad();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1);
}

TEST_F(ScenesAndPoolTest, BadSceneLeavesTheGameWhereItWas) {
  ASSERT_TRUE(SceneManager::LoadNow("First"));
  // Quiet mode still records messages, as the Contains check below relies on. Only EXPECT checks
  // stand between the two SetQuiet calls, since a failing ASSERT would return early and leave the
  // log quiet for later tests.
  Log::SetQuiet(true);
  EXPECT_FALSE(SceneManager::LoadNow("Broken"));
  EXPECT_FALSE(SceneManager::LoadNow("Missing"));
  Log::SetQuiet(false);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
  EXPECT_TRUE(Log::Contains("scenes/Broken.json: object 'Q': unknown component 'Nope'"));
}

TEST_F(ScenesAndPoolTest, ResourcePathsStayInsideTheDataFolders) {
  EXPECT_TRUE(Resources::Find("templates", "Fx/Dust", ".json").has_value());
  // The first path would lead back to the existing Dust.json, so it must be refused for its form
  // and not because nothing is there.
  for (const char* bad : {"../templates/Fx/Dust", "/etc/passwd", "Fx/../../x", "Fx\\Dust", ""})
    EXPECT_FALSE(Resources::Find("templates", bad, ".json").has_value()) << bad;
  Log::SetQuiet(true);
  EXPECT_EQ(Templates::Get("../../etc/passwd"), nullptr);
  Log::SetQuiet(false);
}

TEST_F(ScenesAndPoolTest, LinksAreFollowedOnlyWhileTheyStayInsideTheDataFolders) {
  // A sibling whose path begins with the whole text of root_: for ".../inkblade-scenes-42" it is
  // ".../inkblade-scenes-42-outside". A plain text prefix comparison would wrongly count it as
  // inside.
  fs::path outside = root_.string() + "-outside";
  fs::create_directories(outside);
  std::ofstream(outside / "Secret.json") << R"({"name":"Secret"})";
  fs::create_symlink(outside / "Secret.json", root_ / "templates/Leak.json");
  fs::create_directory_symlink(outside, root_ / "templates/Away");
  fs::create_symlink(root_ / "templates/Fx/Dust.json", root_ / "templates/Alias.json");
  Log::SetQuiet(true);
  EXPECT_EQ(Templates::Get("Leak"), nullptr);
  EXPECT_TRUE(
      Log::Contains("templates/Leak.json: a link that leads outside the data folders is not followed"));
  EXPECT_EQ(Templates::Get("Away/Secret"), nullptr);
  EXPECT_NE(Templates::Get("Alias"), nullptr) << "a link to data in the folders is fine";
  auto all = Templates::ListAll();
  EXPECT_EQ(std::count(all.begin(), all.end(), "Leak"), 0);
  EXPECT_EQ(std::count(all.begin(), all.end(), "Alias"), 1);
  Log::SetQuiet(false);
  // TearDown removes only root_, so this sibling folder has to be removed here.
  fs::remove_all(outside);
}

TEST_F(ScenesAndPoolTest, MalformedAndMissingTemplatesAreReported) {
  Write("templates/Fx/Broken.json", "{\"name\": \"Broken\",\n  \"components\": [ }");
  Log::SetQuiet(true);
  EXPECT_EQ(Templates::Get("Fx/Broken"), nullptr);
  EXPECT_TRUE(Log::Contains("templates/Fx/Broken.json:2:19: not valid JSON: syntax error"))
      << "the parser's place in the file";
  Log::Clear();
  EXPECT_EQ(Templates::Find("Fx/Later"), nullptr);
  EXPECT_FALSE(Log::Contains("Fx/Later")) << "Find is quiet about a missing file";
  EXPECT_EQ(Templates::Get("Fx/Later"), nullptr);
  EXPECT_TRUE(Log::Contains("no template 'Fx/Later'")) << "but a later Get still reports it";
  Write("templates/Fx/Later.json", R"({"name":"Later"})");
  // No ClearCache comes before this, so the two failed lookups must not have been remembered as
  // missing.
  EXPECT_NE(Templates::Get("Fx/Later"), nullptr) << "a file added later is found";
  Log::SetQuiet(false);
}

TEST_F(ScenesAndPoolTest, PoolReusesDeactivatedInstances) {
  const ObjectTemplate* dust = Templates::Get("Fx/Dust");
  ASSERT_NE(dust, nullptr);
  SceneObject* a = Pool::Spawn(*dust, {1, 2, 0});
  SceneObject* b = Pool::Spawn(*dust, {3, 4, 0});
  EXPECT_NE(a, b) << "both in use";
  EXPECT_EQ(b->position(), (Vec3{3, 4, 0}));
  // Deactivating is all it takes to give an instance back; there is no separate release call.
  a->SetActive(false);
  SceneObject* c = Pool::Spawn(*dust, {5, 6, 0}, false);
  EXPECT_EQ(c, a) << "an ended instance is handed out again";
  EXPECT_FALSE(c->activeSelf());
  EXPECT_EQ(c->position(), (Vec3{5, 6, 0}));
  // Three spawns but two instances: b is active and a, also held as c, is inactive, so the count
  // covers both states.
  EXPECT_EQ(Pool::Count(*dust), 2);
}

TEST_F(ScenesAndPoolTest, TemplatesThatContainThemselvesAreRefusedWithTheChain) {
  Write("templates/Fx/Ping.json", R"({"name":"Ping","children":[{"template":"Fx/Pong"}]})");
  Write("templates/Fx/Pong.json", R"({"name":"Pong","children":[{"template":"Fx/Ping"}]})");
  Write("templates/Fx/Self.json", R"({"name":"Self","children":[{"template":"Fx/Self"}]})");
  // A field naming its own template is no nesting: a spawner may spawn copies of itself.
  Write("templates/Fx/Spawner.json",
        R"({"name":"Spawner","components":[{"type":"TemplateHolder","spawn":"Fx/Spawner"}]})");
  Log::SetQuiet(true);
  EXPECT_EQ(Templates::Get("Fx/Ping"), nullptr);
  EXPECT_TRUE(Log::Contains("template: 'Fx/Ping' would contain itself (Fx/Ping > Fx/Pong > Fx/Ping)"));
  EXPECT_EQ(Templates::Get("Fx/Self"), nullptr);
  EXPECT_TRUE(Log::Contains("'Fx/Self' would contain itself (Fx/Self > Fx/Self)"));
  const ObjectTemplate* spawner = Templates::Get("Fx/Spawner");
  // Restored before the ASSERT, which would leave the test on failure with the log still quiet.
  Log::SetQuiet(false);
  ASSERT_NE(spawner, nullptr);
  EXPECT_NE(Instantiate(*spawner, {0, 0, 0}), nullptr);
}

TEST_F(ScenesAndPoolTest, DeepNestingIsRefusedNotOverflowed) {
  // Deep0 holds Deep1 and so on down to Deep200. No name repeats, so the self-containment check
  // has nothing to find and only the depth limit can stop the chain.
  for (int i = 0; i < 200; ++i)
    Write("templates/Fx/Deep" + std::to_string(i) + ".json",
          R"({"name":"D","children":[{"template":"Fx/Deep)" + std::to_string(i + 1) + R"("}]})");
  Write("templates/Fx/Deep200.json", R"({"name":"Bottom"})");
  std::string children = R"({"name":"Bottom"})";
  // Deep enough for the object limit, within the file reader's nesting limit (it refuses deeper files).
  for (int i = 0; i < 100; ++i) children = R"({"name":"N","children":[)" + children + "]}";
  // A hundred wrappers around Bottom make 101 levels in one file with no template references,
  // which reaches the object limit separately from the template limit.
  Write("templates/Fx/Tall.json", children);
  Log::SetQuiet(true);
  EXPECT_EQ(Templates::Get("Fx/Deep0"), nullptr);
  EXPECT_TRUE(Log::Contains("templates nested deeper than 64"));
  EXPECT_EQ(Templates::Get("Fx/Tall"), nullptr);
  EXPECT_TRUE(Log::Contains("objects nested deeper than 64"));
  Log::SetQuiet(false);
}
