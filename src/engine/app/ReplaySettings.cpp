#include "engine/app/ReplaySettings.h"

#include <charconv>
#include <nlohmann/json.hpp>

#ifndef INKBLADE_VERSION
#define INKBLADE_VERSION "unknown"
#endif

namespace engine {
namespace {

template <class T>
bool ReadNumber(const std::string& text, T& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

std::string ShortestText(float value) {
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

bool LevelIsOpen(const LaunchOptions& o) {
  return !o.level && o.map.empty();
}

// Each returns what is wrong with `value`, or nothing; it sets `options` only where the command line did not.
using Apply = std::string (*)(const std::string& value, LaunchOptions& options);

std::string ApplyLevel(const std::string& value, LaunchOptions& o) {
  int level = 0;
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
  if (!ReadNumber(value, dt) || !(dt > 0 && dt <= 1))
    return "fixed-dt wants seconds in (0, 1], got '" + value + "'";
  if (!o.fixedDt) o.fixedDt = dt;
  return {};
}

std::optional<nlohmann::json> SavedValues(const std::string& value) {
  auto json = nlohmann::json::parse(value, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  for (const auto& item : json.items())
    if (!item.value().is_number()) return std::nullopt;
  return json;
}

std::string CheckSaved(const std::string& value, LaunchOptions&) {
  if (!SavedValues(value)) return "saved wants a JSON object of numbers, got '" + value + "'";
  return {};
}

std::string CheckVersion(const std::string& value, LaunchOptions&) {
  return value.empty() ? "version is empty" : "";
}

struct Key {
  const char* name;
  Apply apply;
};
constexpr Key kKeys[] = {
    {"version", CheckVersion}, {"level", ApplyLevel},      {"map", ApplyMap},
    {"seed", ApplySeed},       {"fixed-dt", ApplyFixedDt}, {"saved", CheckSaved},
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
  nlohmann::json saved = nlohmann::json::object();
  for (const auto& [key, value] : SaveStore::All()) std::visit([&, k = key](auto v) { saved[k] = v; }, value);
  header.push_back({"saved", saved.dump()});
  return header;
}

bool ReplaySettings::Apply(const ReplayFile& replay, const std::string& file, LaunchOptions& options,
                           std::string& error) {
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
  auto json = saved ? SavedValues(saved->value) : std::nullopt;
  if (!json) return values;
  for (const auto& item : json->items()) {
    if (item.value().is_number_integer())
      values.emplace_back(item.key(), item.value().get<int>());
    else
      values.emplace_back(item.key(), item.value().get<float>());
  }
  return values;
}

}  // namespace engine
