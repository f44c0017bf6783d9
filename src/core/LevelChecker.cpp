#include "core/LevelChecker.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>

#include "camera/CameraZones.h"
#include "core/CheckedData.h"
#include "core/LevelMapType.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/object/Object.h"
#include "engine/object/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/tiled/TiledLevel.h"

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

// Problems of data that loads but cannot work, by file and object.
void CheckBuilt(const std::string& file, const SceneObject& copy, std::vector<std::string>& problems) {
  for (auto* checked : copy.GetComponentsInChildren<ICheckedData>(true))
    if (std::string problem = checked->DataProblem(); !problem.empty())
      problems.push_back(file + ": object '" + dynamic_cast<Component*>(checked)->gameObject().Path() +
                         "': " + problem);
}

// Problems of where objects stand in a level, with the level's colliders in place.
void CheckPlacements(const std::string& file, const SceneObject& level, std::vector<std::string>& problems) {
  for (auto* placed : level.GetComponentsInChildren<IPlacedData>(true))
    if (std::string problem = placed->PlacementProblem(); !problem.empty())
      problems.push_back(file + ": object '" + dynamic_cast<Component*>(placed)->gameObject().Path() +
                         "': " + problem);
}

void BuildOnce(const ObjectTemplate& t, std::vector<std::string>& problems) {
  if (SceneObject* copy = Instantiate(t, Vec3{0, 0, 0})) {
    CheckBuilt(t.file, *copy, problems);
    Destroy(*copy);
    World::Get().FlushDestroyed();
  }
}

std::string Units(float value) {
  char text[24];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string At(Vec2 p) {
  return "(" + Units(p.x) + ", " + Units(p.y) + ")";
}

// The layers a checkpoint's ground ray hits, as the game scene's GameManager sets them.
LayerMask GroundLayers() {
  return Layers::GetMask({"Ground", "Platform"});
}

bool InsideDeadZone(SceneObject& level, Vec2 point) {
  for (Collider2D* c : level.GetComponentsInChildren<Collider2D>(true))
    if (c->gameObject().CompareTag("DeadZone") && c->OverlapPoint(point)) return true;
  return false;
}

// A checkpoint continues the player on the ground below it; ground inside a dead zone kills at once.
void CheckCheckpoints(SceneObject& level, const std::string& file, std::vector<std::string>& problems) {
  for (Collider2D* c : level.GetComponentsInChildren<Collider2D>(true)) {
    SceneObject& checkpoint = c->gameObject();
    if (!checkpoint.CompareTag("Checkpoint") || checkpoint.GetComponent<Collider2D>() != c) continue;
    const Vec2 from = checkpoint.position().xy();
    auto ground = Physics::Raycast(from, {0, -1}, 100, GroundLayers());
    const Vec2 point = ground ? ground->point : from;
    if (InsideDeadZone(level, point + Vec2{0, 0.05f}))
      problems.push_back(file + ": checkpoint '" + checkpoint.name + "' at " + At(from) +
                         " continues the player at " + At(point) + ", inside a dead zone");
  }
}

// Zoomed in, the view shows `orthographicSize` units below its centre. A zone over a deeper drop hides
// the landing from a player falling through it.
void CheckZoomZones(SceneObject& level, const std::string& file, std::vector<std::string>& problems) {
  for (ZoomZone* zone : level.GetComponentsInChildren<ZoomZone>(true)) {
    auto* box = zone->gameObject().GetComponent<Collider2D>();
    if (!box) continue;
    const Rect area = box->bounds();
    float deepest = 0;
    for (float x : {area.min.x + 0.05f, area.Center().x, area.max.x - 0.05f}) {
      auto ground = Physics::Raycast({x, area.max.y}, {0, -1}, 100, GroundLayers());
      deepest = std::max(deepest, ground ? ground->distance : 100.f);
    }
    if (deepest > zone->orthographicSize)
      problems.push_back(file + ": zoom zone '" + zone->gameObject().name + "' at " + At(area.Center()) +
                         ": the ground lies up to " + Units(deepest) +
                         " units below its top, but zoomed in the view shows only " +
                         Units(zone->orthographicSize) +
                         " below its centre: a player dropping through it would not see the landing");
  }
}

// What a level needs beyond loading: one start point, checkpoints on safe ground, zoom zones that let
// a falling player see the landing, and references that resolve.
void CheckLevel(const ObjectTemplate& level, const std::string& file, std::vector<std::string>& problems) {
  // Building a copy resolves its references, which is where dangling ones show.
  if (SceneObject* copy = Instantiate(level, Vec3{0, 0, 0})) {
    CheckCheckpoints(*copy, file, problems);
    CheckZoomZones(*copy, file, problems);
    CheckBuilt(file, *copy, problems);
    CheckPlacements(file, *copy, problems);
    Destroy(*copy);
    World::Get().FlushDestroyed();
  }
  std::vector<Vec3> starts;
  FindStartPoints(level.root, starts, {});
  if (starts.empty())
    problems.push_back(file +
                       ": no object tagged \"StartPoint\"; the player would appear where the game "
                       "scene puts it");
  if (starts.size() > 1)
    problems.push_back(file + ": " + std::to_string(starts.size()) + " start points; a level has one");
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
    if (const ObjectTemplate* t = Templates::Get(path)) BuildOnce(*t, problems);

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
    const ObjectTemplate* level = Templates::Get(LevelManager::LevelPath(number));
    if (level) CheckLevel(*level, kLevelFolder + "/" + name + ".tmj", problems);  // else the log says why
  }
  for (auto& e : ErrorsSince(logStart)) problems.push_back(std::move(e));
  return problems;
}

std::vector<std::string> LevelChecker::CheckMap(const std::filesystem::path& file) {
  std::vector<std::string> problems;
  size_t logStart = Log::Kept().size();
  static ObjectTemplate map;  // templates are referred to for the rest of the run
  map = ObjectTemplate{};
  map.path = map.file = file.string();
  if (TiledLevel::Load(file, map, problems)) CheckLevel(map, file.string(), problems);
  for (auto& e : ErrorsSince(logStart)) problems.push_back(std::move(e));
  return problems;
}
