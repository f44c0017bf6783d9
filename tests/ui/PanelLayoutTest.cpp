// Every panel of the level, and the heads-up display, on a 16:9 desktop window, a 4:3 tablet and a
// 19.5:9 phone: each lies inside the screen, its labels fit their boxes, and nothing lies over the touch
// buttons. A picture of each is written for a look (the folder is printed).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/GameLaunch.h"
#include "core/GameManager.h"
#include "core/GlobalValue.h"
#include "dialogue/DialogManager.h"
#include "engine/app/Application.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/SaveStore.h"
#include "engine/render/Graphics.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiText.h"
#include "input/BtnDartUI.h"
#include "input/CoolDownButton.h"
#include "input/OnScreenButton.h"
#include "support/RunGame.h"
#include "support/ScreenRects.h"
#include "ui/MenuManager.h"

using namespace engine;

namespace {

// Runs level 1 past its start screen and presses Skip on its opening talk.
void PlayPastTheOpeningTalk(const LaunchOptions& options) {
  // 130 frames at 1/60 s are about 2.17 s, longer than the 2 s start screen. `fixedDt` must be
  // set, since it is read without a test.
  for (int frame = 0; frame < 130; ++frame) Application::RunFrame(*options.fixedDt);
  DialogManager* talk = DialogManager::Instance.get();
  ASSERT_TRUE(talk && talk->isWorking) << "level 1 opens with a talk";
  talk->Skip();
  // One more frame lets the skipped talk end before the caller goes on.
  Application::RunFrame(*options.fixedDt);
}

struct Screen {
  const char* name;
  int width, height;
};
// The height is 720 throughout, so the screens differ only in width: 1280 / 720 is 16:9, 960 / 720
// is 4:3 and 1560 / 720 is 19.5:9.
const Screen kScreens[] = {
    {"desktop-16x9", 1280, 720}, {"tablet-4x3", 960, 720}, {"phone-19.5x9", 1560, 720}};
// These must match the names of the canvas's children, because the test looks each one up and uses
// the result directly.
const char* const kPanels[] = {"GUI",        "StartMenu", "Pause",          "SaveMe",   "GameOver",
                               "GameFinish", "Loading",   "NotEnoughCoins", "Dialogue", "Tutorial"};
constexpr float kSlack = testing_support::kLayoutSlack;
using testing_support::Inside;
using testing_support::Overlap;
std::string Show(const Rect& r) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.0f,%.0f)-(%.0f,%.0f)", r.min.x, r.min.y, r.max.x, r.max.y);
  return text;
}
// Climbs the parents and stops below "Canvas", which gives paths such as GameFinish/Card/Scrolls
// for the failure messages.
std::string PathOf(const SceneObject& o) {
  return o.parent() && o.parent()->name != "Canvas" ? PathOf(*o.parent()) + "/" + o.name : o.name;
}

// The drawn pieces (pictures and labels) at and below `o` that are shown.
void Drawn(SceneObject& o, std::vector<SceneObject*>& out) {
  // A hidden object hides its whole branch, so its children need no visit.
  if (!o.activeInHierarchy()) return;
  // A piece without a UiRect is left out, since the checks ask each collected piece for its screen
  // rectangle.
  if (o.GetComponent<UiRect>() && (o.GetComponent<UiImage>() || o.GetComponent<UiText>())) out.push_back(&o);
  for (SceneObject* child : o.children()) Drawn(*child, out);
}

// "Controller" and "BlackScreen" keep their state. The touch buttons must stay in place while the
// panels change, as each panel is measured against them.
void ShowOnly(SceneObject& canvas, const char* panel) {
  for (SceneObject* child : canvas.children())
    if (child->name != "Controller" && child->name != "BlackScreen") child->SetActive(child->name == panel);
}

