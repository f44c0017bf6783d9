// The main menu as a player meets it: a scripted run from the splash into level 1 by menu choices alone,
// and every panel on a 16:9 desktop window, a 4:3 tablet and a 19.5:9 phone: each lies inside the
// screen and its labels fit their boxes. A picture of each is written for a look (the folder is printed).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/GameLaunch.h"
#include "core/GlobalValue.h"
#include "engine/app/Application.h"
#include "engine/object/Object.h"
#include "engine/object/SceneManager.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiText.h"
#include "player/Player.h"
#include "support/RunGame.h"
#include "support/ScreenRects.h"

using namespace engine;

// Plays the game twice through RunGame and judges it by the state it reports at the end. The first
// run follows the input script for 600 frames, or 10 s of game time; the second gets no input and
// shows where the game comes to rest by itself.
TEST(MainMenuRunTest, MenuChoicesAloneLeadFromTheSplashIntoLevelOne) {
  const auto dir = testing_support::TempDir("menu-run");
  auto run = testing_support::RunGame({"--headless", "--fixed-dt", "0.0166667", "--seed", "1", "--frames", "600",
                                       "--input", INKBLADE_SCENARIOS "/menu_to_level1.input"},
                                      dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.state["scene"], "Playing");
  EXPECT_EQ(run.state["game"]["state"], "Playing");
  EXPECT_EQ(run.state["saved"]["isSetDefaultValue"], 1) << "the main menu wrote the first-run values";

  // 400 frames are about 6.7 s, enough for the splash to give way to the menu with nothing
  // pressed.
  auto idle = testing_support::RunGame({"--headless", "--fixed-dt", "0.0166667", "--frames", "400"}, dir);
  ASSERT_EQ(idle.exitCode, 0) << idle.output;
  EXPECT_EQ(idle.state["scene"], "MainMenu") << "with no --level the game opens on the splash, then the menu";
  EXPECT_EQ(idle.state["mainMenu"]["shown"], nlohmann::json::array({"StartMenu"}));
  EXPECT_EQ(idle.state["mainMenu"]["selected"], "Play") << "the start menu opens with its first choice selected";
}

namespace {

struct Screen {
  const char* name;
  int width, height;
};
// The height stays at 720 and only the width changes: 1280/720 is 16:9, 960/720 is 4:3 and
// 1560/720 is 19.5:9.
const Screen kScreens[] = {{"desktop-16x9", 1280, 720}, {"tablet-4x3", 960, 720}, {"phone-19.5x9", 1560, 720}};
// A panel and the children of it to show with it (the map lives inside the world panel).
const std::pair<const char*, const char*> kPanels[] = {
    {"StartMenu", nullptr}, {"Characters", nullptr}, {"WorldsChoose", "Worlds"}, {"WorldsChoose", "Map"},
    {"Shop", nullptr},      {"Settings", nullptr},   {"AskReset", nullptr},      {"Help", nullptr},
    {"NotEnoughCoins", "Panel"}, {"Loading", nullptr}};
constexpr float kSlack = testing_support::kLayoutSlack;
using testing_support::Inside;
using testing_support::Overlap;
// Names an object in failure messages by climbing until the parent is the Canvas or there is none.
// Sumi inside Characters comes out as "Characters/Sumi".
std::string PathOf(const SceneObject& o) {
  return o.parent() && o.parent()->name != "Canvas" ? PathOf(*o.parent()) + "/" + o.name : o.name;
}
// Collects what can be seen, parents before children. An inactive object ends the search of its
// whole branch, while an active one with no image or text is left out but its children are still
// visited.
void Drawn(SceneObject& o, std::vector<SceneObject*>& out) {
  if (!o.activeInHierarchy()) return;
  if (o.GetComponent<UiRect>() && (o.GetComponent<UiImage>() || o.GetComponent<UiText>())) out.push_back(&o);
  for (SceneObject* child : o.children()) Drawn(*child, out);
}
void RunFrames(int n) {
  for (int i = 0; i < n; ++i) Application::RunFrame(1.0f / 60.0f);
}
void Picture(const std::filesystem::path& file) {
  // The world is drawn first so that the interface lies on top of it in the saved picture.
  WorldRenderer::Render();
  UiRenderer::Render();
  EXPECT_TRUE(Graphics::SaveScreenshot(file));
}

// Everything drawn at and below `root` lies on the screen and no label is wider than its box.
void ExpectFits(SceneObject& root, const Rect& whole) {
  std::vector<SceneObject*> drawn;
  Drawn(root, drawn);
  // Guards against an empty pass: an inactive or bare root would leave nothing to loop over, and
  // the checks below would succeed without testing anything.
  EXPECT_GE(drawn.size(), 2u) << root.name;
  for (SceneObject* piece : drawn) {
    const Rect r = piece->GetComponent<UiRect>()->ScreenRect();
    EXPECT_TRUE(Inside(r, whole)) << PathOf(*piece) << " leaves the screen";
    // Only the width is compared, with a little slack; the height of a text is not checked against
    // its box. Empty labels are passed over.
    if (auto* label = piece->GetComponent<UiText>(); label && !label->text.empty()) {
      EXPECT_LE(label->RenderedSize().x, r.max.x - r.min.x + kSlack)
          << PathOf(*piece) << ": \"" << label->text << "\" is wider than its box";
    }
  }
}

// The house-ads banner along the bottom of the screen covers no button at or below `root`.
void ExpectClearOfTheBanner(SceneObject& root, const Rect& banner) {
  std::vector<SceneObject*> drawn;
  Drawn(root, drawn);
  for (SceneObject* piece : drawn) {
    // Pictures and plain labels may run under the banner; only what the player has to press must
    // stay clear of it.
    if (!piece->GetComponent<UiButton>()) continue;
    EXPECT_FALSE(Overlap(piece->GetComponent<UiRect>()->ScreenRect(), banner))
        << PathOf(*piece) << " lies under the ads banner";
  }
}

}  // namespace

