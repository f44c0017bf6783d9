// Every shipped level keeps the rules the level checker holds it to (one finish, scrolls 1 to 3, camera
// limits, checkpoints no further apart than half a minute of running), and an edit breaking one is caught;
// a level's own backgrounds replace the scene's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "core/LevelChecker.h"
#include "core/LevelFormat.h"
#include "core/LevelMapType.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Resources.h"
#include "engine/object/Object.h"
#include "engine/object/Template.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tiled/TiledLevel.h"
#include "support/RunGame.h"
#include "support/WorldFixture.h"

using namespace engine;
using nlohmann::json;

namespace {
const std::string kLevels = std::string(INKBLADE_ASSETS) + "/LevelMap/Final Level/";

// An empty list gives an empty string, so comparing with "" passes when there are no problems and
// prints them all when there are some.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// The objects of a map's object layer.
json& Objects(json& map) {
  // Returns a reference into the map, so changes made through it end up in the edited file. Only
  // the first object layer is used.
  for (auto& layer : map["layers"])
    if (layer["type"] == "objectgroup") return layer["objects"];
  throw std::runtime_error("no object layer");
}

void Remove(json& map, const std::function<bool(const json&)>& which) {
  json& objects = Objects(map);
  // Collects the objects to keep and then replaces the array, which avoids erasing from it during
  // the loop. Assigning through the reference changes the map itself.
  json kept = json::array();
  for (auto& o : objects)
    if (!which(o)) kept.push_back(o);
  objects = kept;
}

// Gives the first object with that name, or null. The edits below dereference the result directly,
// so the names they use must exist in the level they load. The pointer goes stale once the object
// array is replaced.
json* Named(json& map, const std::string& name) {
  for (auto& o : Objects(map))
    if (o["name"] == name) return &o;
  return nullptr;
}
}  // namespace

class LevelRulesTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Resources::SetRoots({INKBLADE_ASSETS});
    AudioLibrary::SetRoots({INKBLADE_ASSETS});
    RegisterLevelFormat();
    std::string error;
    ASSERT_TRUE(PhysicsSettings::Load(std::string(INKBLADE_ASSETS) + "/settings/physics.json", error))
        << error;
    Templates::ClearCache();
  }
  void TearDown() override {
    WorldTest::TearDown();
    Templates::ClearCache();
  }

  // Level `number` (2 unless said) with `edit` made to it, checked against the rules.
  std::vector<std::string> RulesOfEdited(const std::function<void(json&)>& edit, int number = 2) {
    std::ifstream in(kLevels + "Level Map " + std::to_string(number) + ".tmj");
    json map = json::parse(in);
    // The edited copy is written to a temporary folder, where a tileset path relative to the level
    // folder would lead nowhere, so it is made absolute.
    map["tilesets"][0]["source"] = std::string(INKBLADE_ASSETS) + "/tilesets/ground.tsj";
    edit(map);
    auto dir = testing_support::TempDir("level-rules");
    const auto file = dir / "edited.tmj";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(file) << map.dump();
    ObjectTemplate level;
    level.path = level.file = file.string();
    std::vector<std::string> errors;
    // Load errors come back in the same list as broken rules, so a map that no longer loads cannot
    // pass for one that keeps them.
    if (!TiledLevel::Load(file, level, errors)) return errors;
    return LevelChecker::CheckLevelRules(level, "edited.tmj");
  }
};

TEST_F(LevelRulesTest, EveryShippedLevelKeepsTheRules) {
  const int count = LevelManager::Count();
  EXPECT_GE(count, 6) << "world 1's levels 1 to 6";
  for (int n = 1; n <= count; ++n) {
    const ObjectTemplate* level = Templates::Get(LevelManager::LevelPath(n));
    ASSERT_NE(level, nullptr) << "level " << n;
    EXPECT_EQ(Joined(LevelChecker::CheckLevelRules(*level, "level " + std::to_string(n))), "");
  }
}

