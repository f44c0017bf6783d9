// The shop: upgrades bought step by step up to "MAX", the item panel and the shop rows (darts, lives,
// free coins for a video), refusals that charge nothing, and purchases that survive a kill between
// paying and receiving only whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "ads/AdsManager.h"
#include "core/DefaultValue.h"
#include "core/GameLaunch.h"
#include "core/GlobalValue.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/object/SceneManager.h"
#include "engine/object/SaveStore.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "menu/MainMenuShopItems.h"
#include "menu/ShopItemUI.h"
#include "menu/UpgradeItemUI.h"
#include "player/MeleeAttack.h"
#include "support/RunGame.h"
#include "support/WorldFixture.h"
#include "ui/NotEnoughCoins.h"

using namespace engine;
using testing_support::StepWorld;

namespace {
// Buys from the shop in three settings and compares coins, goods and labels before and after. Most
// tests wire single rows or the item panel by hand in an empty scene and call the purchase
// directly. One forks a buyer process and kills it in mid-purchase to check what the save file
// holds. The last runs the whole game without a window and presses the real menu's buttons. Coins
// and goods pass through GlobalValue to the save store, so a test sets its balance before it buys.
const Sprite kOn{}, kOff{};

class ShopTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SaveStore::Close();
    SaveStore::DeleteAll();
    GlobalValue::Forget();
    Log::SetQuiet(true);
    auto& coins = scene().CreateObject("NotEnoughCoins");
    notEnough = &coins.AddComponent<NotEnoughCoins>();
    // Refused() tells by this panel's active flag whether a purchase was turned down.
    notEnough->Panel = &scene().CreateObject("Panel", &coins);
  }
  void TearDown() override {
    Log::SetQuiet(false);
    WorldTest::TearDown();
  }
  UiText* Text(const char* name, SceneObject& parent) {
    return &scene().CreateObject(name, &parent).AddComponent<UiText>();
  }
  // Makes a row wired like the menu's, with a price and a power for each step. The name shown is
  // "Sword" for every type; the key the progress is saved under comes from the type alone.
  UpgradeItemUI& Upgrade(UPGRADE_ITEM_TYPE type, std::vector<UpgradeValue> steps, int dots = 5) {
    auto& o = scene().CreateObject("Upgrade");
    auto& row = o.AddComponent<UpgradeItemUI>();
    row.upgradeType = type;
    row.itemName = "Sword";
    row.itemUpgrade = std::move(steps);
    row.dotImageOn = &kOn;
    row.dotImageOff = &kOff;
    for (int i = 0; i < dots; ++i) row.upgradeDots.push_back(&scene().CreateObject("Dot", &o).AddComponent<UiImage>());
    row.nameTxt = Text("Name", o);
    row.extraTxt = Text("Extra", o);
    row.coinTxt = Text("Price", o);
    row.upgradeButton = &scene().CreateObject("Up", &o).AddComponent<UiButton>();
    return row;
  }
  static int DotsOn(const UpgradeItemUI& row) {
    int on = 0;
    // Sprites are compared by address, because kOn and kOff have the same empty content. A hidden
    // pip does not count, even if it holds the "on" sprite.
    for (const auto& dot : row.upgradeDots) on += dot->gameObject().activeSelf() && dot->sprite == &kOn;
    return on;
  }
  // Makes a shop row that gives `rewarded` pieces for `price` coins. For a video row, `rewarded`
  // is only the amount on the label.
  ShopItemUI& Row(ITEM_TYPE type, float price, int rewarded) {
    auto& o = scene().CreateObject("Row");
    auto& row = o.AddComponent<ShopItemUI>();
    row.itemType = type;
    row.price = price;
    row.rewarded = rewarded;
    row.priceTxt = Text("Price", o);
    row.rewardedTxt = Text("Rewarded", o);
    row.rewardTimeCountDownTxt = Text("Wait", o);
    row.watchVideocontainer = &scene().CreateObject("Watch", &o);
    return row;
  }
  bool Refused() {
    const bool shown = notEnough->Panel->activeSelf();
    // Hiding the panel again makes each call report only a refusal since the one before.
    notEnough->Panel->SetActive(false);
    return shown;
  }
  NotEnoughCoins* notEnough = nullptr;
};
}  // namespace

