// Levels made in Tiled become templates: colliders from tile layers, template instances with their
// fields overridden, plain triggers, and the level descriptor; bad maps name the file, object and field.
#include <gtest/gtest.h>

#include "core/LevelMapType.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Layers.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/tiled/TiledLevel.h"
#include "player/GiveDamageToPlayer.h"
#include "support/WorldFixture.h"
#include "world/SimpleChasePlayer.h"

using namespace engine;

// Loads small fixture maps in two stages, map file to template and template to scene objects, and
// looks at the resulting objects or at the errors collected on the way. The real assets are set as
// roots because the maps place the game's own templates, and physics settings are loaded before
// any map.
class TiledLevelTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Resources::SetRoots({INKBLADE_ASSETS});
    AudioLibrary::SetRoots({INKBLADE_ASSETS});  // templates name their sounds
    std::string error;
    ASSERT_TRUE(PhysicsSettings::Load(std::string(INKBLADE_ASSETS) + "/settings/physics.json", error))
        << error;
    // Drops templates cached by earlier tests, so the ones used here are read with the roots set
    // above.
    Templates::ClearCache();
  }
  void TearDown() override {
    WorldTest::TearDown();
    Templates::ClearCache();
    AudioLibrary::SetRoots({});
  }
  static std::string Fixture(const std::string& name) {
    return std::string(INKBLADE_FIXTURES) + "/levels/" + name;
  }
  SceneObject* Load(const std::string& name, std::vector<std::string>& errors) {
    // The template is a member so that it outlives this call, and it is made anew each time so
    // that nothing of a previous map remains in it.
    level_ = std::make_unique<ObjectTemplate>();
    level_->path = name;
    // Null stands for a map that failed to load, with the reasons in errors. The tests print the
    // first of them, after checking that there is one.
    if (!TiledLevel::Load(Fixture(name), *level_, errors)) return nullptr;
    return Instantiate(*level_, Vec3{0, 0, 0});
  }
  std::unique_ptr<ObjectTemplate> level_;
};

TEST_F(TiledLevelTest, GroundPlanksInstancesAndDescriptor) {
  std::vector<std::string> errors;
  SceneObject* root = Load("good.tmj", errors);
  ASSERT_NE(root, nullptr) << (errors.empty() ? "" : errors[0]);

  auto* descriptor = root->GetComponent<LevelMapType>();
  ASSERT_NE(descriptor, nullptr);
  EXPECT_EQ(descriptor->levelType, LEVELTYPE::BossFight);
  EXPECT_EQ(descriptor->controllerType, CONTROLLER::RUNNER);

  // The two full rows of ground merge into one box; the slope keeps its own shape.
  SceneObject* ground = root->FindChild("Ground");
  ASSERT_NE(ground, nullptr);
  auto boxes = ground->GetComponentsInChildren<BoxCollider2D>();
  auto polygons = ground->GetComponentsInChildren<PolygonCollider2D>();
  // Exactly one box shows that the rows were merged: it runs from x = 0 to 10 with its top at y =
  // 2. The slope starts at x = 6 and reaches y = 3, one unit above that top.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NEAR(boxes[0]->bounds().min.x, 0, 1e-4);
  EXPECT_NEAR(boxes[0]->bounds().max.x, 10, 1e-4);
  EXPECT_NEAR(boxes[0]->bounds().max.y, 2, 1e-4);
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_NEAR(polygons[0]->bounds().min.x, 6, 1e-4);
  EXPECT_NEAR(polygons[0]->bounds().max.y, 3, 1e-4);
  EXPECT_EQ(boxes[0]->gameObject().layer(), *Layers::NameToLayer("Ground"));

  // One-way planks: one box on the Platform layer, tagged Through.
  auto planks = root->FindChild("Planks")->GetComponentsInChildren<BoxCollider2D>();
  // A single box three units wide, so the planks are merged along the row too.
  ASSERT_EQ(planks.size(), 1u);
  EXPECT_EQ(planks[0]->gameObject().tag, "Through");
  EXPECT_EQ(planks[0]->gameObject().layer(), *Layers::NameToLayer("Platform"));
  EXPECT_NEAR(planks[0]->bounds().Size().x, 3, 1e-4);

  // The start point, a template instance with an overridden field, and a plain trigger.
  SceneObject* start = FindWithTag("StartPoint");
  // Found by tag in the scene, not by its name under the level root.
  ASSERT_NE(start, nullptr);
  EXPECT_NEAR(start->position().x, 1, 1e-4);
  EXPECT_NEAR(start->position().y, 2, 1e-4);
  SceneObject* spikes = root->FindChild("Spikes");
  ASSERT_NE(spikes, nullptr);
  EXPECT_EQ(spikes->tag, "Trap");
  // This is the value set in the map; the rest of the object comes from the template.
  EXPECT_EQ(spikes->GetComponent<GiveDamageToPlayer>()->DamageToPlayer, 20);
  EXPECT_NEAR(spikes->position().x, 3.5f, 1e-4)
      << "a template stands on the middle of its rectangle's bottom";
  // The bottom of the rectangle lies at y = 2, the same height as the top of the ground, so the
  // spikes stand on it.
  EXPECT_NEAR(spikes->position().y, 2, 1e-4);
  SceneObject* pit = FindWithTag("DeadZone");
  ASSERT_NE(pit, nullptr);
  EXPECT_TRUE(pit->GetComponent<BoxCollider2D>()->isTrigger());
  EXPECT_NEAR(pit->GetComponent<BoxCollider2D>()->bounds().Size().x, 2, 1e-4);
}

