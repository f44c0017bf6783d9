// Saved progress over a real store: read defaults with and without a defaults holder, clamps, composite
// keys, first-run values, reset and unlock-all.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/DefaultValue.h"
#include "core/GlobalValue.h"
#include "core/ResetData.h"
#include "engine/object/SaveStore.h"
#include "support/WorldFixture.h"

using engine::SaveStore;

// Exercises GlobalValue, DefaultValue and ResetData against a store opened on a real file, reading
// some results through GlobalValue and others straight from SaveStore to see what was written.
// GlobalValue keeps static copies of values it has read or written, so a fresh store is not
// enough: Forget must drop those copies too. A test that needs a defaults holder adds one to the
// scene; without it the built-in fallback values are read.
class SavedProgressTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Process id and test name together keep parallel runs and neighbouring tests out of each
    // other's store.
    dir_ = std::filesystem::temp_directory_path() /
           ("inkblade-progress-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died before its TearDown may have left a directory of the same name, and its
    // values would spoil the fresh-install checks.
    std::filesystem::remove_all(dir_);
    ASSERT_TRUE(SaveStore::Open(dir_ / "progress.db"));
    // Values kept by an earlier test in this process would otherwise hide the empty store.
    GlobalValue::Forget();
    GlobalValue::levelPlaying = -1;
  }
  void TearDown() override {
    // The world goes first, while the store is still open for its objects; the store is closed
    // before its directory is deleted.
    WorldTest::TearDown();
    SaveStore::Close();
    GlobalValue::Forget();
    std::filesystem::remove_all(dir_);
  }
  DefaultValue& AddDefaults() { return scene().CreateObject("Defaults").AddComponent<DefaultValue>(); }
  std::filesystem::path dir_;
};