TEST_F(ShopTest, ThreeUpgradeStepsAreBoughtInOrderUpToMax) {
  // Exactly the sum of the three prices, 100 + 200 + 300, so a wrong charge at any step would make
  // the last one fail or leave coins over.
  GlobalValue::SetSavedCoins(600);
  auto& row = Upgrade(UPGRADE_ITEM_TYPE::sword, {{100, 1}, {200, 2}, {300, 4}});
  StepWorld();
  EXPECT_EQ(row.maxUpgrade, 3);
  EXPECT_EQ(row.nameTxt->text, "Sword");
  EXPECT_EQ(row.coinTxt->text, "100");
  EXPECT_EQ(row.extraTxt->text, "+0");
  EXPECT_EQ(DotsOn(row), 0);
  // Index 3 is the fourth of five pips, the first one without a step behind it.
  EXPECT_FALSE(row.upgradeDots[3]->gameObject().activeSelf()) << "pips past the number of steps are hidden";

  row.Upgrade();
  // The labels are read without a step in between, so Upgrade itself must refresh them.
  EXPECT_EQ(row.coinTxt->text, "200");
  EXPECT_EQ(row.extraTxt->text, "+1");
  EXPECT_EQ(DotsOn(row), 1);
  row.Upgrade();
  row.Upgrade();  // exactly the 300 left
  EXPECT_EQ(GlobalValue::SavedCoins(), 0);
  EXPECT_EQ(row.coinTxt->text, "MAX");
  EXPECT_EQ(DotsOn(row), 3);
  EXPECT_FALSE(row.upgradeButton->gameObject().activeSelf());
  EXPECT_FALSE(row.upgradeButton->interactable);
  // The saved level is the number of steps bought. The default of -1 would show up if nothing had
  // been saved.
  EXPECT_EQ(SaveStore::GetInt("sword", -1), 3);
  EXPECT_FLOAT_EQ(GlobalValue::UpgradeItemPower("sword"), 4) << "a step's power replaces the one before";
  EXPECT_EQ(row.extraTxt->text, "+4");

  row.Upgrade();  // the button is hidden, but an extra call must not charge or pass the top
  EXPECT_EQ(GlobalValue::SavedCoins(), 0);
  EXPECT_EQ(SaveStore::GetInt("sword", -1), 3);
  // At the top an extra call does nothing at all: with no coins left it still must not open the
  // not-enough-coins panel.
  EXPECT_FALSE(Refused());
}

TEST_F(ShopTest, AnUpgradeTooDearIsRefusedAndChargesNothing) {
  // One coin short of the price.
  GlobalValue::SetSavedCoins(99);
  auto& row = Upgrade(UPGRADE_ITEM_TYPE::dart, {{100, 1}});
  StepWorld();
  row.Upgrade();
  EXPECT_TRUE(Refused());
  EXPECT_EQ(GlobalValue::SavedCoins(), 99);
  EXPECT_EQ(SaveStore::GetInt("dart", 0), 0);
  // The power has a key of its own beside the level, and a refused upgrade may write neither.
  EXPECT_FALSE(SaveStore::HasKey("dartUpgradeItemPower"));
}

