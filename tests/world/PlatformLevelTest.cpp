// The platform fixture level: paths drawn in Tiled become waypoints, a reference to anything else is
// reported by file, object and field, and every piece of the level loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/base/Resources.h"
#include "engine/object/Object.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/tiled/TiledLevel.h"
#include "support/RunGame.h"
#include "support/WorldFixture.h"
#include "world/PlatformControllerNEW.h"

using namespace engine;

namespace {

// Loads the platform fixture level in two ways: in this process, to look at the waypoints and the
// error texts, and as a run of the whole game, to look at the state it reports. The in-process
// tests go through Load, which reads the map into a template and makes the level's objects from
// it. The game runs use a fixed frame time and a fixed seed, so the same arguments give the same
// course of events and positions can be compared between runs.
class PlatformLevelTest : public testing_support::WorldTest {
 protected:
  // The asset folders and the physics settings are set before any level is loaded. The template
  // cache is emptied last, so templates are read afresh under these settings.
  void SetUp() override {
    WorldTest::SetUp();
    Resources::SetRoots({INKBLADE_ASSETS});
    AudioLibrary::SetRoots({INKBLADE_ASSETS});
    std::string error;
    ASSERT_TRUE(PhysicsSettings::Load(std::string(INKBLADE_ASSETS) + "/settings/physics.json", error))
        << error;
    Templates::ClearCache();
  }
  // Cached templates, audio folders and physics settings are static and would otherwise carry over
  // into the next test of the same process.
  void TearDown() override {
    WorldTest::TearDown();
    Templates::ClearCache();
    AudioLibrary::SetRoots({});
    PhysicsSettings::ResetToDefaults();
  }
  static std::filesystem::path Fixture() {
    return std::filesystem::path(INKBLADE_FIXTURES) / "levels/platforms.tmj";
  }
  // Gives null when the map has errors and leaves their texts in errors. The template is kept in
  // level_, so it lives on after this call; a second Load replaces it.
  SceneObject* Load(const std::filesystem::path& file, std::vector<std::string>& errors) {
    level_ = std::make_unique<ObjectTemplate>();
    level_->path = file.filename().string();
    if (!TiledLevel::Load(file, *level_, errors)) return nullptr;
    return Instantiate(*level_, Vec3{0, 0, 0});
  }
  // A missing object or component gives an empty list, so the comparison fails with a readable
  // message instead of a null pointer being used.
  static std::vector<Vec3> Waypoints(SceneObject& root, std::string_view name) {
    SceneObject* o = root.FindChild(name);
    auto* p = o ? o->GetComponent<PlatformControllerNEW>() : nullptr;
    return p ? p->localWaypoints : std::vector<Vec3>{};
  }
  std::unique_ptr<ObjectTemplate> level_;
};

TEST_F(PlatformLevelTest, PolylinesAndNumberedPointsBecomeWaypoints) {
  std::vector<std::string> errors;
  SceneObject* root = Load(Fixture(), errors);
  ASSERT_NE(root, nullptr) << (errors.empty() ? "" : errors[0]);
  // The points are offsets from the platform's own place, so the first is zero. No frame has run
  // yet: the list is what the loader made, not something the platform worked out later.
  EXPECT_EQ(Waypoints(*root, "MovingPlatform"), (std::vector<Vec3>{{0, 0, 0}, {5, 0, 0}, {5, 2, 0}}));
  EXPECT_EQ(Waypoints(*root, "TrianglePlatform"), (std::vector<Vec3>{{0, 0, 0}, {4, 0, 0}, {2, 3, 0}}));
  EXPECT_TRUE(root->FindChild("TrianglePlatform")->GetComponent<PlatformControllerNEW>()->cyclic);
}

// Changes a copy of the fixture so that two references are wrong in different ways: one names an
// existing object of the wrong kind, the other has the id 0, which names nothing. Both must be
// reported by a single load, in the order of the objects in the map. The edits go by position, so
// the fixture must keep its objects in the second layer and the waypoint reference as
// MovingPlatform's first property.
TEST_F(PlatformLevelTest, AReferenceToNoLineOrPointNamesTheObjectAndField) {
  nlohmann::json map;
  std::ifstream(Fixture()) >> map;
  auto& objects = map["layers"][1]["objects"];
  int cameraBounds = 0;
  for (auto& o : objects)
    if (o["name"] == "CameraBounds") cameraBounds = o["id"];
  // A second pass, because the id of CameraBounds must be known first, wherever that object stands
  // in the list.
  for (auto& o : objects)
    if (o["name"] == "MovingPlatform")
      o["properties"][0]["value"] = cameraBounds;
    else if (o["name"] == "Cart")
      o["properties"] = {
          {{"name", "PlatformControllerNEW.localWaypoints"}, {"type", "object"}, {"value", 0}}};
  // The tileset stays where the fixture finds it.
  map["tilesets"][0]["source"] =
      (Fixture().parent_path() / map["tilesets"][0]["source"].get<std::string>()).lexically_normal().string();
  auto dir = testing_support::TempDir("platform-refs");
  std::ofstream(dir / "bad_refs.tmj") << map.dump();
  std::vector<std::string> errors;
  EXPECT_EQ(Load(dir / "bad_refs.tmj", errors), nullptr);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("object 'MovingPlatform'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("PlatformControllerNEW.localWaypoints: object " + std::to_string(cameraBounds) +
                           " is no polyline or point"),
            std::string::npos)
      << errors[0];
  EXPECT_NE(errors[1].find("object 'Cart'"), std::string::npos) << errors[1];
  EXPECT_NE(errors[1].find("names no object"), std::string::npos) << errors[1];
}

