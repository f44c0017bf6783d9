#pragma once
// The end-of-run state written by --state-out: the engine's part (frame, time, scene, log lines, saved
// values) plus whatever game components add through providers.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class StateDump {
 public:
  /// Adds (or replaces) a top-level key filled by `provider` when the dump is written.
  static void AddProvider(const std::string& key, std::function<nlohmann::json()> provider);
  static void RemoveProvider(const std::string& key);
  static nlohmann::json Build();
  static bool Write(const std::string& file);
};

}  // namespace engine