TEST_F(ShopTest, RechargeUpgradesShowTheSecondsTheyTakeOffAndTheOthersTheWholePartOfThePower) {
  struct Case {
    UPGRADE_ITEM_TYPE type;
    float power;
    const char* shown;
  };
  const Case cases[] = {{UPGRADE_ITEM_TYPE::doggeRecharge, 0.5f, "-0.5"},
                        {UPGRADE_ITEM_TYPE::doggeRecharge, 0.25f, "-0.25"},
                        {UPGRADE_ITEM_TYPE::skillRecharge, 2.9f, "-2.9"},
                        {UPGRADE_ITEM_TYPE::hidingRecharge, 1, "-1"},
                        {UPGRADE_ITEM_TYPE::hidingRecharge, 0, "-0"},
                        {UPGRADE_ITEM_TYPE::dart, 3.5f, "+3"}};
  for (const Case& c : cases) {
    // The power is stored directly, without a purchase, so the label can be checked for values
    // that no step here would give.
    GlobalValue::UpgradeItemPower(UpgradeItemUI::NameOf(c.type), c.power);
    // Rows from earlier cases stay in the scene and may share this type, so only the newest one is
    // checked.
    auto& row = Upgrade(c.type, {{100, 1}});
    StepWorld();
    EXPECT_EQ(row.extraTxt->text, c.shown) << UpgradeItemUI::NameOf(c.type);
  }
}

TEST_F(ShopTest, ASavedLevelPastTheStepsShowsMaxAndANegativeOneStartsAtTheFirstStep) {
  // Level 7 with two steps must be held at 2, and level -4 at 0. The rows are of different types
  // so that each reads its own key.
  SaveStore::SetInt("sword", 7);
  auto& past = Upgrade(UPGRADE_ITEM_TYPE::sword, {{100, 1}, {200, 2}});
  SaveStore::SetInt("dart", -4);
  auto& below = Upgrade(UPGRADE_ITEM_TYPE::dart, {{100, 1}, {200, 2}});
  StepWorld();
  EXPECT_EQ(past.coinTxt->text, "MAX");
  EXPECT_EQ(DotsOn(past), 2);
  EXPECT_EQ(below.coinTxt->text, "100");
  EXPECT_EQ(DotsOn(below), 0);
}

TEST_F(ShopTest, BuyingDartsAndLivesThroughAShopRow) {
  GlobalValue::SetSavedCoins(1000);
  GlobalValue::SetBullets(1);
  auto& darts = Row(ITEM_TYPE::buyDart, 100, 5);
  StepWorld();
  // For darts this label shows how many the player has, not the 5 that a purchase adds.
  EXPECT_EQ(darts.rewardedTxt->text, "1");
  darts.Buy();
  EXPECT_EQ(SaveStore::GetInt("Bullets", 0), 6);
  EXPECT_EQ(GlobalValue::Bullets(), 6);
  EXPECT_EQ(GlobalValue::SavedCoins(), 900);
  // The label is refreshed by the step, not by Buy.
  StepWorld();
  EXPECT_EQ(darts.rewardedTxt->text, "6");

  auto& lives = Row(ITEM_TYPE::buyLive, 100, 3);
  // The limit of 100 is checked before the lives are added, so 99 may still grow by 3 to 102.
  GlobalValue::SetSaveLives(99);
  lives.Buy();
  EXPECT_EQ(GlobalValue::SaveLives(), 102);
  EXPECT_EQ(GlobalValue::SavedCoins(), 800);
  EXPECT_FALSE(Refused());
  // There are coins enough for this purchase, so the refusal can only come from the number of
  // lives.
  GlobalValue::SetSaveLives(100);
  lives.Buy();
  EXPECT_TRUE(Refused()) << "no lives are sold at 100";
  EXPECT_EQ(GlobalValue::SaveLives(), 100);
  EXPECT_EQ(GlobalValue::SavedCoins(), 800);

  GlobalValue::SetSavedCoins(99);
  darts.Buy();
  EXPECT_TRUE(Refused());
  EXPECT_EQ(GlobalValue::Bullets(), 6);
  EXPECT_EQ(GlobalValue::SavedCoins(), 99);

  // The price is covered, so only the full dart count can be the reason to refuse. Adding 5 to
  // INT_MAX would overflow.
  GlobalValue::SetSavedCoins(100);
  GlobalValue::SetBullets(INT_MAX);  // unlimited darts: nothing to add, and nothing is charged
  darts.Buy();
  EXPECT_TRUE(Refused());
  EXPECT_EQ(GlobalValue::SavedCoins(), 100);
  EXPECT_EQ(SaveStore::GetInt("Bullets", 0), INT_MAX);
}