TEST(PlatformLevelRun, TheFixtureLevelChecksCleanAndItsPlatformsMove) {
  auto dir = testing_support::TempDir("platform-level");
  std::string map = (std::filesystem::path(INKBLADE_FIXTURES) / "levels/platforms.tmj").string();
  auto check = testing_support::RunGame({"--check-levels", "--map", map}, dir, false);
  EXPECT_EQ(check.exitCode, 0) << check.output;
  auto run = testing_support::RunGame(
      {"--headless", "--fixed-dt", "0.016666", "--seed", "1", "--map", map, "--frames", "600"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto& platforms = run.state["platforms"];
  ASSERT_TRUE(platforms.is_array()) << run.state.dump();
  EXPECT_EQ(platforms.size(), 4u);
  for (const auto& p : platforms) {
    if (p["name"] == "platforms/MovingPlatform") {
      EXPECT_NE(p["position"], nlohmann::json({8.0, 4.5})) << "on its way along the polyline";
    }
    if (p["name"] == "platforms/LeverPlatform/Platform") {
      // The position below is compared exactly, since a platform that waits for its lever must not
      // have moved at all in those 10 seconds.
      EXPECT_TRUE(p["isStop"].get<bool>()) << "its lever was never hit";
      EXPECT_EQ(p["position"], nlohmann::json({34.0, 4.5}));
    }
  }
}

TEST(PlatformLevelRun, ThePlayerJumpsOnTheCartAndItCarriesHim) {
  auto dir = testing_support::TempDir("platform-cart");
  std::string map = (std::filesystem::path(INKBLADE_FIXTURES) / "levels/platforms.tmj").string();
  // Each line gives a frame, a key and whether it goes down or up. The player runs right from
  // frame 10, jumps at 300 and has let go of everything by 325, so he gives no input of his own in
  // the part that is measured.
  std::ofstream(dir / "ride.input") << "10 D Right down\n300 Jump down\n322 D Right up\n325 Jump up\n";
  auto cart = [](const nlohmann::json& state) {
    for (const auto& p : state["platforms"])
      if (p["name"] == "platforms/Cart") return p;
    return nlohmann::json();
  };
  auto at = [&](int frames) {
    return testing_support::RunGame(
        {"--headless", "--fixed-dt", "0.016666", "--seed", "1", "--map", map, "--input",
         (dir / "ride.input").string(), "--frames", std::to_string(frames)},
        dir);
  };
  // Two separate runs from the start. With the same seed, frame time and input, the longer one
  // passes through the state in which the shorter one ended, so their difference is what happened
  // in the 180 frames between, about 3 seconds.
  auto boarded = at(420), later = at(600);
  ASSERT_EQ(boarded.exitCode, 0) << boarded.output;
  ASSERT_EQ(later.exitCode, 0) << later.output;
  EXPECT_FALSE(cart(later.state)["moveWhenPlayer"].get<bool>()) << "set off by its rider";
  float cartMoved = later.state["platforms"].empty() ? 0
                                                     : cart(later.state)["position"][0].get<float>() -
                                                           cart(boarded.state)["position"][0].get<float>();
  const auto& before = boarded.state["game"]["player"];
  const auto& after = later.state["game"]["player"];
  // Makes sure the cart really travelled; otherwise a player and a cart that both stood still
  // would pass the next comparison.
  EXPECT_GT(cartMoved, 1.5f);
  EXPECT_NEAR(after["position"][0].get<float>() - before["position"][0].get<float>(), cartMoved, 0.05f)
      << "standing still on it, carried as far as it went";
  EXPECT_TRUE(after["isGrounded"].get<bool>());
  EXPECT_NEAR(after["position"][1].get<float>(), 4.05f, 0.02f) << "on the cart's top";
}

}  // namespace
