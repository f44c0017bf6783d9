/*
 * Finds resource files by name under an ordered list of root folders. SetRoots must run first: it
 * fills one list with the roots as given, used to build paths, and a parallel one with links
 * resolved, used to check where a file really lies. Find returns the first match in root order,
 * while List merges the names from all roots. Both pass each candidate through InsideRoots.
 */
#include "engine/base/Resources.h"

#include <algorithm>
#include <set>

#include "engine/base/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
std::vector<fs::path>& RootList() {
  static std::vector<fs::path> roots;
  return roots;
}
// The roots with every link resolved, for the containment check.
std::vector<fs::path>& ResolvedRoots() {
  static std::vector<fs::path> roots;
  return roots;
}

bool StartsWith(const fs::path& path, const fs::path& prefix) {
  // Compares whole path components, so "/data2" does not count as lying under "/data", as it would
  // in a plain text comparison.
  auto [end, ignored] = std::mismatch(prefix.begin(), prefix.end(), path.begin(), path.end());
  return end == prefix.end();
}

// A file reached through a link that leads out of every root is not data of the game.
bool InsideRoots(const fs::path& file) {
  std::error_code ec;
  // Needs an existing file; one that cannot be resolved is refused without a log line.
  fs::path resolved = fs::canonical(file, ec);
  if (ec) return false;
  for (const auto& root : ResolvedRoots())
    if (StartsWith(resolved, root)) return true;
  Log::Error(file.generic_string() + ": a link that leads outside the data folders is not followed");
  return false;
}
}  // namespace

void Resources::SetRoots(std::vector<fs::path> roots) {
  RootList() = std::move(roots);
  ResolvedRoots().clear();
  for (const auto& root : RootList()) {
    std::error_code ec;
    // Unlike canonical, this accepts a root that does not exist. On an error the root is kept as
    // given.
    fs::path resolved = fs::weakly_canonical(root, ec);
    ResolvedRoots().push_back(ec ? root : resolved);
  }
}
const std::vector<fs::path>& Resources::Roots() {
  return RootList();
}

bool Resources::IsSafeRelative(std::string_view relative) {
  // A backslash separates folders on some platforms, and a NUL would end the path early in a
  // system call.
  if (relative.empty() || relative.find('\\') != std::string_view::npos ||
      relative.find('\0') != std::string_view::npos)
    return false;
  fs::path p{std::string(relative)};
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  // Tests whole components, so "a/../b" is refused but "a..b" passes.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

std::optional<fs::path> Resources::Find(std::string_view folder, std::string_view relative,
                                        std::string_view extension) {
  std::string rel = std::string(relative) + std::string(extension);
  if (!IsSafeRelative(rel)) return std::nullopt;
  for (const auto& root : RootList()) {
    fs::path candidate = folder.empty() ? root / rel : root / std::string(folder) / rel;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec) && InsideRoots(candidate)) return candidate;
  }
  return std::nullopt;
}

std::vector<std::string> Resources::List(std::string_view folder, std::string_view extension) {
  // The set drops names found under several roots and leaves the result sorted.
  std::set<std::string> names;
  for (const auto& root : RootList()) {
    fs::path base = root / std::string(folder);
    std::error_code ec;
    if (!fs::is_directory(base, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(base, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      // A failed step ends the walk of this root only; names already found are kept.
      if (ec) break;
      if (!it->is_regular_file() || it->path().extension() != extension || !InsideRoots(it->path())) continue;
      // With base "maps", the file "maps/Final Level/Map 1.json" is listed as "Final Level/Map 1".
      std::string rel = it->path().lexically_relative(base).replace_extension().generic_string();
      names.insert(rel);
    }
  }
  return {names.begin(), names.end()};
}

std::string Resources::Display(const fs::path& file) {
  for (const auto& root : RootList()) {
    std::error_code ec;
    // Measured from the root's parent so the root's own name stays visible: "/game/assets/a.json"
    // under "/game/assets" shows as "assets/a.json".
    auto rel = fs::relative(file, root.parent_path(), ec);
    if (!ec && !rel.empty() && rel.begin()->string() != "..") return rel.generic_string();
  }
  return file.generic_string();
}

}  // namespace engine