TEST_F(ShopTest, TheVideoRowShowsTheWaitAndPaysWhatTheAdsFrontDelivers) {
  GlobalValue::SetSavedCoins(10);
  auto& video = Row(ITEM_TYPE::watchVideo, 0, 50);
  StepWorld();
  EXPECT_EQ(video.priceTxt->text, "FREE");
  EXPECT_EQ(video.rewardedTxt->text, "+50");
  EXPECT_EQ(video.rewardTimeCountDownTxt->text, "No Ads") << "no ads front";
  EXPECT_FALSE(video.watchVideocontainer->activeSelf());
  // Without an ads front there is no video to watch, so the press must leave the coins alone.
  video.Buy();
  EXPECT_EQ(GlobalValue::SavedCoins(), 10);

  auto& ads = scene().CreateObject("Ads").AddComponent<AdsManager>();
  struct Case {
    float wait;
    const char* shown;
  };
  // The wait is cut to whole seconds, not rounded: 59.9 shows 0:59, and 75.4 shows 1:15. The
  // fractions leave room for the time that passes in the step, so that the shown second does not
  // change.
  for (const Case& c : {Case{59.9f, "0:59"}, Case{75.4f, "1:15"}, Case{600.5f, "10:00"}}) {
    ads.timePerWatch = c.wait;
    // Setting the last video to now makes the whole wait still to come.
    ads.lastTimeWatch = float(Time::unscaledTime());
    StepWorld();
    EXPECT_EQ(video.rewardTimeCountDownTxt->text, c.shown);
    EXPECT_FALSE(video.watchVideocontainer->activeSelf());
  }

  video.AdsManager_AdResult(false, 40);
  EXPECT_EQ(GlobalValue::SavedCoins(), 10) << "a skipped video gives nothing";
  // The amount differs from the label's 50 on purpose: 10 + 40 = 50 coins, where paying by the
  // label would give 60.
  video.AdsManager_AdResult(true, 40);
  EXPECT_EQ(GlobalValue::SavedCoins(), 50) << "the amount the front delivers, not the label's";
}

