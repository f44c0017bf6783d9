/*
 * Turns launch options into the settings of a replay's header and reads such a header back. Record
 * writes the settings; Apply finds each one's row in kKeys, whose function checks the value and
 * fills in only what is still unset, so the command line has to be parsed first. Saved values take
 * another path: Apply only checks them, and SavedAtStart parses them again. Helpers report a
 * problem as text, with an empty string for success.
 */
#include "engine/app/ReplaySettings.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/app/CommandLineValues.h"

#ifndef INKBLADE_VERSION
#define INKBLADE_VERSION "unknown"
#endif

namespace engine {
namespace {

// The number has to fill the text to its last character: "12" passes, while "12x", " 12", an empty
// text and a number too large for T fail.
template <class T>
bool ReadNumber(const std::string& text, T& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Without a precision, to_chars gives the fewest digits that read back as the same float: a step
// of 1/60 becomes 0.016666668, which ReadNumber restores exactly. No NUL is added, so the returned
// pointer marks the end.
std::string ShortestText(float value) {
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

// A level and a map are rival choices, so either one closes both: with a map on the command line,
// a recorded level is ignored.
bool LevelIsOpen(const LaunchOptions& o) {
  return !o.level && o.map.empty();
}

// Each returns what is wrong with `value`, or nothing; it sets `options` only where the command line did not.
using Apply = std::string (*)(const std::string& value, LaunchOptions& options);

std::string ApplyLevel(const std::string& value, LaunchOptions& o) {
  int level = 0;
  // Checked before LevelIsOpen is asked, so a bad value is refused even where the command line has
  // already decided.
  if (!ReadNumber(value, level) || level < 1) return "level wants a level number, got '" + value + "'";
  if (LevelIsOpen(o)) o.level = level;
  return {};
}

std::string ApplyMap(const std::string& value, LaunchOptions& o) {
  if (value.empty()) return "map wants a level file";
  if (LevelIsOpen(o)) o.map = value;
  return {};
}

std::string ApplySeed(const std::string& value, LaunchOptions& o) {
  unsigned long long seed = 0;
  if (!ReadNumber(value, seed)) return "seed wants a whole number, got '" + value + "'";
  if (!o.seed) o.seed = seed;
  return {};
}

std::string ApplyFixedDt(const std::string& value, LaunchOptions& o) {
  float dt = 0;
  // from_chars also reads "nan"; the negated test refuses it, while `dt <= 0 || dt > 1` would let
  // it through.
  if (!ReadNumber(value, dt) || !(dt > 0 && dt <= 1))
    return "fixed-dt wants seconds in (0, 1], got '" + value + "'";
  if (!o.fixedDt) o.fixedDt = dt;
  return {};
}

std::string ApplyScreen(const std::string& value, LaunchOptions& o) {
  std::string error;
  auto screen = ParseScreen("screen", value, error);
  if (!screen) return error;
  if (!o.screenGiven) {
    o.screenWidth = screen->width;
    o.screenHeight = screen->height;
  }
  return {};
}

// --no-ads has no opposite on the command line: a run with ads leaves a --no-ads given alone.
std::string ApplyNoAds(const std::string& value, LaunchOptions& o) {
  if (value != "true" && value != "false") return "no-ads wants true or false, got '" + value + "'";
  if (value == "true") o.noAds = true;
  return {};
}

std::string ApplyDataDirs(const std::string& value, LaunchOptions& o) {
  const auto json = nlohmann::json::parse(value, nullptr, false);
  if (!json.is_array() || json.empty()) return "data-dir wants a JSON list of folders, got '" + value + "'";
  std::vector<std::filesystem::path> folders;
  for (const auto& folder : json) {
    std::string error;
    if (!folder.is_string()) return "data-dir wants a JSON list of folders, got '" + value + "'";
    if (!IsFolder("data-dir", folder.get<std::string>(), error)) return error;
    folders.emplace_back(folder.get<std::string>());
  }
  // Set only after every folder has passed, and as a whole: recorded folders are not mixed with
  // those of the command line.
  if (o.dataDirs.empty()) o.dataDirs = std::move(folders);
  return {};
}

// Saved values are ints or floats under keys as the store holds them; a value that does not fit is
// refused, never bent into something the recorded run did not start from.
std::string SavedValue(const std::string& key, const nlohmann::json& value, SaveValue& out) {
  constexpr auto kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  if (key.empty()) return "saved has an empty key";
  const std::string field = "saved '" + key + "'";
  if (value.is_number_integer()) {
    // Non-negative JSON numbers are compared as unsigned, because 18446744073709551615 read as
    // long long would become -1 and seem to fit.
    const bool fits = value.is_number_unsigned()
                          ? value.get<unsigned long long>() <= unsigned(kMax)
                          : value.get<long long>() >= kMin && value.get<long long>() <= kMax;
    if (!fits)
      return field + " wants a whole number from " + std::to_string(kMin) + " to " + std::to_string(kMax) +
             ", got " + value.dump();
    out = int(value.get<long long>());
    return {};
  }
  // The JSON form keeps the type: 2.0 comes back as a float, 2 as an int. 1e39 is refused, since
  // the largest float is about 3.4e38.
  if (value.is_number_float()) {
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
      return field + " wants a number a float holds, got " + value.dump();
    out = float(number);
    return {};
  }
  return field + " wants a number, got " + value.dump();
}

// The saved values of a "saved" header value, or what is wrong with it.
std::string SavedValues(const std::string& value, std::vector<std::pair<std::string, SaveValue>>& values) {
  const auto json = nlohmann::json::parse(value, nullptr, false);
  if (!json.is_object()) return "saved wants a JSON object of numbers, got '" + value + "'";
  for (const auto& item : json.items()) {
    SaveValue saved;
    if (std::string problem = SavedValue(item.key(), item.value(), saved); !problem.empty()) return problem;
    // Pairs read before a bad one stay in `values`, so a caller that uses the list must drop it on
    // failure.
    values.emplace_back(item.key(), saved);
  }
  return {};
}

std::string CheckSaved(const std::string& value, LaunchOptions&) {
  std::vector<std::pair<std::string, SaveValue>> values;
  return SavedValues(value, values);
}

// The version is not compared with GameVersion, so a recording from a different one is accepted.
std::string CheckVersion(const std::string& value, LaunchOptions&) {
  return value.empty() ? "version is empty" : "";
}

struct Key {
  const char* name;
  Apply apply;
};
// Each key that Record writes needs a row here, or Apply refuses the recording as holding an
// unknown setting.
constexpr Key kKeys[] = {
    {"version", CheckVersion}, {"level", ApplyLevel},       {"map", ApplyMap},
    {"seed", ApplySeed},       {"fixed-dt", ApplyFixedDt},  {"screen", ApplyScreen},
    {"no-ads", ApplyNoAds},    {"data-dir", ApplyDataDirs}, {"saved", CheckSaved},
};

}  // namespace

std::string ReplaySettings::GameVersion() {
  return INKBLADE_VERSION;
}

std::vector<ReplayFile::Setting> ReplaySettings::Record(const LaunchOptions& o) {
  std::vector<ReplayFile::Setting> header = {{"version", GameVersion()}};
  if (!o.map.empty())
    header.push_back({"map", o.map});
  else if (o.level)
    header.push_back({"level", std::to_string(*o.level)});
  if (o.seed) header.push_back({"seed", std::to_string(*o.seed)});
  header.push_back({"fixed-dt", ShortestText(o.Step())});
  header.push_back({"screen", std::to_string(o.screenWidth) + "x" + std::to_string(o.screenHeight)});
  header.push_back({"no-ads", o.noAds ? "true" : "false"});
  if (!o.dataDirs.empty()) {
    nlohmann::json folders = nlohmann::json::array();
    // Absolute paths let a replay started from another working directory find the same folders.
    for (const auto& folder : o.dataDirs)
      folders.push_back(std::filesystem::absolute(folder).lexically_normal().string());
    header.push_back({"data-dir", folders.dump()});
  }
  // Starting from an object makes an empty store dump as {}, which CheckSaved accepts; a default
  // json would dump as null and be refused.
  nlohmann::json saved = nlohmann::json::object();
  for (const auto& [key, value] : SaveStore::All()) std::visit([&, k = key](auto v) { saved[k] = v; }, value);
  header.push_back({"saved", saved.dump()});
  return header;
}

bool ReplaySettings::Apply(const ReplayFile& replay, const std::string& file, LaunchOptions& options,
                           std::string& error) {
  // Stops at the first problem; settings applied before it remain in `options`, so after false the
  // options are partly filled.
  for (const ReplayFile::Setting& setting : replay.Settings()) {
    const Key* key = nullptr;
    std::string known;
    for (const Key& k : kKeys) {
      if (setting.key == k.name) key = &k;
      known += (known.empty() ? "" : ", ") + std::string(k.name);
    }
    std::string problem = key ? key->apply(setting.value, options)
                              : "unknown setting '" + setting.key + "' (known: " + known + ")";
    if (!problem.empty()) {
      error = file + ":" + std::to_string(setting.line) + ": " + problem;
      return false;
    }
  }
  return true;
}

std::vector<std::pair<std::string, SaveValue>> ReplaySettings::SavedAtStart(const ReplayFile& replay) {
  std::vector<std::pair<std::string, SaveValue>> values;
  const ReplayFile::Setting* saved = replay.Find("saved");
  // A non-empty result is a problem text, so a half-read list is cleared. A header without the
  // line and one holding {} both give an empty list.
  if (saved && !SavedValues(saved->value, values).empty()) values.clear();
  return values;
}

}  // namespace engine
