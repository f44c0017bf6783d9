// The heads-up display: saved counts shown and re-formatted only when they change, the scroll slots, the
// god-mode button and the floating texts over world points.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "core/GlobalValue.h"
#include "core/LevelMapType.h"
#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/object/SaveStore.h"
#include "engine/object/Template.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "player/Controller2D.h"
#include "player/Player.h"
#include "support/WorldFixture.h"
#include "ui/FloatingText.h"
#include "ui/GodActiveUI.h"
#include "ui/HealthBar.h"
#include "ui/MenuManager.h"
#include "ui/Menu_GUI.h"

using namespace engine;
using testing_support::StepWorld;

// Gives a test an empty save store on top of the clean world. Some tests call SetUp again halfway
// to begin a new scene, so it has to work on a world already in use.
class HudTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SaveStore::Close();
    SaveStore::DeleteAll();
    GlobalValue::Forget();
    // Quiet mode still records messages: a test below finds one with Log::Contains. The setting is
    // global and outlives the world, which is why TearDown switches it back.
    Log::SetQuiet(true);
  }
  void TearDown() override {
    Log::SetQuiet(false);
    WorldTest::TearDown();
  }
  // Makes a child object that carries a text. The caller must still assign it to the field of the
  // component that is to write it.
  UiText& Label(const char* name, SceneObject& parent) {
    return scene().CreateObject(name, &parent).AddComponent<UiText>();
  }
};

TEST_F(HudTest, CountsFollowTheSavedValuesAndAreFormattedOnlyOnChange) {
  auto& gui = scene().CreateObject("GUI");
  auto& hud = gui.AddComponent<Menu_GUI>();
  UiText& coins = Label("Coins", gui);
  UiText& lives = Label("Lives", gui);
  UiText& darts = Label("Darts", gui);
  hud.coinText = &coins;
  hud.liveTxt = &lives;
  hud.dartTxt = &darts;
  GlobalValue::SetSavedCoins(250);
  GlobalValue::SetSaveLives(2);
  GlobalValue::SetBullets(1);
  StepWorld();
  EXPECT_EQ(coins.text, "250");
  EXPECT_EQ(lives.text, "2");
  EXPECT_EQ(darts.text, "1");
  // The scribble is a marker. If the display wrote its text each frame, the next step would put
  // "250" back, so its survival shows that the count is compared first.
  coins.text = "scribbled";
  StepWorld();
  EXPECT_EQ(coins.text, "scribbled") << "an unchanged count is not written again";
  GlobalValue::SetSavedCoins(251);
  StepWorld();
  EXPECT_EQ(coins.text, "251");
}

