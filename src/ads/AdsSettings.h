#pragma once
// How the house ads behave, from settings/ads.json: whether ads run at all, how often a request is
// filled, how long loading takes, how often a shown video fails or ends skipped, and the pacing of
// rewarded videos. A bad file is reported by field and turns ads off; the game plays on without them.
#include <nlohmann/json_fwd.hpp>
#include <string>

struct AdsSettings {
  bool enabled = true;
  float fill = 1;                 ///< 0..1: share of load requests that get an ad
  float loadDelay = 1;            ///< real seconds from a request to the ad being ready
  float failure = 0;              ///< 0..1: share of shown videos that cannot play
  float skip = 0;                 ///< 0..1: share of shown videos that end skipped (a scripted player)
  float timePerWatch = 90;        ///< real seconds between two rewarded videos
  float videoSeconds = 5;         ///< length of a rewarded video, real seconds
  float interstitialSeconds = 4;  ///< an interstitial closes by itself after this
  float closeAfter = 1;           ///< its close button shows after this

  /// The settings in force (the defaults until Load).
  static const AdsSettings& Current();
  /// Reads settings/ads.json from the data folders. A missing file keeps the defaults; a bad one is
  /// logged ("settings/ads.json: <field>: ...") and leaves ads off.
  static void Load();
  /// Reads settings from parsed data; false with `error` naming the field.
  static bool Read(const nlohmann::json& data, AdsSettings& out, std::string& error);
  /// Makes `settings` current (tests).
  static void Set(const AdsSettings& settings);
  /// --no-ads: ads stay off whatever the file says.
  static void TurnOffForRun(bool off);
  /// Ads run: the file enables them and the command line did not turn them off.
  static bool AdsOn();
};
