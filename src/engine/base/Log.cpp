/*
 * Sends all three levels through Write, which prints to stderr and stores warnings and errors in
 * the list that Kept, Clear and Contains work on. Quiet mode stops the printing but not the
 * storing.
 */
#include "engine/base/Log.h"

#include <cstdio>

namespace engine {
namespace {
// Created on first use, so logging also works while other static objects are still being set up.
std::vector<LogLine>& Lines() {
  static std::vector<LogLine> lines;
  return lines;
}
bool& Quiet() {
  static bool quiet = false;
  return quiet;
}
void Write(LogLevel level, std::string_view text) {
  // Indexed by the numeric value of LogLevel, so the order must match the enum.
  static const char* const kPrefix[] = {"", "warning: ", "error: "};
  if (!Quiet() || level == LogLevel::Info) {
    if (!Quiet())
      std::fprintf(stderr, "%s%.*s\n", kPrefix[static_cast<int>(level)], int(text.size()), text.data());
  }
  if (level != LogLevel::Info) Lines().push_back({level, std::string(text)});
}
}  // namespace

void Log::Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}
const std::vector<LogLine>& Log::Kept() {
  return Lines();
}
void Log::Clear() {
  Lines().clear();
}
void Log::SetQuiet(bool quiet) {
  Quiet() = quiet;
}
bool Log::Contains(std::string_view fragment) {
  for (const auto& line : Lines())
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace engine