TEST_F(HudTest, FoundScrollsKeepTheirLookAndABossLevelHidesTheSlots) {
  const Sprite found{};
  auto& gui = scene().CreateObject("GUI");
  auto& hud = gui.AddComponent<Menu_GUI>();
  auto& group = scene().CreateObject("Scrolls", &gui);
  hud.scrollGroup = &group;
  hud.scrollFoundSprite = &found;
  UiImage* slots[3];
  for (int i = 0; i < 3; ++i) slots[i] = &scene().CreateObject("Slot", &group).AddComponent<UiImage>();
  hud.scroll1Anim = &slots[0]->gameObject();
  hud.scroll2Anim = &slots[1]->gameObject();
  hud.scroll3Anim = &slots[2]->gameObject();
  StepWorld();
  // The second argument tells a scroll found before (true, shown at normal size) from one found
  // now (false, shown with a pop). Both get the found sprite.
  hud.ScrollCollectAnim(2, false);
  hud.ScrollCollectAnim(3, true);
  // There are three slots, so 7 matches none. The call must leave the slots as they are, and the
  // first one still has no sprite.
  hud.ScrollCollectAnim(7, false);
  EXPECT_EQ(slots[0]->sprite, nullptr);
  EXPECT_EQ(slots[1]->sprite, &found);
  EXPECT_EQ(slots[2]->sprite, &found);
  EXPECT_TRUE(hud.IsScrollCollected(2) && hud.IsScrollCollected(3) && !hud.IsScrollCollected(1));
  // Ten frames are about 0.17 s, in the middle of the pop. The 30 after them bring the total to
  // about 0.67 s, when the scale must be back at exactly 1.
  for (int i = 0; i < 10; ++i) StepWorld();
  EXPECT_GT(slots[1]->gameObject().localScale().x, 1.f) << "a scroll found now pops in";
  for (int i = 0; i < 30; ++i) StepWorld();
  EXPECT_FLOAT_EQ(slots[1]->gameObject().localScale().x, 1.f);
  EXPECT_FLOAT_EQ(slots[2]->gameObject().localScale().x, 1.f) << "one found before shows at once";

  // The saved record: a scroll found in an earlier play shows at once, one recorded now pops in.
  SetUp();
  GlobalValue::levelPlaying = 5;
  // Recorded before the display's first frame, so it counts as found in an earlier play.
  GlobalValue::SetScrollLevelAte(1);
  auto& again = scene().CreateObject("GUI").AddComponent<Menu_GUI>();
  again.scrollFoundSprite = &found;
  // The slots are made and assigned in one pass and get their images in the next, all before the
  // first step, so the display finds them complete when it starts.
  for (ObjectRef* slot : {&again.scroll1Anim, &again.scroll2Anim, &again.scroll3Anim})
    *slot = &scene().CreateObject("Slot", &again.gameObject());
  for (ObjectRef* slot : {&again.scroll1Anim, &again.scroll2Anim, &again.scroll3Anim})
    (*slot)->AddComponent<UiImage>();
  StepWorld();
  EXPECT_TRUE(again.IsScrollCollected(1));
  EXPECT_FALSE(again.IsScrollCollected(2));
  // Nothing calls ScrollCollectAnim here. The display must notice the changed save values during a
  // frame and fill slot 2 by itself.
  GlobalValue::SetScroll(GlobalValue::Scroll() + 1);
  GlobalValue::SetScrollLevelAte(2);
  StepWorld();
  EXPECT_TRUE(again.IsScrollCollected(2));
  // The pop needs a further frame to grow: the step before marks the scroll as collected, and this
  // one moves the scale above 1.
  StepWorld();
  EXPECT_GT(again.scroll2Anim->localScale().x, 1.f);
  EXPECT_FALSE(again.IsScrollCollected(3));

  // Resets the world again, so `again` and its slots must not be used from here on. The boss level
  // needs a scene whose display has not started yet.
  SetUp();
  scene().CreateObject("Level").AddComponent<LevelMapType>().levelType = LEVELTYPE::BossFight;
  auto& bossGui = scene().CreateObject("GUI");
  auto& bossHud = bossGui.AddComponent<Menu_GUI>();
  bossHud.scrollGroup = &scene().CreateObject("Scrolls", &bossGui);
  StepWorld();
  EXPECT_FALSE(bossHud.scrollGroup->activeSelf());
}

TEST_F(HudTest, TheGodButtonShowsWhileChargesAreStoredAndSpendsNoneWithoutASkill) {
  auto& gui = scene().CreateObject("GUI");
  auto& god = gui.AddComponent<GodActiveUI>();
  auto& button = scene().CreateObject("God", &gui);
  god.godBtn = &button;
  god.godLeftTxt = &Label("Count", button);
  // With no charges stored the button has to go from shown to hidden, as a new object starts out
  // active.
  GlobalValue::SetStoreGod(0);
  StepWorld();
  EXPECT_FALSE(button.activeSelf());
  GlobalValue::SetStoreGod(2);
  StepWorld();
  EXPECT_TRUE(button.activeSelf());
  EXPECT_EQ(god.godLeftTxt->text, "2");
  god.Active();  // no level run, no player
  EXPECT_EQ(GlobalValue::storeGod(), 2);
}