// What a panel shows once it has settled: the finish panel with every scroll, the pop-up's card.
void Settle(SceneObject& canvas, const std::string& panel) {
  if (panel == "GameFinish") {
    // The scrolls sit one level below their slots. They are switched on directly, since in play
    // they appear one after another and only when found.
    SceneObject* scrolls = canvas.FindChild("GameFinish")->FindChild("Card")->FindChild("Scrolls");
    ASSERT_NE(scrolls, nullptr);
    for (SceneObject* slot : scrolls->children())
      for (SceneObject* scroll : slot->children()) scroll->SetActive(true);
  }
  if (panel == "NotEnoughCoins") canvas.FindChild("NotEnoughCoins")->FindChild("Panel")->SetActive(true);
  if (panel == "Tutorial") canvas.FindChild("Tutorial")->FindChild("Panel")->SetActive(true);
  if (panel == "Dialogue") {
    // The longest kind of line, typed out in full, in both speakers' boxes.
    SceneObject* card = canvas.FindChild("Dialogue")->FindChild("Panel")->FindChild("Card");
    canvas.FindChild("Dialogue")->FindChild("Panel")->SetActive(true);
    for (const char* box : {"LeftBox", "RightBox"}) {
      card->FindChild(box)->SetActive(true);
      // Both boxes are filled at once, though a talk need not show them together, so that one
      // picture and one pass of checks cover both sides.
      card->FindChild(box)->GetComponent<UiText>()->SetText(
          "Little blade! Ink has flooded the valley — run east to the flag, mind the black pools, and leap "
          "from wall to wall where the path climbs.");
    }
  }
}

}  // namespace

TEST(PanelLayoutTest, EveryPanelFitsTheScreenAndLeavesTheTouchButtonsFree) {
  const auto dir = testing_support::TempDir("panels");
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    LaunchOptions options;
    options.headless = true;
    options.fixedDt = 1.0f / 60.0f;
    options.seed = 1;
    options.level = 1;
    options.screenWidth = screen.width;
    options.screenHeight = screen.height;
    options.saveDir = dir / "save";
    GameLaunch::Prepare(options);
    // The screen size is part of the launch options, so each screen needs a full start here and a
    // Shutdown at the end of the round.
    ASSERT_TRUE(Application::Init(options, INKBLADE_ASSETS, "inkblade"));
    // Needs the store that Init has set up, and must come before the level starts, so that the
    // buttons are created with the setting in force.
    SaveStore::SetInt("SettingTouchControls", 1);  // the touch buttons show, as on a phone
    ASSERT_TRUE(GameLaunch::StartPlaying(options));
    PlayPastTheOpeningTalk(options);
    GlobalValue::SetSaveLives(0);  // the second-chance panel makes its offer
    GlobalValue::SetSavedCoins(150);
    GlobalValue::SetStoreGod(2);  // the god button shows

    SceneObject* canvas = Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    const Rect whole{{0, 0}, {float(screen.width), float(screen.height)}};
    std::vector<Rect> touch;
    // Measures the buttons once, before the panels are switched. The rectangles are copies and
    // stay valid through all the panels of this screen.
    auto addTouch = [&touch](const Component* button) {
      touch.push_back(button->gameObject().GetComponent<UiRect>()->ScreenRect());
    };
    for (auto* button : FindObjectsOfType<OnScreenButton>()) addTouch(button);
    for (auto* button : FindObjectsOfType<CoolDownButton>()) addTouch(button);
    for (auto* button : FindObjectsOfType<BtnDartUI>()) addTouch(button);
    ASSERT_GE(touch.size(), 10u) << "the touch buttons show, those that recharge too";

    for (const char* panel : kPanels) {
      ShowOnly(*canvas, panel);
      // The frame lets the newly shown panel start and lay itself out. Settle comes after it, so
      // that no later frame can hide what it switches on.
      Application::RunFrame(*options.fixedDt);
      Settle(*canvas, panel);
      // The world is drawn first and the interface over it. Rendering directly, without another
      // frame, keeps the settled panel as it is for the picture and the measurements.
      WorldRenderer::Render();
      UiRenderer::Render();
      const auto picture = dir / (std::string(screen.name) + "-" + panel + ".png");
      EXPECT_TRUE(Graphics::SaveScreenshot(picture));
      std::vector<SceneObject*> drawn;
      Drawn(*canvas->FindChild(panel), drawn);
      // Guards against an empty panel, which would pass the checks below without testing anything.
      EXPECT_GE(drawn.size(), 2u) << panel;
      for (SceneObject* piece : drawn) {
        const Rect r = piece->GetComponent<UiRect>()->ScreenRect();
        EXPECT_TRUE(Inside(r, whole)) << PathOf(*piece) << " at " << Show(r) << " leaves the screen";
        if (auto* label = piece->GetComponent<UiText>(); label && !label->text.empty()) {
          // Measures the text as drawn, not its box: a box may lie inside the screen while its
          // words run out of it.
          EXPECT_LE(label->RenderedSize().x, r.max.x - r.min.x + kSlack)
              << PathOf(*piece) << ": \"" << label->text << "\" is wider than its box";
          // The height is checked only for wrapped dialogue lines, where Settle has put in a long
          // text that takes several lines.
          if (label->wrap && std::string(panel) == "Dialogue") {
            EXPECT_LE(label->RenderedSize().y, r.max.y - r.min.y + kSlack)
                << PathOf(*piece) << ": \"" << label->text << "\" runs out of its box";
          }
        }
        // A full-screen backdrop lies under the buttons by design; everything on it keeps clear of them.
        if (Inside(whole, r)) continue;
        for (const Rect& button : touch)
          EXPECT_FALSE(Overlap(r, button))
              << PathOf(*piece) << " at " << Show(r) << " covers the touch button at " << Show(button);
      }
    }
    // Panels such as the pause or the second-chance offer can leave the time stopped, and the
    // scale is global, so the next screen would inherit it.
    Time::SetTimeScale(1);
    Application::Shutdown();
  }
  std::printf("panel pictures in %s\n", dir.c_str());
}

