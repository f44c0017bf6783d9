/*
 * Collects the state of a run into one JSON object and writes it to a file. Build fills in the
 * engine's own keys and then calls the registered providers, which share one map, in the order of
 * their keys. Nothing is cached, so the result shows the state at the time of the call.
 */
#include "engine/app/StateDump.h"

#include <fstream>
#include <map>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/SaveStore.h"
#include "engine/object/SceneManager.h"

namespace engine {
namespace {
// Created on first use, so a provider may register during static initialization.
std::map<std::string, std::function<nlohmann::json()>>& Providers() {
  static std::map<std::string, std::function<nlohmann::json()>> providers;
  return providers;
}
}  // namespace

void StateDump::AddProvider(const std::string& key, std::function<nlohmann::json()> provider) {
  Providers()[key] = std::move(provider);
}

void StateDump::RemoveProvider(const std::string& key) {
  Providers().erase(key);
}

nlohmann::json StateDump::Build() {
  nlohmann::json out;
  out["frame"] = Time::frameCount();
  out["time"] = Time::time();
  out["unscaledTime"] = Time::unscaledTime();
  out["timeScale"] = Time::timeScale();
  out["scene"] = SceneManager::ActiveSceneName();
  nlohmann::json log = nlohmann::json::array();
  for (const auto& line : Log::Kept())
    log.push_back({{"level", line.level == LogLevel::Error ? "error" : "warning"}, {"text", line.text}});
  out["log"] = log;
  nlohmann::json saved = nlohmann::json::object();
  for (const auto& [key, value] : SaveStore::All()) std::visit([&, k = key](auto v) { saved[k] = v; }, value);
  out["saved"] = saved;
  // Providers come last, so one registered as "scene" replaces the engine's value.
  for (const auto& [key, provider] : Providers()) out[key] = provider();
  return out;
}

bool StateDump::Write(const std::string& file) {
  std::ofstream outFile(file);
  if (!outFile) {
    Log::Error("cannot write the state file '" + file + "'");
    return false;
  }
  outFile << Build().dump(2) << "\n";
  return bool(outFile);
}

}  // namespace engine
