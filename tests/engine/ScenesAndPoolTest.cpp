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
#include "support/WorldFixture.h"

using namespace engine;
namespace fs = std::filesystem;

class ScenesAndPoolTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    root_ = fs::temp_directory_path() / ("inkblade-scenes-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "scenes");
    fs::create_directories(root_ / "templates/Fx");
    Write("scenes/First.json", R"({"objects":[{"name":"A"},{"name":"B","children":[{"name":"C"}]}]})");
    Write("scenes/Second.json", R"({"objects":[{"name":"Z"}]})");
    Write("scenes/Broken.json", R"({"objects":[{"name":"Q","components":[{"type":"Nope"}]}]})");
    Write("templates/Fx/Dust.json", R"({"name":"Dust"})");
    Resources::SetRoots({root_});
    Templates::ClearCache();
    SceneManager::SetBuildList({"First", "Second", "Broken"});
  }
  void TearDown() override {
    WorldTest::TearDown();
    Templates::ClearCache();
    fs::remove_all(root_);
  }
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
  SceneManager::ApplyPendingLoad();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1);
}

TEST_F(ScenesAndPoolTest, BadSceneLeavesTheGameWhereItWas) {
  ASSERT_TRUE(SceneManager::LoadNow("First"));
  Log::SetQuiet(true);
  EXPECT_FALSE(SceneManager::LoadNow("Broken"));
  EXPECT_FALSE(SceneManager::LoadNow("Missing"));
  Log::SetQuiet(false);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
  EXPECT_TRUE(Log::Contains("scenes/Broken.json: object 'Q': unknown component 'Nope'"));
}

TEST_F(ScenesAndPoolTest, ResourcePathsStayInsideTheDataFolders) {
  EXPECT_TRUE(Resources::Find("templates", "Fx/Dust", ".json").has_value());
  for (const char* bad : {"../templates/Fx/Dust", "/etc/passwd", "Fx/../../x", "Fx\\Dust", ""})
    EXPECT_FALSE(Resources::Find("templates", bad, ".json").has_value()) << bad;
  Log::SetQuiet(true);
  EXPECT_EQ(Templates::Get("../../etc/passwd"), nullptr);
  Log::SetQuiet(false);
}

TEST_F(ScenesAndPoolTest, LinksAreFollowedOnlyWhileTheyStayInsideTheDataFolders) {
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
  a->SetActive(false);
  SceneObject* c = Pool::Spawn(*dust, {5, 6, 0}, false);
  EXPECT_EQ(c, a) << "an ended instance is handed out again";
  EXPECT_FALSE(c->activeSelf());
  EXPECT_EQ(c->position(), (Vec3{5, 6, 0}));
  EXPECT_EQ(Pool::Count(*dust), 2);
}