// Starts and shuts down the whole game once for each screen size, then walks through splash, menu
// panels and story. Each stop is drawn to a picture and measured, and the traces name the screen
// and panel in any failure.
TEST(MainMenuLayoutTest, EveryPanelFitsTheDesktopTabletAndPhoneScreens) {
  const auto dir = testing_support::TempDir("menu-panels");
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    LaunchOptions options;
    options.headless = true;
    options.fixedDt = 1.0f / 60.0f;
    options.seed = 1;
    options.screenWidth = screen.width;
    options.screenHeight = screen.height;
    options.saveDir = dir / "save";
    GameLaunch::Prepare(options);
    ASSERT_TRUE(Application::Init(options, INKBLADE_ASSETS, "inkblade"));
    ASSERT_TRUE(GameLaunch::StartPlaying(options));
    const Rect whole{{0, 0}, {float(screen.width), float(screen.height)}};
    // Half a second in, the splash is still showing. The 300 frames further down bring the total
    // to 5.5 s, by which time the menu has taken over.
    RunFrames(30);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Splash");
    Picture(dir / (std::string(screen.name) + "-Splash.png"));
    ExpectFits(*Find("Canvas"), whole);
    RunFrames(300);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
    SceneObject* canvas = Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    SceneObject* banner = Find("HouseAd") ? Find("HouseAd")->FindChild("Banner") : nullptr;
    ASSERT_NE(banner, nullptr);
    // A player some way in: level 1 passed with two of its scrolls, level 2 passed, level 3 next.
    GlobalValue::SetLevelHighest(3);
    // The scroll calls take no level number, so the level being played is set first to make the
    // scrolls count for level 1.
    GlobalValue::levelPlaying = 1;
    GlobalValue::SetScrollLevelAte(1);
    GlobalValue::SetScrollLevelAte(3);
    for (const auto& [panel, inner] : kPanels) {
      const std::string name = std::string(panel) + (inner ? std::string("-") + inner : "");
      SCOPED_TRACE(name);
      // Switches panels by hand instead of pressing the menu's buttons, so one panel is open at a
      // time. Backdrop and Coins keep their state because they are shared by the panels.
      for (SceneObject* child : canvas->children())
        if (child->name != "Backdrop" && child->name != "Coins") child->SetActive(child->name == panel);
      SceneObject* shown = canvas->FindChild(panel);
      ASSERT_NE(shown, nullptr);
      // The same outer panel appears twice in the list, with Worlds and with Map. Its other
      // children are switched off, and from here on only the inner part is measured.
      if (inner) {
        for (SceneObject* child : shown->children()) child->SetActive(child->name == inner);
        shown = shown->FindChild(inner);
      }
      // Lets the newly shown panel run before it is drawn and measured.
      RunFrames(2);
      Picture(dir / (std::string(screen.name) + "-" + name + ".png"));
      ExpectFits(*shown, whole);
      ExpectClearOfTheBanner(*shown, banner->GetComponent<UiRect>()->ScreenRect());
    }
    SceneManager::LoadNow("Story");
    RunFrames(90);
    Picture(dir / (std::string(screen.name) + "-Story.png"));
    ExpectFits(*Find("Canvas"), whole);
    // Ends this run so that the next pass can start the application again with another window
    // size.
    Application::Shutdown();
  }
  std::printf("menu pictures in %s\n", dir.c_str());
}

// Follows a pick through the real assets: a click in the chooser, a scene change, and then the
// sprite the player wears in the level.
TEST(MainMenuRunTest, TheCharacterPickedInTheChooserPlaysTheLevel) {
  LaunchOptions options;
  options.headless = true;
  options.fixedDt = 1.0f / 60.0f;
  options.seed = 1;
  // A save folder of its own keeps coins and picks from other tests out of the count below.
  options.saveDir = testing_support::TempDir("menu-character") / "save";
  GameLaunch::Prepare(options);
  ASSERT_TRUE(Application::Init(options, INKBLADE_ASSETS, "inkblade"));
  ASSERT_TRUE(GameLaunch::StartPlaying(options));
  RunFrames(330);
  ASSERT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
  GlobalValue::SetSavedCoins(250);
  auto* sumi = Find("Canvas")->FindPath("Characters/Sumi");
  ASSERT_NE(sumi, nullptr);
  // The panel is opened and given two frames before the click, so that the card is active and has
  // its price and state by then.
  Find("Canvas")->FindChild("Characters")->SetActive(true);
  RunFrames(2);
  sumi->GetComponent<UiButton>()->Click();  // buys and picks
  // 250 - 200 = 50, so the one click has paid for the character.
  EXPECT_EQ(GlobalValue::SavedCoins(), 50);
  GlobalValue::levelPlaying = 1;
  SceneManager::LoadScene("Playing");
  // The scene is asked for with LoadScene and checked only after a few frames, which give the
  // change time to happen and the player time to appear.
  RunFrames(5);
  ASSERT_EQ(SceneManager::ActiveSceneName(), "Playing");
  auto* player = FindObjectOfType<Player>();
  ASSERT_NE(player, nullptr);
  auto* sprite = player->gameObject().GetComponent<SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(sprite->sprite, nullptr);
  // The part of the sprite's name before the colon tells which character is drawn, so this fails
  // if the level keeps its own player.
  EXPECT_EQ(sprite->sprite->name.rfind("sumi:", 0), 0u) << sprite->sprite->name;
  Application::Shutdown();
}
