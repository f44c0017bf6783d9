/*
 * Puts touch buttons on a canvas and presses them with injected fingers, to check that the
 * operations named on each button drive the player through the router. A touch is placed at a
 * button's centre and dispatched at once; the result is read from the player's input or velocity,
 * often after a world step. Fingers are told apart by number, which is what the tests with
 * overlapping holds depend on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "input/InputTestSupport.h"
#include "input/OnScreenButton.h"

namespace {

using engine::Vec2;
using testing_support::StepWorld;

// The touch layout: a left, a right and a jump button on a 1280x720 canvas, 100 pixels square each.
class OnScreenButtonTest : public input_test::RouterTest {
 protected:
  void SetUp() override {
    RouterTest::SetUp();
    canvas = &scene().CreateObject("Canvas");
    canvas->AddComponent<engine::UiCanvas>();
    // The last argument goes with the release operation. Both move buttons release with StopMove,
    // and -1 or 1 tells which direction has ended, so lifting one need not stop the other.
    left = &AddButton("Left", -300, "MoveLeft", "StopMove", -1);
    right = &AddButton("Right", -150, "MoveRight", "StopMove", 1);
    jump = &AddButton("Jump", 300, "Jump", "JumpOff", 0);
    StepWorld();
  }

  OnScreenButton& AddButton(const std::string& name, float x, const std::string& down, const std::string& up,
                            int upArgument) {
    engine::SceneObject& object = scene().CreateObject(name, canvas);
    object.AddComponent<engine::UiRect>().anchoredPosition = {x, 0};
    OnScreenButton& button = object.AddComponent<OnScreenButton>();
    button.downOperation = down;
    button.upOperation = up;
    button.upArgument = upArgument;
    return button;
  }
  // Where a button's centre lies on the logical screen.
  static Vec2 At(const OnScreenButton& button) {
    // The anchored position counts from the canvas centre at (640, 360), so the left button at
    // -300 is touched at (340, 360) and the jump button at 300 at (940, 360).
    return {640 + button.gameObject().GetComponent<engine::UiRect>()->anchoredPosition.x, 360};
  }
  static void Touch(int finger, const OnScreenButton& button, bool down) {
    engine::UiEvents::InjectPointer(finger, At(button), down);
    engine::UiEvents::Dispatch();
  }

  engine::SceneObject* canvas = nullptr;
  OnScreenButton *left = nullptr, *right = nullptr, *jump = nullptr;
};

TEST_F(OnScreenButtonTest, HoldingAMoveButtonRunsUntilItIsLifted) {
  Touch(0, *left, true);
  EXPECT_TRUE(left->isPressed());
  // No new touch arrives during these frames, so the direction has to hold by itself.
  for (int i = 0; i < 3; ++i) {
    StepWorld();
    EXPECT_EQ(player->input.x, -1);
  }
  Touch(0, *left, false);
  StepWorld();
  EXPECT_EQ(player->input.x, 0);
  EXPECT_FALSE(router->isMovingLeft);
}

TEST_F(OnScreenButtonTest, LiftingTheFirstMoveButtonKeepsTheSecondOneRunning) {
  Touch(0, *left, true);
  Touch(1, *right, true);
  Touch(0, *left, false);
  StepWorld();
  EXPECT_EQ(player->input.x, 1);
  Touch(1, *right, false);
  // Checked without a world step: the release itself already resets the input.
  EXPECT_EQ(player->input.x, 0);
}

// The button stays pressed until its last finger lifts, so the first release must not call
// StopMove.
TEST_F(OnScreenButtonTest, ASecondFingerOnTheSameButtonDoesNotEndTheHoldEarly) {
  Touch(0, *right, true);
  Touch(1, *right, true);
  Touch(0, *right, false);
  StepWorld();
  EXPECT_EQ(player->input.x, 1);
  Touch(1, *right, false);
  EXPECT_EQ(player->input.x, 0);
}

TEST_F(OnScreenButtonTest, AMoveButtonSwitchedOffWhileHeldLetsGo) {
  Touch(0, *left, true);
  StepWorld();
  // No finger lifts here, so switching the object off has to bring about the release.
  left->gameObject().SetActive(false);
  StepWorld();
  EXPECT_EQ(player->input.x, 0);
  EXPECT_FALSE(router->isMovingLeft);
  Touch(0, *left, false);  // the finger lifts later: nothing more happens
  EXPECT_EQ(player->input.x, 0);
}

TEST_F(OnScreenButtonTest, LiftingTheJumpButtonEarlyCutsTheRise) {
  Ground();
  Touch(0, *jump, true);
  // No world step runs between touch and check, so gravity has not changed the velocity and exact
  // equality holds.
  ASSERT_EQ(player->velocity.y, player->maxJumpVelocity);
  Touch(0, *jump, false);
  EXPECT_EQ(player->velocity.y, player->minJumpVelocity);
}

TEST_F(OnScreenButtonTest, ButtonsInAGroupThatDoesNotReactIgnoreTouches) {
  // The group sits on the canvas, the parent of the buttons, and so governs them from above.
  canvas->AddComponent<engine::UiGroup>().interactable = false;
  Touch(0, *left, true);
  StepWorld();
  EXPECT_EQ(player->input.x, 0);
}

TEST_F(OnScreenButtonTest, AnUnknownOperationIsReportedWithTheButtonAndTheField) {
  // Only the down operation is misspelt. The log must name that field and leave out the valid
  // upOperation.
  OnScreenButton& bad = AddButton("Bad", 0, "MoveLeftt", "StopMove", 0);
  StepWorld();
  EXPECT_TRUE(engine::Log::Contains("Canvas/Bad"));
  EXPECT_TRUE(engine::Log::Contains("\"downOperation\""));
  EXPECT_TRUE(engine::Log::Contains("\"MoveLeftt\""));
  EXPECT_FALSE(engine::Log::Contains("\"upOperation\""));
  Touch(0, bad, true);  // still harmless
  Touch(0, bad, false);
  EXPECT_EQ(player->input.x, 0);
}

}  // namespace
