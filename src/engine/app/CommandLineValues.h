#pragma once
// Checked reading of command-line values: numbers within stated bounds, and paths that name what the
// option expects. Each returns nullopt (or false) with `error` naming the option and the value.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
struct LaunchOptions;

/// The longest scripted run, in frames: a little over 19 days at 60 frames a second.
inline constexpr long long kMaxFrames = 100'000'000;
/// Bounds of a fixed frame time, in seconds.
inline constexpr double kMinFixedDt = 1e-4, kMaxFixedDt = 1;

/// A whole number in [lo, hi], read as 64 bits so that no value wraps.
std::optional<long long> ParseWholeNumber(std::string_view option, std::string_view text, long long lo,
                                          long long hi, std::string& error);
/// A seed: any whole number from 0 to 2^64 - 1.
std::optional<unsigned long long> ParseSeed(std::string_view option, std::string_view text,
                                            std::string& error);
/// A finite number in [lo, hi].
std::optional<double> ParseNumber(std::string_view option, std::string_view text, double lo, double hi,
                                  std::string& error);

/// A screen size "WIDTHxHEIGHT" in pixels, from 320x240 to 7680x4320.
struct ScreenSize {
  int width = 0, height = 0;
};
std::optional<ScreenSize> ParseScreen(std::string_view option, std::string_view text, std::string& error);

/// An existing file (not a folder).
bool IsReadableFile(std::string_view option, const std::filesystem::path& file, std::string& error);
/// An existing folder.
bool IsFolder(std::string_view option, const std::filesystem::path& folder, std::string& error);
/// A folder, or a path where one can be made: not an existing file.
bool CanBeFolder(std::string_view option, const std::filesystem::path& folder, std::string& error);
/// A file that can be written: not a folder, and its folder already exists.
bool IsWritableFile(std::string_view option, const std::filesystem::path& file, std::string& error);

/// What can only be checked once every option is read: files and folders exist as the options expect,
/// outputs can be written, and every screenshot falls within the frames the run plays.
bool CheckLaunchOptions(const LaunchOptions& options, std::string& error);

}  // namespace engine
