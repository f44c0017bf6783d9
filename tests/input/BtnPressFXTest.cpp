// The held highlight: a pointer over the button sets its animation's "holding", leaving clears it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "input/BtnPressFX.h"
#include "support/WorldFixture.h"

class BtnPressFXTest : public testing_support::WorldTest {};

// The controller has one rule, idle to held when "holding" is true, so the state name alone shows
// whether the bool reached the animator.
TEST_F(BtnPressFXTest, APointerOverTheButtonHoldsItsHighlight) {
  std::vector<std::string> errors;
  auto controller = engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
    "parameters": [{"name": "holding", "type": "bool"}],
    "defaultState": "idle",
    "states": [{"name": "idle", "length": 1}, {"name": "held", "length": 1}],
    "transitions": [{"from": "idle", "to": "held", "conditions": [{"parameter": "holding", "is": true}]}]
  })"),
                                                         "button", "animators/button.json", errors);
  ASSERT_NE(controller, nullptr) << (errors.empty() ? "" : errors[0]);
  auto& button = scene().CreateObject("Button");
  auto& anim = button.AddComponent<engine::Animator>();
  // The animator receives a raw pointer while the local keeps ownership, so the controller has to
  // outlive the steps below.
  anim.SetController(controller.get());
  auto& fx = button.AddComponent<BtnPressFX>();
  testing_support::StepWorld();
  // The bool is checked straight after the pointer event, but the state only after another step,
  // because the transition is taken in the animator's frame.
  fx.OnPointerEnter({});
  EXPECT_TRUE(anim.GetBool("holding"));
  testing_support::StepWorld();
  EXPECT_EQ(anim.currentStateName(), "held");
  fx.OnPointerExit({});
  EXPECT_FALSE(anim.GetBool("holding"));
}
