/*
 * Reads a whole file into a string, or explains in error why it could not, labelled with shown or
 * else the path.
 */
#include "engine/base/TextFile.h"

#include <fstream>
#include <sstream>

namespace engine {

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& error,
                                        const std::string& shown) {
  std::error_code ignored;
  // Opening a folder as a stream can succeed on some systems, so it is ruled out first.
  if (std::filesystem::is_directory(file, ignored)) {
    error = (shown.empty() ? file.string() : shown) + ": is a folder, not a file";
    return std::nullopt;
  }
  // Binary mode keeps line endings unchanged.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = (shown.empty() ? file.string() : shown) + ": cannot be read";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace engine
