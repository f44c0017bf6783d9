// The touch buttons that recharge: the dash and skill buttons' cooldowns (shortened by the shop's
// upgrades, pressed by touch and by their keys alike, reset by a continue) and the dart button's free
// dart.
#include <gtest/gtest.h>

#include "core/GlobalValue.h"
#include "engine/object/Object.h"
#include "engine/object/SaveStore.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "input/BtnDartUI.h"
#include "input/CoolDownSkillButton.h"
#include "input/CooldownBtn.h"
#include "input/InputTestSupport.h"
#include "player/HidingStoneObj.h"

namespace {

using input_test::RouterTest;
using testing_support::StepWorld;

class CoolDownButtonTest : public RouterTest {
 protected:
  // The saved values are wiped and the cached ones forgotten before the base builds the scene, so
  // no upgrade or dart count from an earlier test can influence a button's first frame.
  void SetUp() override {
    engine::SaveStore::Close();
    engine::SaveStore::DeleteAll();
    GlobalValue::Forget();
    RouterTest::SetUp();
    Ground();
  }
  /// A button object with its group and a ring below it; its first frame has not run yet.
  template <class Button>
  Button& MakeButton(float coolDown, void (*configure)(Button&) = nullptr) {
    engine::SceneObject& object = scene().CreateObject("Button");
    object.AddComponent<engine::UiGroup>();
    // The ring is a child that nobody assigns to the button; the button finds it by itself, and
    // Ring() reads it back through the button's image.
    engine::UiImage& ring = scene().CreateObject("Ring", &object).AddComponent<engine::UiImage>();
    ring.fillMethod = engine::UiFillMethod::Radial360;
    Button& button = object.AddComponent<Button>();
    // Set before the first frame, since that frame shortens the authored value by the upgrades.
    button.coolDown = coolDown;
    if (configure) configure(button);
    return button;
  }
  CoolDownSkillButton& SkillButton(SkillAction action, float coolDown = 3) {
    CoolDownSkillButton& b = MakeButton<CoolDownSkillButton>(coolDown);
    // Also has to be in place before the first frame, because the action decides which upgrade
    // applies.
    b.skillAction = action;
    return b;
  }
  /// Frames for `seconds` of play.
  void Play(float seconds) {
    // At 60 frames a second, 0.75 s gives 45 frames. Adding 0.5 rounds to the nearest whole frame,
    // so a product just under a whole number does not lose one.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) Frame();
  }
  // Takes two frames, which the timing checks below have to include.
  void Press(SDL_Scancode key) {
    Frame({{key, true}});
    Frame({{key, false}});
  }
  void GiveHidingStone() {
    stone_ =
        engine::Templates::FromJson({{"name", "HidingStone"}, {"components", {{{"type", "HidingStoneObj"}}}}},
                                    "HidingStone.json", errors_);
    ASSERT_TRUE(errors_.empty()) << errors_[0];
    // The player gets a raw pointer, so the fixture keeps the template in stone_ for as long as
    // the test runs.
    player->skillHideObject = stone_.get();
  }
  // -1 is outside the fill range, so a missing image cannot pass for a half or full ring.
  static float Ring(const CoolDownButton& b) { return b.image ? b.image->fillAmount : -1; }

