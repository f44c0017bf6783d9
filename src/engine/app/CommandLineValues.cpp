/*
 * Turns command-line text into bounded values and checks that paths name the kind of thing an
 * option expects. The number parsers accept a value when the whole text was consumed, and a
 * failure leaves a message with the option and the offending text in `error`. CheckLaunchOptions
 * works on options that are already filled in and stops at the first problem, so `error` describes
 * a single one. The path checks query the file system without opening or creating anything.
 */
#include "engine/app/CommandLineValues.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/app/Application.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// from_chars ignores the locale and skips neither leading spaces nor a '+'. For "12x" it reads 12
// but stops at the 'x', so the end test refuses it; empty text fails with an error code.
template <typename T>
std::optional<T> WholeNumber(std::string_view text) {
  T value{};
  auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (problem != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "%g" keeps bounds short in messages: 1 prints as "1" and 1e-4 as "0.0001".
std::string Shown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

bool Fail(std::string& error, std::string_view option, std::string_view why, const fs::path& path) {
  error = std::string(option) + " '" + path.string() + "': " + std::string(why);
  return false;
}
}  // namespace

std::optional<long long> ParseWholeNumber(std::string_view option, std::string_view text, long long lo,
                                          long long hi, std::string& error) {
  // A number too big for 64 bits comes back as nullopt, so it gets the same message as one outside
  // [lo, hi].
  auto value = WholeNumber<long long>(text);
  if (value && *value >= lo && *value <= hi) return value;
  error = std::string(option) + " wants a whole number from " + std::to_string(lo) + " to " +
          std::to_string(hi) + ", got '" + std::string(text) + "'";
  return std::nullopt;
}

std::optional<unsigned long long> ParseSeed(std::string_view option, std::string_view text,
                                            std::string& error) {
  // For an unsigned type from_chars takes no minus sign, so "-1" is refused rather than wrapped to
  // a huge seed.
  if (auto value = WholeNumber<unsigned long long>(text)) return value;
  error = std::string(option) + " wants a whole number from 0 to 18446744073709551615, got '" +
          std::string(text) + "'";
  return std::nullopt;
}

std::optional<double> ParseNumber(std::string_view option, std::string_view text, double lo, double hi,
                                  std::string& error) {
  double value = 0;
  auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan"; isfinite turns them away whatever the bounds are.
  if (problem == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value >= lo &&
      value <= hi)
    return value;
  error = std::string(option) + " wants a number from " + Shown(lo) + " to " + Shown(hi) + ", got '" +
          std::string(text) + "'";
  return std::nullopt;
}

std::optional<ScreenSize> ParseScreen(std::string_view option, std::string_view text, std::string& error) {
  // The first 'x' splits the text: "1280x720x2" leaves "720x2" as the height, which the
  // whole-number reader refuses.
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) {
    error = std::string(option) + " wants WIDTHxHEIGHT, got '" + std::string(text) + "'";
    return std::nullopt;
  }
  // The suffix on the option name lets the message say which half was wrong.
  auto w = ParseWholeNumber(std::string(option) + " WIDTH", text.substr(0, x), 320, 7680, error);
  if (!w) return std::nullopt;
  auto h = ParseWholeNumber(std::string(option) + " HEIGHT", text.substr(x + 1), 240, 4320, error);
  if (!h) return std::nullopt;
  // The bounds checked above fit an int, so the narrowing loses nothing.
  return ScreenSize{int(*w), int(*h)};
}

bool IsReadableFile(std::string_view option, const fs::path& file, std::string& error) {
  std::error_code ec;
  auto status = fs::status(file, ec);
  // The error_code overload of status does not throw, and a path whose status cannot be found out
  // counts as missing here. Links are followed, so a link to a plain file passes.
  if (!fs::exists(status)) return Fail(error, option, "no such file", file);
  if (fs::is_directory(status)) return Fail(error, option, "is a folder, not a file", file);
  if (!fs::is_regular_file(status)) return Fail(error, option, "is not a plain file", file);
  return true;
}

bool IsFolder(std::string_view option, const fs::path& folder, std::string& error) {
  std::error_code ec;
  auto status = fs::status(folder, ec);
  if (!fs::exists(status)) return Fail(error, option, "no such folder", folder);
  if (!fs::is_directory(status)) return Fail(error, option, "is not a folder", folder);
  return true;
}

bool CanBeFolder(std::string_view option, const fs::path& folder, std::string& error) {
  std::error_code ec;
  auto status = fs::status(folder, ec);
  // A missing path passes, since the folder may be made later.
  if (fs::exists(status) && !fs::is_directory(status)) return Fail(error, option, "is not a folder", folder);
  return true;
}

bool IsWritableFile(std::string_view option, const fs::path& file, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(file, ec)) return Fail(error, option, "is a folder, not a file", file);
  // A bare name such as "run.txt" has an empty parent path. It stands for the current folder, and
  // "." gives is_directory something it can find.
  fs::path parent = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  if (!fs::is_directory(parent, ec)) return Fail(error, option, "its folder does not exist", file);
  return true;
}

bool CheckLaunchOptions(const LaunchOptions& o, std::string& error) {
  // An empty path or an unset saveDir means the option was not given, so there is nothing to
  // check.
  if (!o.inputFile.empty() && !IsReadableFile("--input", o.inputFile, error)) return false;
  if (!o.map.empty() && !IsReadableFile("--map", o.map, error)) return false;
  for (const auto& folder : o.dataDirs)
    if (!IsFolder("--data-dir", folder, error)) return false;
  if (o.saveDir && !CanBeFolder("--save-dir", *o.saveDir, error)) return false;
  if (!o.stateOut.empty() && !IsWritableFile("--state-out", o.stateOut, error)) return false;
  if (!o.recordFile.empty() && !IsWritableFile("--record", o.recordFile, error)) return false;
  if (!o.replayFile.empty() && !IsReadableFile("--replay", o.replayFile, error)) return false;
  for (const auto& [frame, file] : o.screenshots) {
    if (!IsWritableFile("--screenshot-at", file, error)) return false;
    // Frames count from 0 and a negative `frames` sets no limit. With 60 frames the last is 59, so
    // a screenshot at 60 is refused.
    if (o.frames >= 0 && frame >= o.frames) {
      error = "--screenshot-at " + std::to_string(frame) + ":" + file + ": the run stops after " +
              std::to_string(o.frames) + " frames (the last is frame " + std::to_string(o.frames - 1) + ")";
      return false;
    }
  }
  return true;
}

}  // namespace engine
