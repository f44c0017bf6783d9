#pragma once
// Saved progress: every write goes to the store at once, and every reader sees the last write. The
// values with fixed names are read from memory after their first read (the HUD shows some each frame);
// the store stays the durable copy. A few values live only while the game runs (the level being played
// and the sound and music switches).
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/object/SaveStore.h"

class GlobalValue {
 public:
  // Keys held as names.
  static inline const std::string Coins = "Coins";
  static inline const std::string Character = "Character";
  static inline const std::string ChoosenCharacterID = "choosenCharacterID";
  static inline const std::string ChoosenCharacterInstanceID = "ChoosenCharacterInstanceID";
  static inline const std::string WorldReached = "WorldReached";
  static inline const std::string LivesKey = "SaveLives";
  static inline const std::string BulletsKey = "Bullets";
  static inline const std::string PowerBulletKey = "powerBullet";
  static inline const std::string StoreGodKey = "storeGod";

  // Values kept only while the game runs.
  static inline int levelPlaying = -1;
  static inline bool isFirstOpenMainMenu = true;
  static inline bool isSound = true;
  static inline bool isMusic = true;

  /// Coins; reads the defaults holder's defaultCoin when there is one, else 99999.
  static int SavedCoins();
  static void SetSavedCoins(int value);
  /// Lives for continues; never stored below 0.
  static int SaveLives();
  static void SetSaveLives(int value);
  /// Darts: reads the stored count limited to 0..1; writes store the value as given.
  static int Bullets();
  static void SetBullets(int value);
  static int powerBullet();
  static void SetPowerBullet(int value);
  static int storeGod();
  static void SetStoreGod(int value);
  static int Scroll();
  static void SetScroll(int value);
  static int LevelHighest();
  static void SetLevelHighest(int value);
  static int Attempt();
  static void SetAttempt(int value);
  static bool isSetDefaultValue();
  static void SetIsSetDefaultValue(bool value);
  static bool isOpenRateButton();
  static void SetIsOpenRateButton(bool value);

  /// Scroll `scrollID` (1..3) of the level being played, or of `level`, was found.
  static void SetScrollLevelAte(int scrollID);
  static bool IsScrollLevelAte(int scrollID);
  static bool IsScrollLevelAte(int level, int scrollID);

  /// The power bought for an upgrade, stored as a float under name + "UpgradeItemPower".
  static void UpgradeItemPower(const std::string& name, float value);
  static float UpgradeItemPower(const std::string& name);
  static std::string UpgradeItemPowerKey(const std::string& name) { return name + "UpgradeItemPower"; }

  /// One value a purchase stores.
  using Grant = std::pair<std::string_view, engine::SaveValue>;
  /// Takes `price` coins and stores the grants in one commit, so no crash keeps the one without the
  /// other. False, with nothing changed, when the coins do not suffice (or the price is below 0) or the
  /// store refuses.
  static bool Buy(int price, std::initializer_list<Grant> grants);

  /// Flags are stored as 1 or 0 and read true only for 1.
  static bool GetFlag(const std::string& key);
  static void SetFlag(const std::string& key, bool value);

  /// First-run values, written by the main menu each time it starts (only the first time matters).
  static void ApplyFirstRunDefaults();

  /// Clears the store and what is kept in memory of it.
  static void DeleteAll();
  /// Forgets what is kept in memory; call after changing the store other than through GlobalValue
  /// (opening another store, deleting keys directly).
  static void Forget();
};
