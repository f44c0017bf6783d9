/*
 * Turns the ads JSON into one process-wide record and answers whether ads run. Load parses the
 * file and passes it to Read, which checks it into a temporary, so only a fully valid record
 * becomes current. The off switch for the run is held apart from the record, so neither Load nor
 * Set can undo it.
 */
#include "ads/AdsSettings.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"

namespace {
constexpr const char* kShown = "settings/ads.json";

AdsSettings& Held() {
  static AdsSettings settings;
  return settings;
}
bool& OffForRun() {
  static bool off = false;
  return off;
}

// An absent field succeeds and leaves the default in place. Both bounds are allowed: with 0 to 1,
// a fill of 1 passes and 1.5 is refused with the range and the value in the message.
bool ReadNumber(const nlohmann::json& data, const char* field, double lo, double hi, float& out,
                std::string& error) {
  if (!data.contains(field)) return true;
  const auto& v = data[field];
  // The type test must come first, since reading a string as a number would throw.
  if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi) {
    char range[64];
    std::snprintf(range, sizeof range, "%g to %g", lo, hi);
    error = std::string(field) + ": wants a number from " + range + ", got " + v.dump();
    return false;
  }
  out = v.get<float>();
  return true;
}

}  // namespace

// The reference follows later Load and Set calls, as they assign into the same object.
const AdsSettings& AdsSettings::Current() {
  return Held();
}

void AdsSettings::Set(const AdsSettings& settings) {
  Held() = settings;
}

void AdsSettings::TurnOffForRun(bool off) {
  OffForRun() = off;
}

bool AdsSettings::AdsOn() {
  return Held().enabled && !OffForRun();
}

bool AdsSettings::Read(const nlohmann::json& data, AdsSettings& out, std::string& error) {
  if (!data.is_object()) return error = "wants an object of settings", false;
  // A new setting must be added here too, or files that use it are refused.
  static const char* const kKnown[] = {"enabled",   "fill",         "loadDelay",    "failure",
                                       "skip",      "timePerWatch", "videoSeconds", "interstitialSeconds",
                                       "closeAfter"};
  for (const auto& [key, value] : data.items()) {
    bool known = false;
    for (const char* name : kKnown) known = known || key == name;
    // Refusing unknown keys makes a misspelt setting an error instead of a silent default. The
    // comma sets the message, then returns false.
    if (!known) return error = key + ": not a setting of ads", false;
  }
  // Starts from the defaults, not from what the caller passed in.
  AdsSettings s;
  if (data.contains("enabled")) {
    if (!data["enabled"].is_boolean()) return error = "enabled: wants true or false", false;
    s.enabled = data["enabled"].get<bool>();
  }
  // The chain stops at the first bad field, so the error names that one.
  const bool ok = ReadNumber(data, "fill", 0, 1, s.fill, error) &&
                  ReadNumber(data, "loadDelay", 0, 60, s.loadDelay, error) &&
                  ReadNumber(data, "failure", 0, 1, s.failure, error) &&
                  ReadNumber(data, "skip", 0, 1, s.skip, error) &&
                  ReadNumber(data, "timePerWatch", 0, 86400, s.timePerWatch, error) &&
                  ReadNumber(data, "videoSeconds", 0.5, 120, s.videoSeconds, error) &&
                  ReadNumber(data, "interstitialSeconds", 0.5, 120, s.interstitialSeconds, error) &&
                  ReadNumber(data, "closeAfter", 0, 120, s.closeAfter, error);
  if (ok) out = s;
  return ok;
}

void AdsSettings::Load() {
  Held() = AdsSettings{};
  const auto file = engine::Resources::Find("settings", "ads", ".json");
  if (!file) return;
  std::string error;
  const auto data = engine::ReadJsonFile(*file, error, kShown);
  AdsSettings read;
  if (data && Read(*data, read, error)) {
    Held() = read;
    return;
  }
  // The path is added only to errors from Read; those from ReadJsonFile are logged as they come.
  engine::Log::Error((data ? std::string(kShown) + ": " : std::string()) + error + "; ads are off");
  Held().enabled = false;
}
