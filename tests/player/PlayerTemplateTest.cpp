// The player and the contact damage as the game's data describes them: the shipped character template
// loads, resolves its references and plays; a bad value is refused with a message naming the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/object/Object.h"
#include "engine/object/Template.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "player/GiveDamageToPlayer.h"
#include "player/Player.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Runs against the game's own data under INKBLADE_ASSETS. SetUp points the resource and audio
// roots there and loads the physics settings; TearDown puts shared state back, since roots, cache
// and settings outlive a single test.
class PlayerTemplateTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    previousRoots_ = Resources::Roots();
    Resources::SetRoots({std::filesystem::path(INKBLADE_ASSETS)});
    AudioLibrary::SetRoots({std::filesystem::path(INKBLADE_ASSETS)});
    // Drops templates cached under other roots, so that each lookup reads the data chosen here.
    Templates::ClearCache();
    std::string error;
    ASSERT_TRUE(PhysicsSettings::Load(INKBLADE_ASSETS "/settings/physics.json", error)) << error;
    Physics::Reset();
  }
  void TearDown() override {
    // The base teardown comes first, while the templates that the test's objects were made from
    // are still cached.
    WorldTest::TearDown();
    Templates::ClearCache();
    Resources::SetRoots(previousRoots_);
    AudioLibrary::SetRoots({});
    PhysicsSettings::ResetToDefaults();
  }
  // Looks only at the lines the log has kept, and ignores any below error level.
  static bool AnyError() {
    for (const auto& line : Log::Kept())
      if (line.level == LogLevel::Error) return true;
    return false;
  }

 private:
  std::vector<std::filesystem::path> previousRoots_;
};

TEST_F(PlayerTemplateTest, ShippedCharacterStandsAndJumps) {
  auto& floor = scene().CreateObject("Floor");
  floor.SetLayer(*Layers::NameToLayer("Ground"));
  // The box is 1 high and centred at -0.5, so its top is at y = 0. The character starts at 0.2 and
  // has to fall onto it.
  floor.SetPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider2D>().SetSize({20, 1});

  const ObjectTemplate* character = Templates::Get("Characters/Inkblade");
  ASSERT_NE(character, nullptr);
  SceneObject* o = Instantiate(*character, Vec3{0, 0.2f, 0});
  ASSERT_NE(o, nullptr);
  Player* p = o->GetComponent<Player>();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->controller, nullptr);
  EXPECT_NE(p->checkWallUp.get(), nullptr);
  EXPECT_NE(p->checkWallDown.get(), nullptr);
  EXPECT_TRUE(p->imageCharacterSprite) << "an empty path names the template's own root";

  // Half a second of frames, enough for the short drop to end before the ground checks.
  for (int i = 0; i < 30; ++i) testing_support::StepWorld(1.0f / 60.0f);
  EXPECT_FALSE(AnyError()) << (Log::Kept().empty() ? "" : Log::Kept().back().text);
  EXPECT_EQ(p->Health(), p->maxHealth);
  ASSERT_TRUE(p->isGrounded());
  EXPECT_NEAR(o->position().y, 0, 1e-3f) << "the box's offset puts the feet at the object's origin";

  p->IPlay();
  p->Jump();
  EXPECT_FLOAT_EQ(p->velocity.y, p->maxJumpVelocity);
  testing_support::StepWorld(1.0f / 60.0f);
  EXPECT_GT(o->position().y, 0.1f);
}

TEST_F(PlayerTemplateTest, BadFieldValuesAreRefusedByName) {
  struct Case {
    const char* component;
    nlohmann::json fields;
    const char* field;
  };
  // Each row breaks one field in its own way: an unknown choice, text for a number, a boolean for
  // a number, and a list with a single number.
  const std::vector<Case> cases = {
      {"Player", {{"doggeType", "Sideways"}}, "doggeType"},
      {"Player", {{"moveSpeed", "fast"}}, "moveSpeed"},
      {"Controller2D", {{"maxClimbAngle", true}}, "maxClimbAngle"},
      {"GiveDamageToPlayer", {{"pushPlayerBack", {8}}}, "pushPlayerBack"},
  };
  // The errors are expected here, so they are kept from cluttering the output.
  Log::SetQuiet(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    nlohmann::json component = c.fields;
    component["type"] = c.component;
    nlohmann::json data = {{"name", "Hero"}, {"components", {component}}};
    std::vector<std::string> errors;
    auto t = Templates::FromJson(data, "hero.json", errors);
    ASSERT_FALSE(errors.empty());
    // The first message must lead a data author to the mistake, so it has to name the file, the
    // object and the field.
    const std::string& e = errors.front();
    EXPECT_NE(e.find("hero.json"), std::string::npos) << e;
    EXPECT_NE(e.find("Hero"), std::string::npos) << e;
    EXPECT_NE(e.find(c.field), std::string::npos) << e;
  }
  Log::SetQuiet(false);
}

}  // namespace