TEST_F(TiledLevelTest, ObjectPropertiesPointReferenceFieldsAtPlacedObjects) {
  std::vector<std::string> errors;
  SceneObject* root = Load("object_refs.tmj", errors);
  ASSERT_NE(root, nullptr) << (errors.empty() ? "" : errors[0]);
  // The wheel's end is an object of the map placed after the wheel itself.
  SceneObject* farEnd = root->FindChild("Far End");
  ASSERT_NE(farEnd, nullptr);
  auto* wheel = root->FindChild("Wheel")->GetComponent<SimpleChasePlayer>();
  // Compares with the placed object itself, so a reference that still led to the template's own
  // end would fail.
  EXPECT_EQ(wheel->endPoint.get(), farEnd);
  // Without the property the template's own end, a child of the wheel, stays.
  SceneObject* other = root->FindChild("Wheel Without End");
  EXPECT_EQ(other->GetComponent<SimpleChasePlayer>()->endPoint.get(), other->FindChild("End"));
}

TEST_F(TiledLevelTest, BadMapsNameTheFileTheObjectAndTheField) {
  struct Case {
    const char* file;
    const char* expected;
  };
  // Each map has one kind of mistake, paired with the part of the message that names the place and
  // the cause. Properties are written as component and field joined by a dot, which is why plain
  // 'speed' is refused. In the last map the reference gives id 42, which no object there has.
  const Case cases[] = {
      {"bad_unknown_template.tmj",
       "object 'bad_unknown_template/Ghost': template: unknown template 'Hazards/NoSuchThing'"},
      {"bad_unknown_field.tmj",
       "override 'GiveDamageToPlayer.Damage': component 'GiveDamageToPlayer' has no field 'Damage'"},
      {"bad_wrong_kind.tmj", "override 'GiveDamageToPlayer.DamageToPlayer': expected a whole number"},
      {"bad_no_component.tmj", "object 'Spikes' (id 7): property 'speed'"},
      {"bad_descriptor.tmj", "component 'LevelMapType': field 'levelType': unknown value 'Castle'"},
      {"bad_object_ref.tmj",
       "object 'Wheel' (id 1): SimpleChasePlayer.endPoint: names no object of this map (id 42)"},
  };
  // The errors are expected here, so the log is kept quiet. The setting is static and has to be
  // undone after the loop, or later tests would run silenced too.
  Log::SetQuiet(true);
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    EXPECT_EQ(Load(c.file, errors), nullptr) << c.file;
    bool found = false;
    // The expected text and the file name must occur in the same message; finding them in two
    // separate ones does not count.
    for (const auto& e : errors)
      found = found || (e.find(c.expected) != std::string::npos && e.find(c.file) != std::string::npos);
    // Gathers every message, so that a failing case shows what was reported instead.
    std::string all;
    for (const auto& e : errors) all += "\n  " + e;
    EXPECT_TRUE(found) << c.file << ":" << all;
  }
  Log::SetQuiet(false);
}