TEST_F(ShopTest, TheItemPanelTakesTheDefaultPricesAndSellsOneOfEach) {
  auto& defaults = scene().CreateObject("Defaults").AddComponent<DefaultValue>();
  // Four different prices, so a purchase charged at another item's price would upset the sums
  // below.
  defaults.livePrice = 11;
  defaults.bulletPrice = 22;
  defaults.powerBulletPrice = 33;
  defaults.godPrice = 44;
  auto& o = scene().CreateObject("Items");
  // Kept inactive until the labels are assigned, so that the panel does not start up half wired.
  o.SetActive(false);
  auto& items = o.AddComponent<MainMenuShopItems>();
  items.livePriceTxt = Text("LivePrice", o);
  items.godPriceTxt = Text("GodPrice", o);
  items.bulletTxt = Text("Bullets", o);
  items.powerBulletTxt = Text("PowerBullets", o);
  items.godItemTxt = Text("God", o);
  items.normalBtn = &scene().CreateObject("DartButton", &o);
  o.SetActive(true);
  GlobalValue::SetSavedCoins(110);
  GlobalValue::SetSaveLives(2);
  GlobalValue::SetBullets(0);
  GlobalValue::SetPowerBullet(0);
  GlobalValue::SetStoreGod(0);
  StepWorld();
  EXPECT_EQ(items.livePrice, 11);
  EXPECT_EQ(items.livePriceTxt->text, "11");
  EXPECT_EQ(items.godPriceTxt->text, "44");
  EXPECT_EQ(items.bulletTxt->text, "Remain: 0");

  items.BuyLive();
  items.BuyBullet();
  items.BuyPowerBullet();
  items.BuyGodItem();  // 110 - 11 - 22 - 33 = 44 left: exactly enough
  EXPECT_EQ(GlobalValue::SavedCoins(), 0);
  EXPECT_EQ(GlobalValue::SaveLives(), 3);
  EXPECT_EQ(GlobalValue::Bullets(), 1);
  EXPECT_EQ(GlobalValue::powerBullet(), 1);
  EXPECT_EQ(GlobalValue::storeGod(), 1);
  EXPECT_FALSE(Refused());
  // The coins are at 0 by now, so this one must be refused and the store must stay at 1.
  items.BuyGodItem();
  EXPECT_TRUE(Refused());
  EXPECT_EQ(GlobalValue::storeGod(), 1);
  StepWorld();
  EXPECT_EQ(items.godItemTxt->text, "Remain: 1");
  EXPECT_EQ(items.powerBulletTxt->text, "Remain: 1");

  defaults.defaultBulletMax = true;  // unlimited darts: shown as "MAX", never charged
  GlobalValue::SetSavedCoins(100);
  items.BuyBullet();
  EXPECT_EQ(GlobalValue::SavedCoins(), 100);
  StepWorld();
  EXPECT_EQ(items.bulletTxt->text, "MAX");
}

// A child buys darts over and over and is killed at some moment; after reopening, the coins spent are
// exactly the darts received, whatever the moment was.
TEST_F(ShopTest, APurchaseKilledBetweenPayingAndReceivingIsWholeOrAbsent) {
  const auto dir = testing_support::TempDir("shop-kill");
  const auto file = dir / "progress.db";
  // At 3 coins a dart the money lasts for a million purchases, so a buyer is killed long before it
  // runs out.
  constexpr int kPrice = 3, kStartCoins = 3000000;
  // All rounds work on the same file, so each buyer has to carry on from what the killed one
  // before it left behind.
  for (int round = 0; round < 6; ++round) {
    // The pipe lets the child tell its parent that buying is under way, so the kill cannot come
    // before the first purchase.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      // _exit leaves at once, without the cleanup of the test program that the child was copied
      // from.
      if (!SaveStore::Open(file)) _exit(2);
      GlobalValue::Forget();
      // Only the first round sets the starting balance. Setting it again later would wipe out the
      // count that the final check needs.
      if (!SaveStore::HasKey("Coins")) {
        GlobalValue::SetSavedCoins(kStartCoins);
        GlobalValue::SetBullets(0);
      }
      auto& row = Row(ITEM_TYPE::buyDart, kPrice, 1);
      // The loop has no end, so the child never runs on into the parent's part of the test.
      for (int n = 0;; ++n) {
        row.Buy();
        if (n == 20) (void)!write(fds[1], "x", 1);  // well under way
      }
    }
    // The parent must give up its own writing end. Otherwise, if the child ended early, the read
    // below would wait for ever instead of returning 0 and failing the check.
    close(fds[1]);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1);
    // The delay grows from 0 to 10 ms over the six rounds, so that the kill falls at different
    // points of a purchase.
    usleep(static_cast<useconds_t>(2000 * round));
    kill(child, SIGKILL);
    close(fds[0]);
    int status = 0;
    // Waiting until the child is gone keeps two buyers from having the file open at once.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the buyer stopped by itself";
  }
  ASSERT_TRUE(SaveStore::Open(file));
  // Drops what GlobalValue may still hold in memory, so that the coins are read from the file just
  // opened.
  GlobalValue::Forget();
  const int darts = SaveStore::GetInt("Bullets", -1);
  // Each child finishes 21 purchases before it signals, 126 over six rounds, so this many must
  // have lasted for the next check to mean something.
  EXPECT_GT(darts, 80);
  // Both sides must match exactly: 126 darts mean 378 coins spent. A purchase cut off after paying
  // would leave the left side 3 higher.
  EXPECT_EQ(kStartCoins - GlobalValue::SavedCoins(), darts * kPrice);
  SaveStore::Close();
}

