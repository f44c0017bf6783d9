// The menu buttons that wait for a thrown dart: the action comes once the dart has hit and gone, a second
// press while it flies is ignored, and a dart whose menu closes before it hits leaves nothing waiting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiButton.h"
#include "menu/BtnShowDartHitFX.h"
#include "menu/DartButtonManager.h"
#include "menu/DartButtonUI.h"
#include "support/WorldFixture.h"

namespace {

/// Counts the calls it gets by name, and the last argument.
class CallCounter : public engine::Component {
 public:
  int calls = 0;
  bool last = false;
  // Keeps the argument as well as the count, so a test can tell that the button passed on its
  // setValue.
  void Open(bool value) {
    ++calls;
    last = value;
  }
  void Play() { ++calls; }
  // Registers the methods under the names the buttons call them by: "Open" is the message set in
  // the fixture, and "Play" is what the simple variant calls.
  static void Declare(engine::TypeBuilder<CallCounter>& t) {
    t.Op("Open", &CallCounter::Open);
    t.Op("Play", &CallCounter::Play);
  }
};

}  // namespace

INKBLADE_COMPONENT(CallCounter)

namespace {

using testing_support::StepWorld;

// Sets up a target that counts calls, a manager holding the dart template, and a button that sends
// "Open" with true to the target.
class DartButtonTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // This is static, so handlers added by an earlier test would otherwise still be called here.
    DartButtonManager::ActionButton.Clear();
    std::vector<std::string> errors;
    dart_ = engine::Templates::FromJson(
        {{"name", "Dart"},
         {"components", {{{"type", "DartChooseUiFx"}, {"flightTime", 0.2}, {"callFunctionDelay", 0.15}}}}},
        "Dart.json", errors);
    // The streamed text is evaluated only when the assertion fails, so errors[0] is not read from
    // an empty list.
    ASSERT_TRUE(errors.empty()) << errors[0];
    target = &scene().CreateObject("Target").AddComponent<CallCounter>();
    manager = &scene().CreateObject("Menu").AddComponent<DartButtonManager>();
    manager->dartUiFx = dart_.get();
    engine::SceneObject& b = scene().CreateObject("Play");
    button = &b.AddComponent<engine::UiButton>();
    auto& dartButton = b.AddComponent<DartButtonUI>();
    dartButton.target.Set(&target->gameObject());
    dartButton.message = "Open";
    dartButton.setValue = true;
    StepWorld();
  }
  void TearDown() override {
    WorldTest::TearDown();
    // The static pointer would otherwise go on pointing at the manager of a scene that has been
    // torn down.
    DartButtonManager::Instance = nullptr;
    DartButtonManager::ActionButton.Clear();
  }
  void Play(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) StepWorld();
  }

  CallCounter* target = nullptr;
  DartButtonManager* manager = nullptr;
  engine::UiButton* button = nullptr;

 private:
  // Owns the template, while the manager holds only a plain pointer to it, so it has to outlast
  // the world.
  std::unique_ptr<engine::ObjectTemplate> dart_;
};

// The action is due 0.2 + 0.15 = 0.35 s after the first click. The checks at 0.3 s and 0.45 s lie
// on either side of that.
TEST_F(DartButtonTest, TheActionComesAfterTheDartsHitAndTwoFastTapsActOnce) {
  button->Click();
  Play(0.1f);
  button->Click();  // while the dart flies
  EXPECT_TRUE(manager->isWorking);
  Play(0.2f);
  EXPECT_EQ(target->calls, 0) << "0.2 s of flight and 0.15 s after the hit have not passed";
  Play(0.15f);
  EXPECT_EQ(target->calls, 1);
  EXPECT_TRUE(target->last);
  EXPECT_FALSE(manager->isWorking);

  button->Click();  // a press after the dart is gone throws again
  Play(0.5f);
  // A throw started by the second tap would have landed by now and made this 3.
  EXPECT_EQ(target->calls, 2);
}

TEST_F(DartButtonTest, ADartWhoseMenuClosesBeforeItsHitLeavesNothingWaiting) {
  button->Click();
  button->gameObject().SetActive(false);  // the dart flies as the button's child
  Play(0.5f);
  EXPECT_EQ(target->calls, 0);
  // The flag must drop even though the dart did not hit, or the next press would be ignored as one
  // made during a flight.
  EXPECT_FALSE(manager->isWorking);
  button->gameObject().SetActive(true);
  button->Click();
  Play(0.5f);
  EXPECT_EQ(target->calls, 1) << "the next press throws and acts";
}

TEST_F(DartButtonTest, WithoutADartOrAManagerTheButtonActsAtOnce) {
  engine::Log::SetQuiet(true);
  manager->dartUiFx = nullptr;
  // No time passes before the check, so the call has to come from within the click itself.
  button->Click();
  EXPECT_EQ(target->calls, 1);
  EXPECT_TRUE(engine::Log::Contains("field 'dartUiFx' is empty"));
  // The step gives the destroyed manager time to go before the button is pressed without one.
  engine::Destroy(manager->gameObject());
  StepWorld();
  button->Click();
  EXPECT_EQ(target->calls, 2);
  engine::Log::SetQuiet(false);
}

TEST_F(DartButtonTest, TheSimpleVariantActsAfterItsWaitAndAClickMeanwhileStartsItOver) {
  engine::SceneObject& b = scene().CreateObject("Story");
  auto& click = b.AddComponent<engine::UiButton>();
  auto& hit = b.AddComponent<BtnShowDartHitFX>();
  hit.targetScript.Set(&target->gameObject());
  StepWorld();
  click.Click();
  Play(0.15f);
  click.Click();
  // By now 0.35 s have passed since the first click but only 0.2 s since the second. A count of 0
  // therefore shows that the first wait was dropped; 0.1 s later the second one has run out.
  Play(0.2f);
  EXPECT_EQ(target->calls, 0);
  Play(0.1f);
  EXPECT_EQ(target->calls, 1) << "\"Play\", once, 0.25 s after the last click";
}

}  // namespace