TEST_F(LevelRulesTest, AnEditBreakingARuleIsReported) {
  // The baseline: since the untouched level has no problems, whatever is reported below comes from
  // the edit.
  ASSERT_EQ(Joined(RulesOfEdited([](json&) {})), "") << "the unedited level passes";
  struct Case {
    const char* what;
    std::function<void(json&)> edit;
    const char* reported;
  };
  // Each edit is paired with a piece of the expected message. Turning Scroll3 into a Scroll1
  // leaves two scrolls with ID 1 and none with ID 3, and only the first is looked for. The finish
  // goes to x = 400 * 32 = 12800 in the map's pixels.
  const std::vector<Case> cases = {
      {"the finish removed",
       [](json& m) { Remove(m, [](const json& o) { return o["type"] == "Level/FinishFlag"; }); },
       "no finish flag"},
      {"scroll 3 turned into a second scroll 1",
       [](json& m) { (*Named(m, "Scroll3"))["type"] = "Items/Scroll1"; }, "2 scrolls with ID 1"},
      {"scroll 2 removed", [](json& m) { Remove(m, [](const json& o) { return o["name"] == "Scroll2"; }); },
       "0 scrolls with ID 2"},
      {"the camera limits removed",
       [](json& m) { Remove(m, [](const json& o) { return o["type"] == "Level/CameraBounds"; }); },
       "no camera limits"},
      {"the start left of the camera's left limit",
       [](json& m) {
         // Changes the value in place, so the object keeps its other properties.
         for (auto& p : (*Named(m, "CameraBounds"))["properties"])
           if (p["name"] == "LevelCameraBounds.limitLeft") p["value"] = 10;
       },
       "outside the camera limits"},
      {"every checkpoint removed",
       [](json& m) { Remove(m, [](const json& o) { return o["type"] == "Level/Checkpoint"; }); },
       "to the next checkpoint or the finish"},
      {"the finish moved far beyond the last checkpoint",
       [](json& m) { (*Named(m, "Finish"))["x"] = 400 * 32; },
       "place checkpoints no more than 165.0 units apart"},
  };
  for (const auto& c : cases) {
    const std::string problems = Joined(RulesOfEdited(c.edit));
    // Searches for a part of the text, because one edit can break several rules and the other
    // messages do not matter here.
    EXPECT_NE(problems.find(c.reported), std::string::npos) << c.what << ":\n" << problems;
  }
}

TEST_F(LevelRulesTest, TheBossArenaIsFinishedByItsBossAlone) {
  // Level 10 passes as shipped, although its finish depends on the boss and not on a flag.
  ASSERT_EQ(Joined(RulesOfEdited([](json&) {}, 10)), "") << "beating the boss finishes level 10";
  // Replaces all of InkOni's properties with a single override that sets the death behaviour to
  // None. The nested braces build an array holding one object with the keys name, type and value.
  const std::string problems = Joined(RulesOfEdited(
      [](json& m) {
        (*Named(m, "InkOni"))["properties"] = json::array(
            {{{"name", "BOSS_1.deadBehavior"}, {"type", "string"}, {"value", "None"}}});
      },
      10));
  EXPECT_NE(problems.find("no finish flag"), std::string::npos) << "a boss whose death ends nothing:\n"
                                                                 << problems;
}

TEST_F(LevelRulesTest, ACaveLevelPutsItsOwnPicturesOnTheSceneParallaxLayers) {
  std::string error;
  const Sprite* sky = SpriteSheet::FindSprite("bg_sky", error);
  std::vector<ParallaxLayer*> layers;
  // Index 0 gets order -10, index 1 gets -30 and index 2 gets -20. Lower orders lie farther back,
  // so the far, mid and near pictures are expected at indices 1, 2 and 0. A level that went by
  // creation order would fail.
  for (int order : {-10, -30, -20}) {  // created in another order than drawn
    auto& layer = scene().CreateObject("Layer").AddComponent<ParallaxLayer>();
    layer.sprite = sky;
    layer.sortingOrder = order;
    layers.push_back(&layer);
  }
  const ObjectTemplate* cave = Templates::Get(LevelManager::LevelPath(5));
  ASSERT_NE(cave, nullptr);
  ASSERT_NE(Instantiate(*cave, Vec3{0, 0, 0}), nullptr);
  // The pictures are checked only after a world step, which gives the new level's components a
  // frame to run.
  testing_support::StepWorld();
  EXPECT_EQ(layers[1]->sprite, SpriteSheet::FindSprite("bg_cave_far", error)) << "the farthest layer";
  EXPECT_EQ(layers[2]->sprite, SpriteSheet::FindSprite("bg_cave_mid", error));
  EXPECT_EQ(layers[0]->sprite, SpriteSheet::FindSprite("bg_cave_near", error)) << "the nearest layer";

  // A forest level names none and keeps what the scene shows.
  for (auto* layer : layers) layer->sprite = sky;
  // The layers were just set back to the sky, so a cave picture left from the first half cannot be
  // mistaken for a change made by this level.
  ASSERT_NE(Instantiate(*Templates::Get(LevelManager::LevelPath(2)), Vec3{0, 0, 0}), nullptr);
  testing_support::StepWorld();
  for (auto* layer : layers) EXPECT_EQ(layer->sprite, sky);
}