// The shop as the main menu's data builds it: its buttons reach the purchases, a bought sword upgrade
// reaches the player's sword, and a purchase too dear opens the menu's not-enough-coins panel.
TEST(ShopSceneTest, TheMenuShopsButtonsBuyAndTheSwordUpgradeReachesThePlayer) {
  LaunchOptions options;
  options.headless = true;
  // With a fixed time step and seed, the frame counts below stand for the same stretch of the game
  // on each run.
  options.fixedDt = 1.0f / 60.0f;
  options.seed = 1;
  options.saveDir = testing_support::TempDir("shop-scene") / "save";
  GameLaunch::Prepare(options);
  ASSERT_TRUE(Application::Init(options, INKBLADE_ASSETS, "inkblade"));
  ASSERT_TRUE(GameLaunch::StartPlaying(options));
  // 330 frames are 5.5 s, enough to get from the start to the main menu.
  for (int i = 0; i < 330; ++i) Application::RunFrame(1.0f / 60.0f);
  ASSERT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
  SceneObject* canvas = Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  canvas->FindPath("StartMenu/Buttons/Shop")->GetComponent<UiButton>()->Click();
  for (int i = 0; i < 40; ++i) Application::RunFrame(1.0f / 60.0f);  // the dart flies at the button first
  ASSERT_TRUE(canvas->FindChild("Shop")->activeSelf());
  const auto click = [&](const char* path) {
    SceneObject* button = canvas->FindPath(std::string("Shop/Card/") + path);
    // A failed ASSERT inside the lambda leaves only the lambda, so the test itself goes on to the
    // checks after the click.
    ASSERT_NE(button, nullptr) << path;
    button->GetComponent<UiButton>()->Click();
    Application::RunFrame(1.0f / 60.0f);
  };
  // Enough for the life at 10 and the first sword step at 100. The 10 left over cannot pay for the
  // second step at 200, which is the refusal tested below.
  GlobalValue::SetSavedCoins(120);
  // The number of lives a new game starts with is read rather than assumed.
  const int lives = GlobalValue::SaveLives();
  click("Items/Life/Buy");
  EXPECT_EQ(GlobalValue::SaveLives(), lives + 1);
  click("Upgrades/sword/Up");
  EXPECT_EQ(SaveStore::GetInt("sword", 0), 1);
  EXPECT_EQ(GlobalValue::SavedCoins(), 120 - 10 - 100);
  EXPECT_EQ(canvas->FindPath("Shop/Card/Upgrades/sword/Price")->GetComponent<UiText>()->text, "200");
  click("Upgrades/sword/Up");
  EXPECT_EQ(SaveStore::GetInt("sword", 0), 1);
  EXPECT_EQ(GlobalValue::SavedCoins(), 10);
  EXPECT_TRUE(canvas->FindPath("NotEnoughCoins/Panel")->activeSelf());

  // Chosen before the scene is loaded, as pressing a level button on the map would do.
  GlobalValue::levelPlaying = 1;
  SceneManager::LoadScene("Playing");
  for (int i = 0; i < 5; ++i) Application::RunFrame(1.0f / 60.0f);
  ASSERT_EQ(SceneManager::ActiveSceneName(), "Playing");
  auto* melee = FindObjectOfType<MeleeAttack>();
  ASSERT_NE(melee, nullptr);
  // The one step bought has power 1, and it must arrive on the sword through the saved progress,
  // since the menu scene is no longer the active one.
  EXPECT_EQ(melee->extraDamage, 1);
  Application::Shutdown();
}
