#include "core/LevelChecker.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "core/LevelMapType.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/object/Object.h"
#include "engine/object/Template.h"

using namespace engine;

namespace {
const std::string kLevelFolder = "LevelMap/Final Level";
const std::string kLevelPrefix = "Level Map ";
constexpr int kMaxLevel = 100000;  // as --level accepts

std::string TagOf(const TemplateNode& node) {
  if (node.hasTag || !node.nested) return node.tag;
  return node.nested->root.tag;
}

void FindStartPoints(const TemplateNode& node, std::vector<Vec3>& out, Vec3 offset) {
  Vec3 at = offset + node.position;
  if (TagOf(node) == "StartPoint") out.push_back(at);
  for (const auto& child : node.children) FindStartPoints(child, out, at);
}

void BuildOnce(const ObjectTemplate& t) {
  if (SceneObject* copy = Instantiate(t, Vec3{0, 0, 0})) {
    Destroy(*copy);
    World::Get().FlushDestroyed();
  }
}

// Log lines written while loading are the problems.
std::vector<std::string> ErrorsSince(size_t from) {
  std::vector<std::string> out;
  const auto& kept = Log::Kept();
  for (size_t i = from; i < kept.size(); ++i)
    if (kept[i].level == LogLevel::Error) out.push_back(kept[i].text);
  return out;
}
}  // namespace

std::vector<std::string> LevelChecker::CheckAll() {
  std::vector<std::string> problems;
  size_t logStart = Log::Kept().size();
  // Building one copy of each template resolves its references, where dangling ones show.
  for (const auto& path : Templates::ListAll())
    if (const ObjectTemplate* t = Templates::Get(path)) BuildOnce(*t);

  std::map<int, std::string> levels;
  for (const auto& name : Resources::List(kLevelFolder, ".tmj")) {
    if (name.rfind(kLevelPrefix, 0) != 0) {
      problems.push_back(kLevelFolder + "/" + name + ".tmj: level files are named \"" + kLevelPrefix + "N\"");
      continue;
    }
    std::string digits = name.substr(kLevelPrefix.size());
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), ::isdigit)) {
      problems.push_back(kLevelFolder + "/" + name + ".tmj: level files are named \"" + kLevelPrefix + "N\"");
      continue;
    }
    int number = 0;
    auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (problem != std::errc() || number < 1 || number > kMaxLevel) {
      problems.push_back(kLevelFolder + "/" + name + ".tmj: level numbers run from 1 to " +
                         std::to_string(kMaxLevel));
      continue;
    }
    levels[number] = name;
  }
  if (levels.empty()) problems.push_back(kLevelFolder + ": no levels");
  int expected = 1;
  for (const auto& [number, name] : levels) {
    if (number != expected)
      problems.push_back(kLevelFolder + ": level numbers jump from " + std::to_string(expected - 1) + " to " +
                         std::to_string(number));
    expected = number + 1;
    std::string file = kLevelFolder + "/" + name + ".tmj";
    const ObjectTemplate* level = Templates::Get(LevelManager::LevelPath(number));
    if (!level) continue;  // its errors are in the log
    BuildOnce(*level);
    std::vector<Vec3> starts;
    FindStartPoints(level->root, starts, {});
    if (starts.empty()) problems.push_back(file + ": no object tagged \"StartPoint\"");
    if (starts.size() > 1)
      problems.push_back(file + ": " + std::to_string(starts.size()) + " start points; a level has one");
  }
  for (auto& e : ErrorsSince(logStart)) problems.push_back(std::move(e));
  return problems;
}
