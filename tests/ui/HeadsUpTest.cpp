// Heads-up pieces that other game code drives: the key icon and the floating text.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/UiText.h"
#include "support/WorldFixture.h"
#include "ui/FloatingText.h"
#include "ui/KeyUI.h"

using namespace engine;

// Adds nothing to its base: a test starts with a reset world, clock and log, and frames pass only
// where it calls StepWorld.
class HeadsUpTest : public testing_support::WorldTest {};

TEST_F(HeadsUpTest, TheKeyIconLightsWhenTheKeyIsTakenAndGoesOutWhenUsed) {
  std::vector<std::string> errors;
  auto controller = AnimatorController::FromJson(nlohmann::json::parse(R"({
    "parameters": [{"name": "got", "type": "bool"}, {"name": "get", "type": "bool"},
                   {"name": "use", "type": "trigger"}],
    "defaultState": "empty",
    "states": [{"name": "empty", "length": 1}, {"name": "lit", "length": 1}],
    "transitions": [{"from": "empty", "to": "lit", "conditions": [{"parameter": "get", "is": true}]}]
  })"),
                                                 "key", "animators/key.json", errors);
  ASSERT_NE(controller, nullptr) << (errors.empty() ? "" : errors[0]);
  auto& icon = scene().CreateObject("Key icon");
  auto& anim = icon.AddComponent<Animator>();
  anim.SetController(controller.get());
  auto& key = icon.AddComponent<KeyUI>();
  // The first frame runs the starts of both components before the key is taken.
  testing_support::StepWorld();
  key.Get();
  EXPECT_TRUE(anim.GetBool("get"));
  // Get() sets the parameter at once, but the state changes only when a frame runs and the
  // transition from "empty" to "lit" is tested.
  testing_support::StepWorld();
  EXPECT_EQ(anim.currentStateName(), "lit");
  key.Used();
  // Read without another frame in between, so Used() must clear both flags itself.
  EXPECT_FALSE(anim.GetBool("get"));
  EXPECT_FALSE(anim.GetBool("got"));
}

TEST_F(HeadsUpTest, AFloatingTextShowsItsTextInItsColour) {
  auto& o = scene().CreateObject("Floating");
  auto& label = o.AddComponent<UiText>();
  auto& floating = o.AddComponent<FloatingText>();
  // No frame runs in this test, so SetText has to reach the label on its own object at once,
  // without waiting for a start.
  floating.SetText("+100", Color{1, 0.8f, 0, 1});
  EXPECT_EQ(label.text, "+100");
  EXPECT_FLOAT_EQ(label.color.g, 0.8f);
  EXPECT_FLOAT_EQ(label.color.b, 0);
}