TEST_F(SavedProgressTest, FreshInstallReadsItsDefaults) {
  struct Case {
    const char* name;
    int (*read)();
    int withoutHolder;
    int withHolder;
  };
  // The two numbers are the value read from an empty store with no holder, and the value after a
  // holder's first-run defaults are applied. Coins, for example, go from 99999 to 100.
  const Case cases[] = {
      {"SavedCoins", &GlobalValue::SavedCoins, 99999, 100},
      {"SaveLives", &GlobalValue::SaveLives, 6, 3},
      {"Bullets", &GlobalValue::Bullets, 3, 0},
      {"powerBullet", &GlobalValue::powerBullet, 0, 0},
      {"storeGod", &GlobalValue::storeGod, 0, 0},
      {"LevelHighest", &GlobalValue::LevelHighest, 1, 1},
      {"Attempt", &GlobalValue::Attempt, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.read(), c.withoutHolder) << c.name << " without a defaults holder";
  AddDefaults();
  GlobalValue::ApplyFirstRunDefaults();  // what the main menu does at its start
  // The first loop has already read these values, so this pass also shows that the first-run write
  // replaces what was read before.
  for (const auto& c : cases) EXPECT_EQ(c.read(), c.withHolder) << c.name << " with a defaults holder";
  EXPECT_TRUE(GlobalValue::isSetDefaultValue());
}

TEST_F(SavedProgressTest, ClampsAndFlags) {
  GlobalValue::SetSaveLives(-2);
  // The fallback 99 differs from the expected 0, so a key that was never written could not pass.
  EXPECT_EQ(SaveStore::GetInt("SaveLives", 99), 0);
  GlobalValue::SetBullets(7);
  EXPECT_EQ(GlobalValue::Bullets(), 7) << "the dart count is the one stored, however many";
  GlobalValue::SetBullets(-4);
  EXPECT_EQ(GlobalValue::Bullets(), 0);
  // Written past the setter to get a number that SetIsOpenRateButton does not produce here.
  SaveStore::SetInt("isOpenRateButton", 2);
  EXPECT_FALSE(GlobalValue::isOpenRateButton()) << "flags read true only for 1";
  GlobalValue::SetIsOpenRateButton(true);
  EXPECT_EQ(SaveStore::GetInt("isOpenRateButton", 0), 1);
}

TEST_F(SavedProgressTest, CompositeKeysAreConcatenations) {
  GlobalValue::levelPlaying = 12;
  // With one argument the level comes from levelPlaying, so level 12 and scroll 3 make the key
  // "AteScroll" + "12" + "3".
  GlobalValue::SetScrollLevelAte(3);
  EXPECT_EQ(SaveStore::GetInt("AteScroll123", 0), 1);
  EXPECT_TRUE(GlobalValue::IsScrollLevelAte(12, 3));
  EXPECT_TRUE(GlobalValue::IsScrollLevelAte(3));
  EXPECT_TRUE(GlobalValue::IsScrollLevelAte(1, 23)) << "no separator: level 1, scroll 23 is the same key";
  EXPECT_FALSE(GlobalValue::IsScrollLevelAte(12, 2));
  // Here the item's name comes first in the key. Nothing was stored for "dart", so it reads as 0.
  GlobalValue::UpgradeItemPower("sword", 1.5f);
  EXPECT_FLOAT_EQ(SaveStore::GetFloat("swordUpgradeItemPower", 0), 1.5f);
  EXPECT_FLOAT_EQ(GlobalValue::UpgradeItemPower("dart"), 0);
}

TEST_F(SavedProgressTest, FirstRunValuesAreWrittenOnce) {
  auto& d = AddDefaults();
  // Asks for the largest int as the dart count, which overrides a numeric default.
  d.defaultBulletMax = true;
  d.defaultLives = 5;
  GlobalValue::ApplyFirstRunDefaults();
  EXPECT_EQ(SaveStore::GetInt("Bullets", 0), 2147483647);
  EXPECT_EQ(GlobalValue::SaveLives(), 5);
  // Lives now differ from the holder's 5, so a second write of the defaults would show.
  GlobalValue::SetSaveLives(1);
  GlobalValue::ApplyFirstRunDefaults();
  EXPECT_EQ(GlobalValue::SaveLives(), 1) << "a later main-menu start keeps the player's progress";
}

TEST_F(SavedProgressTest, ResetAndUnlockAll) {
  auto& reset = scene().CreateObject("Reset").AddComponent<ResetData>();
  GlobalValue::SetSavedCoins(5);
  // Set by hand so that the last check proves Reset cleared the flag, not that it was never set.
  GlobalValue::SetIsSetDefaultValue(true);
  reset.UnlockAll();
  EXPECT_EQ(GlobalValue::LevelHighest(), 9999);
  EXPECT_EQ(SaveStore::GetInt(GlobalValue::WorldReached, 1), 2147483647);
  reset.Reset();
  // No defaults holder is in this scene, so the built-in 99999 comes back, not a holder's 100.
  EXPECT_EQ(GlobalValue::SavedCoins(), 99999);
  EXPECT_EQ(GlobalValue::LevelHighest(), 1);
  EXPECT_FALSE(GlobalValue::isSetDefaultValue())
      << "the next main-menu start writes the first-run values again";
}

// What the HUD reads each frame comes from memory; every write still lands in the store first.
TEST_F(SavedProgressTest, OftenReadValuesComeFromMemoryAndWritesReachTheStore) {
  GlobalValue::SetSavedCoins(40);
  EXPECT_EQ(GlobalValue::SavedCoins(), 40);
  SaveStore::SetInt(GlobalValue::Coins, 41);  // behind its back: memory does not look again
  EXPECT_EQ(GlobalValue::SavedCoins(), 40);
  // Dropping the copies makes the next read go to the store, where 41 has been waiting.
  GlobalValue::Forget();
  EXPECT_EQ(GlobalValue::SavedCoins(), 41);
  // Two writes in a row: the later one must win both in memory and, after reopening, in the file.
  GlobalValue::SetSaveLives(3);
  GlobalValue::SetSaveLives(2);
  EXPECT_EQ(GlobalValue::SaveLives(), 2);
  SaveStore::Close();  // the file holds what was written, whatever memory kept
  ASSERT_TRUE(SaveStore::Open(dir_ / "progress.db"));
  // Read through SaveStore, because GlobalValue could answer from its kept copy and prove nothing
  // about the file.
  EXPECT_EQ(SaveStore::GetInt("SaveLives", 0), 2);
  EXPECT_EQ(SaveStore::GetInt(GlobalValue::Coins, 0), 41);
  GlobalValue::DeleteAll();
  // 6 is the value without a holder; a copy left over from before would still say 2.
  EXPECT_EQ(GlobalValue::SaveLives(), 6) << "deleting everything forgets the kept values too";
}