TEST_F(HudTest, AFloatingTextStandsOverItsWorldPointAsTheCameraMoves) {
  auto& cameraObject = scene().CreateObject("Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.AddComponent<Camera>();
  auto& canvas = scene().CreateObject("Canvas");
  canvas.AddComponent<UiCanvas>();
  canvas.AddComponent<MenuManager>();
  auto& texts = canvas.AddComponent<FloatingTextManager>();
  StepWorld();

  // No template is assigned yet. The manager must log the problem and return, and the same call
  // works once `FloatingText` is set below.
  texts.ShowText(FloatingTextParameter{}, {0, 0});
  EXPECT_TRUE(Log::Contains("Need place FloatingText to GameManage object"));

  std::vector<std::string> errors;
  auto made = Templates::FromJson(nlohmann::json::parse(R"({"name": "FloatingText", "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 40]},
      {"type": "UiText"}, {"type": "FloatingText"}]})"),
                                  "GUI/FloatingText", errors);
  ASSERT_TRUE(made) << (errors.empty() ? "" : errors[0]);
  // The manager gets a plain pointer while `made` keeps the ownership, so `made` has to live until
  // the last ShowText.
  texts.FloatingText = made.get();
  // The camera looks at (0, 0): a point 1 unit above the owner lies above the middle of the screen.
  texts.ShowText(FloatingTextParameter{"+100", {0, 1}, Color{1, 1, 0, 1}}, {0, 0});
  StepWorld();
  auto* shown = FindObjectOfType<FloatingText>();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->gameObject().parent(), &canvas) << "it is drawn on the menus' canvas";
  EXPECT_EQ(shown->floatingText->text, "+100");
  const Rect onScreen = shown->gameObject().GetComponent<UiRect>()->ScreenRect();
  const Vec3 point = Camera::main()->WorldToScreenPoint({0, 1, 0});
  // The camera measures y from the bottom of the screen and ScreenRect from the top, so y is
  // flipped. On a screen 720 high, a camera y of 500 is compared as 220.
  const Vec2 expected{point.x, UiCanvas::ScreenSize().y - point.y};
  EXPECT_NEAR(onScreen.Center().x, expected.x, 1);
  EXPECT_NEAR(onScreen.Center().y, expected.y, 1);
  // The text was placed once already. Moving the camera by 3 units shows that its place is worked
  // out again in later frames, and the margin of 50 pixels rules out rounding.
  cameraObject.SetPosition({3, 0, -10});
  StepWorld();
  const Rect moved = shown->gameObject().GetComponent<UiRect>()->ScreenRect();
  EXPECT_LT(moved.Center().x, onScreen.Center().x - 50) << "the camera moved right, the text moves left";
}

TEST_F(HudTest, TheHealthBarShrinksWithThePlayersHealth) {
  auto& game = scene().CreateObject("GameManager").AddComponent<GameManager>();
  auto& hero = scene().CreateObject("Hero");
  hero.AddComponent<Controller2D>();
  Player& player = hero.AddComponent<Player>();
  // Set before the first frame, so that the player starts with full health of 100. The 70 expected
  // below depends on it.
  player.maxHealth = 100;
  game.Player = &player;
  auto& gui = scene().CreateObject("GUI");
  auto& bar = gui.AddComponent<HealthBar>();
  auto& fill = scene().CreateObject("Fill", &gui);
  bar.forceGroundSprite = &fill;
  StepWorld();
  ASSERT_GT(player.maxHealth, 1);
  EXPECT_FLOAT_EQ(fill.localScale().x, float(player.Health()) / float(player.maxHealth));
  game.StartGame();  // a hit counts only in play
  player.TakeDamage(30, {0, 0}, nullptr, {0, 0, 0});
  ASSERT_EQ(player.Health(), 70);
  StepWorld();
  // 70 of 100 left gives a scale of 0.7 in x.
  EXPECT_FLOAT_EQ(fill.localScale().x, 0.7f);
}
