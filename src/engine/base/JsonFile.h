#pragma once
// Reading data files as JSON without letting any fault of the file escape as an exception.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Containers nested deeper than this are refused, so no reader that walks the data recursively can run
/// out of stack on a hostile file. Real data nests a handful of levels.
inline constexpr int kMaxJsonDepth = 512;

/// The data in `text` (comments allowed), or nullopt with `error` set to
/// "<shown>:<line>:<column>: not valid JSON: <why>" for every fault the parser finds, numbers too large
/// for a double (1e390) included, or "<shown>: not valid JSON: nested deeper than 512 levels".
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view shown, std::string& error);

/// The file read and parsed as by ParseJson; a file that cannot be read gives "<shown>: cannot be read".
/// `shown` defaults to the path itself.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string& error,
                                           const std::string& shown = {});

/// Runs `read` (a reader of parsed data) and returns its result; an exception of the JSON library that
/// escapes it becomes "<shown>: <what>" in `error` and a default result, so a reader's slip on odd data
/// is a refused file rather than a crash.
template <typename Read>
auto CatchJsonErrors(std::string_view shown, std::string& error, Read&& read) -> decltype(read()) {
  try {
    return read();
  } catch (const nlohmann::json::exception& problem) {
    error = std::string(shown) + ": " + problem.what();
    return {};
  }
}

}  // namespace engine