TEST(PanelLayoutTest, LosingTheWindowFocusPausesTheLevel) {
  LaunchOptions options;
  options.headless = true;
  options.fixedDt = 1.0f / 60.0f;
  options.seed = 1;
  options.level = 1;
  options.saveDir = testing_support::TempDir("focus") / "save";
  GameLaunch::Prepare(options);
  ASSERT_TRUE(Application::Init(options, INKBLADE_ASSETS, "inkblade"));
  ASSERT_TRUE(GameLaunch::StartPlaying(options));
  PlayPastTheOpeningTalk(options);
  ASSERT_TRUE(GameManager::Instance && GameManager::Instance->State == GameState::Playing);
  // Queues a window event as the system would and runs one frame, in which the application picks
  // it up.
  auto focus = [](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
    Application::RunFrame(1.0f / 60.0f);
  };
  focus(SDL_WINDOWEVENT_FOCUS_LOST);
  const bool paused = MenuManager::Instance && MenuManager::Instance->IsPaused() && Time::timeScale() == 0;
  // Pause() toggles, so a focus handler that simply called it on each loss would resume the game
  // on the second one. This sequence checks for that.
  focus(SDL_WINDOWEVENT_FOCUS_GAINED);
  focus(SDL_WINDOWEVENT_FOCUS_LOST);
  const bool stillPaused =
      MenuManager::Instance && MenuManager::Instance->IsPaused() && Time::timeScale() == 0;
  // The results are already held in two flags, so the time can be restored and the game shut down
  // before they are checked. The menu manager is not needed after this.
  Time::SetTimeScale(1);
  Application::Shutdown();
  EXPECT_TRUE(paused);
  EXPECT_TRUE(stillPaused) << "coming back keeps the pause, and a second loss does not resume";
}
