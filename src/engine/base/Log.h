#pragma once
// The game's log: every line goes to stderr; warnings and errors are also kept for the end-of-run state dump.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);

  /// Warning and error lines written since start (or since Clear), in order.
  static const std::vector<LogLine>& Kept();
  static void Clear();
  /// True when a kept line contains `fragment`; handy in tests.
  static bool Contains(std::string_view fragment);
  /// Silences stderr (tests that provoke many errors); lines are still kept.
  static void SetQuiet(bool quiet);
};

}  // namespace engine