 private:
  std::unique_ptr<engine::ObjectTemplate> stone_;
  std::vector<std::string> errors_;
};

// ---- how long a cooldown lasts ----

struct LengthCase {
  const char* name;
  // Chooses the dash button; skill is then ignored.
  bool dash;
  SkillAction skill;
  float authored;
  const char* upgrade;  // the upgrade bought, or nullptr
  float power;
  float expected;
};

TEST_F(CoolDownButtonTest, TheShopsUpgradesShortenTheCooldownsDownToTheirFloors) {
  const LengthCase cases[] = {
      {"dash, no upgrade", true, SkillAction::A, 3, nullptr, 0, 3},
      {"dash 3 less 2.5", true, SkillAction::A, 3, "doggeRecharge", 2.5f, 0.5f},
      {"dash never reaches 0", true, SkillAction::A, 1.5f, "doggeRecharge", 3, CooldownBtn::kLeastCoolDown},
      {"dash ignores the skill upgrade", true, SkillAction::A, 3, "skillRecharge", 2, 3},
      {"skill A 6 less 2", false, SkillAction::A, 6, "skillRecharge", 2, 4},
      {"skill A never below 3", false, SkillAction::A, 3, "skillRecharge", 2, 3},
      {"skill A ignores the hiding upgrade", false, SkillAction::A, 6, "hidingRecharge", 2, 6},
      {"hiding 8 less 3", false, SkillAction::Hide, 8, "hidingRecharge", 3, 5},
      {"hiding ignores the dash upgrade", false, SkillAction::Hide, 8, "doggeRecharge", 3, 8},
      {"skill B is raised to 3", false, SkillAction::B, 2, "skillRecharge", 3, 3},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalValue::Forget();
    engine::SaveStore::DeleteAll();
    // Bought before the button is made, as its first frame is when the length is worked out.
    if (c.upgrade) GlobalValue::UpgradeItemPower(c.upgrade, c.power);
    CoolDownButton* b = nullptr;
    if (c.dash)
      b = &MakeButton<CooldownBtn>(c.authored);
    else
      b = &SkillButton(c.skill, c.authored);
    Frame();
    EXPECT_FLOAT_EQ(b->coolDown, c.expected);
    // Buttons of earlier rows stay in the scene, so each is switched off when its row is done.
    b->gameObject().SetActive(false);
  }
}

// ---- the dash ----

TEST_F(CoolDownButtonTest, AKeyboardDashWithinTheCooldownIsRefusedAndTheRingShowsTheWait) {
  CooldownBtn& dash = MakeButton<CooldownBtn>(1.5f);
  Frame();
  Press(SDL_SCANCODE_L);
  EXPECT_TRUE(player->isDogging());
  EXPECT_FALSE(dash.allowWork);
  EXPECT_LT(Ring(dash), 0.05f) << "the ring starts empty";

  Play(0.75f);
  EXPECT_FALSE(player->isDogging());
  // The press took 2 frames and Play 45, so 47 of the cooldown's 90 frames have passed, about 0.52
  // of the ring.
  EXPECT_NEAR(Ring(dash), 0.5f + 2.0f / 60 / 1.5f, 0.01f);
  EXPECT_FALSE(dash.canvasGroup->interactable) << "touches wait too";
  Press(SDL_SCANCODE_L);
  EXPECT_FALSE(player->isDogging()) << "refused: the cooldown runs";

  // With the refused press this makes 2 + 45 + 2 + 45 = 94 frames, just past the 90 needed. Had
  // the refused press restarted the cooldown, the button would still be waiting.
  Play(0.75f);
  EXPECT_TRUE(dash.allowWork);
  EXPECT_FLOAT_EQ(Ring(dash), 1);
  Press(SDL_SCANCODE_L);
  EXPECT_TRUE(player->isDogging());
}

struct DashRefusal {
  const char* name;
  // Brings about the reason for the refusal, after the button's first frame.
  void (*set)(Player&);
  bool buttonShown;
};

TEST_F(CoolDownButtonTest, ARefusedDashStartsNoCooldownAndAHiddenButtonKeepsItsKeyQuiet) {
  const DashRefusal cases[] = {
      {"behind the shield", [](Player& p) { p.isUsingShield = true; }, true},
      {"holding down",
       [](Player& p) {
         p.input = {0, -1};
       },
       true},
      {"the button hidden until a sign is read", [](Player&) {}, false},
  };
  for (const DashRefusal& c : cases) {
    SCOPED_TRACE(c.name);
    CooldownBtn& dash = MakeButton<CooldownBtn>(3);
    Frame();
    dash.gameObject().SetActive(c.buttonShown);
    c.set(*player);
    Press(SDL_SCANCODE_L);
    EXPECT_FALSE(player->isDogging());
    EXPECT_TRUE(dash.allowWork);
    // Every cause is undone, whichever case ran, so that the second press differs from the first
    // only in being allowed.
    player->isUsingShield = false;
    player->input = {};
    dash.gameObject().SetActive(true);
    Press(SDL_SCANCODE_L);
    EXPECT_TRUE(player->isDogging()) << "the same button dashes once allowed";
    // Lets the dash end, or the next case would find the player still dashing and take it for a
    // dash that was not refused.
    Play(0.5f);
    // Removed, with a frame to follow, so that in the next case only the new button hears the key.
    engine::Destroy(dash.gameObject());
    Frame();
  }
}

TEST_F(CoolDownButtonTest, ATouchAndTheKeyShareOneCooldown) {
  CooldownBtn& dash = MakeButton<CooldownBtn>(3);
  Frame();
  dash.OnPointerDown({});
  EXPECT_TRUE(player->isDogging());
  // Half a second is enough for the dash to end but is only 30 of the cooldown's 180 frames, so a
  // dash seen now could only come from a key that ignored the touch's cooldown.
  Play(0.5f);
  Press(SDL_SCANCODE_L);
  EXPECT_FALSE(player->isDogging());
}

// ---- the skills ----

TEST_F(CoolDownButtonTest, SkillAWhileHidingIsRefusedAndKeepsItsChargeAndTheHideKeyEndsHidingAsIs) {
  // Hiding needs the stone's template on the player before H is pressed.
  GiveHidingStone();
  CoolDownSkillButton& skillA = SkillButton(SkillAction::A);
  CoolDownSkillButton& hide = SkillButton(SkillAction::Hide);
  Frame();

  Press(SDL_SCANCODE_H);
  ASSERT_TRUE(player->isSkillHidingWorking);
  EXPECT_FALSE(hide.allowWork);
  // Kept for comparison: the counter must not move during the hiding, nor when the button ends it.
  const float hideLeft = hide.coolDownCounter;

  Press(SDL_SCANCODE_P);
  EXPECT_FALSE(player->isSkillAWorking);
  EXPECT_TRUE(skillA.allowWork) << "a refused skill starts no cooldown";

  Play(1);
  EXPECT_FLOAT_EQ(hide.coolDownCounter, hideLeft) << "the hiding cooldown waits for the hiding to end";
  hide.OnPointerDown({});
  EXPECT_FALSE(player->isSkillHidingWorking) << "pressed while hidden, the button ends the hiding";
  EXPECT_FALSE(hide.allowWork);
  EXPECT_FLOAT_EQ(hide.coolDownCounter, hideLeft) << "and leaves its cooldown as it was";

  Play(0.5f);
  Press(SDL_SCANCODE_H);
  EXPECT_FALSE(player->isSkillHidingWorking) << "still cooling";
}

TEST_F(CoolDownButtonTest, ASkillsCooldownStartsCountingWhenTheSkillEnds) {
  CoolDownSkillButton& skillA = SkillButton(SkillAction::A);
  Frame();
  Press(SDL_SCANCODE_P);
  ASSERT_TRUE(player->isSkillAWorking);
  while (player->isSkillAWorking) Frame();  // 1 + 2 + 0.5 s with the defaults
  // The counter is still almost full although the skill ran for seconds; the tolerance of 0.05 s
  // allows for about three frames.
  EXPECT_NEAR(skillA.coolDownCounter, 3, 0.05f);
  // 186 frames, a little more than the 180 that three seconds need.
  Play(3.1f);
  EXPECT_TRUE(skillA.allowWork);
}

// ---- a continue ----

TEST_F(CoolDownButtonTest, DyingAndContinuingResetsEveryCooldownToReady) {
  GiveHidingStone();
  CooldownBtn& dash = MakeButton<CooldownBtn>(3);
  CoolDownSkillButton& hide = SkillButton(SkillAction::Hide, 8);
  Frame();
  Press(SDL_SCANCODE_L);
  // Lets the dash finish before hiding begins.
  Play(0.5f);
  Press(SDL_SCANCODE_H);
  // The hiding cooldown stands still while the player hides, so the hiding is ended to have it
  // really running.
  player->HidingOff();
  Frame();
  ASSERT_FALSE(dash.allowWork);
  ASSERT_FALSE(hide.allowWork);

  manager->State = GameState::Waiting;  // the second-chance offer
  manager->Continue();
  // Well under a second of the 3 s and 8 s cooldowns has passed, so both being ready after this
  // frame can only be the work of the continue.
  Frame();
  EXPECT_TRUE(dash.allowWork);
  EXPECT_TRUE(hide.allowWork);
  EXPECT_FLOAT_EQ(Ring(dash), 1);
  EXPECT_LE(dash.coolDownCounter, 0);
  EXPECT_LE(hide.coolDownCounter, 0);
}

// ---- the dart button ----

TEST_F(CoolDownButtonTest, WithNoDartsTheRingFillsOverThreeSecondsAndThenTheCountShowsOne) {
  GlobalValue::SetBullets(0);
  engine::SceneObject& object = scene().CreateObject("Throw");
  engine::UiImage& ring = scene().CreateObject("Ring", &object).AddComponent<engine::UiImage>();
  ring.fillMethod = engine::UiFillMethod::Radial360;
  BtnDartUI& darts = object.AddComponent<BtnDartUI>();
  darts.dartTxt = &scene().CreateObject("Count", &object).AddComponent<engine::UiText>();
  Frame();
  EXPECT_EQ(darts.dartTxt->text, "0");

  Play(1.5f);
  // 90 of 180 frames, so half the ring, and no dart is given before it is full.
  EXPECT_NEAR(ring.fillAmount, 0.5f, 0.02f);
  EXPECT_EQ(GlobalValue::Bullets(), 0);
  // 3.05 s in all, just over the three seconds, so exactly one dart has been earned.
  Play(1.55f);
  EXPECT_EQ(GlobalValue::Bullets(), 1);
  Frame();
  EXPECT_EQ(darts.dartTxt->text, "1");
  EXPECT_FLOAT_EQ(ring.fillAmount, 1);

  // Longer than a whole refill, so a second free dart would have arrived by now if the timer ran
  // with darts in hand.
  Play(4);
  EXPECT_EQ(GlobalValue::Bullets(), 1) << "only an empty count earns a free dart";
}

}  // namespace
