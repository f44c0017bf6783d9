#pragma once
// Reading a whole data file as text.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The file's bytes, or nullopt with `error` = "<shown>: cannot be read" when it cannot be opened.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& error,
                                        const std::string& shown = {});

}  // namespace engine
