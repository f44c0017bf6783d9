/*
 * Checks the game's templates and levels and returns what is wrong as readable lines. CheckAll
 * builds each template once, validates the level file names and numbers, then runs the map checks
 * and the level rules on every level that loads; CheckMap runs only the map checks on one file.
 * Most checks work on a temporary copy built at the origin of the live world, because they need
 * real colliders and resolved references, and each copy is destroyed and flushed before the next
 * is built. Errors logged meanwhile are added at the end.
 */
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

// A node's own tag wins, even over a nested template; without one, the node takes the tag of the
// nested template's root.
std::string TagOf(const TemplateNode& node) {
  if (node.hasTag || !node.nested) return node.tag;
  return node.nested->root.tag;
}

// Works on the template, not on a built copy, and sums positions down the tree: a parent at (10,
// 0) with a tagged child at (2, 1) yields (12, 1).
void FindStartPoints(const TemplateNode& node, std::vector<Vec3>& out, Vec3 offset) {
  Vec3 at = offset + node.position;
  if (TagOf(node) == "StartPoint") out.push_back(at);
  for (const auto& child : node.children) FindStartPoints(child, out, at);
}

// Problems of data that loads but cannot work, by file and object.
void CheckBuilt(const std::string& file, const SceneObject& copy, std::vector<std::string>& problems) {
  // The interface is not a Component itself, so the cast reaches the object for the message. Its
  // result is used unchecked: whatever implements ICheckedData must also be a Component.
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
    // Finishes the destruction now, so that the next copy, built at the same origin, does not
    // share the world with this one.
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
    // The loop visits colliders, not objects, so a checkpoint with two colliders turns up twice;
    // only its first collider counts, which gives one report at most.
    if (!checkpoint.CompareTag("Checkpoint") || checkpoint.GetComponent<Collider2D>() != c) continue;
    const Vec2 from = checkpoint.position().xy();
    auto ground = Physics::Raycast(from, {0, -1}, 100, GroundLayers());
    // With no ground within 100 units below, the checkpoint's own position is tested instead.
    const Vec2 point = ground ? ground->point : from;
    // Tests slightly above the surface: for ground hit at y = 3 the point is at 3.05, so a dead
    // zone that merely reaches up to y = 3 does not count.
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
    // Without a collider the zone has no area to measure.
    if (!box) continue;
    const Rect area = box->bounds();
    float deepest = 0;
    // Samples three columns, set in a little from the sides so that the rays stay within the zone:
    // a zone from x = 10 to 14 is probed at 10.05, 12 and 13.95.
    for (float x : {area.min.x + 0.05f, area.Center().x, area.max.x - 0.05f}) {
      auto ground = Physics::Raycast({x, area.max.y}, {0, -1}, 100, GroundLayers());
      // A ray that hits nothing counts as a drop of 100, so a bottomless gap is reported for any
      // view size below that. Hits at 4, 9 and 5 units give 9, which a size of 7 fails.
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
    // The raycasts and overlap tests here need the copy's colliders in the world, so all four
    // checks must come before Destroy.
    CheckCheckpoints(*copy, file, problems);
    CheckZoomZones(*copy, file, problems);
    CheckBuilt(file, *copy, problems);
    CheckPlacements(file, *copy, problems);
    Destroy(*copy);
    World::Get().FlushDestroyed();
  }
  // The start points come from the template, so they are counted even when no copy could be built.
  std::vector<Vec3> starts;
  FindStartPoints(level.root, starts, {});
  if (starts.empty())
    problems.push_back(file +
                       ": no object tagged \"StartPoint\"; the player would appear where the game "
                       "scene puts it");
  if (starts.size() > 1)
    problems.push_back(file + ": " + std::to_string(starts.size()) + " start points; a level has one");
}

// One pass over the landmarks collects finishes, scrolls and camera limits, which are then judged
// in turn. `start` was summed from the template, so it matches the copy's world positions only
// because the copy stands at the origin.
void CheckRulesOf(SceneObject& level, Vec3 start, const std::string& file,
                  std::vector<std::string>& problems) {
  std::vector<float> finishes;
  std::map<int, int> scrolls;  // slot -> how many
  std::vector<LevelLandmark> cameras;
  for (auto* part : level.GetComponentsInChildren<ILevelLandmark>(true)) {
    const LevelLandmark mark = part->Landmark();
    const float x = dynamic_cast<Component*>(part)->gameObject().position().x;
    switch (mark.kind) {
      case LevelLandmark::Kind::Finish:
        finishes.push_back(x);
        break;
      case LevelLandmark::Kind::Scroll:
        ++scrolls[mark.id];
        break;
      case LevelLandmark::Kind::CameraLimits:
        cameras.push_back(mark);
        break;
      case LevelLandmark::Kind::None:
        break;
    }
  }
  if (finishes.empty()) problems.push_back(file + ": no finish flag (nor a boss that ends it); the level cannot be finished");
  // Indexing the map creates missing slots with a count of 0, so an absent scroll is reported as
  // well. IDs 1, 1, 3 and 4 give two reports here, for 1 and 2, and one for 4 in the next loop.
  for (int id = 1; id <= 3; ++id)
    if (scrolls[id] != 1)
      problems.push_back(file + ": " + std::to_string(scrolls[id]) + " scrolls with ID " +
                         std::to_string(id) + "; a level hides its scrolls 1, 2 and 3 once each");
  for (const auto& [id, count] : scrolls)
    if (id < 1 || id > 3)
      problems.push_back(file + ": a scroll with ID " + std::to_string(id) + "; scrolls are numbered 1 to 3");

  if (cameras.empty()) {
    problems.push_back(file + ": no camera limits (a Level/CameraBounds object)");
  } else if (cameras.size() > 1) {
    problems.push_back(file + ": " + std::to_string(cameras.size()) +
                       " camera limit objects; a level has one");
  } else if (!cameras[0].limitsSet) {
    problems.push_back(file + ": the camera limits are left at the code's defaults");
  } else {
    const LevelLandmark& c = cameras[0];
    // Limits must enclose an area before the start point can be compared with them. A start point
    // exactly on an edge counts as inside.
    if (c.right <= c.left || c.up <= c.down)
      problems.push_back(file + ": camera limits left " + Units(c.left) + ", right " + Units(c.right) +
                         ", down " + Units(c.down) + ", up " + Units(c.up) + " enclose nothing");
    else if (start.x < c.left || start.x > c.right || start.y < c.down || start.y > c.up)
      problems.push_back(file + ": the start point at " + At(start.xy()) + " lies outside the camera limits");
  }

  // The stretches below need an end point; the missing finish has been reported already.
  if (finishes.empty()) return;
  // With several finishes, the one with the smallest x ends the last stretch.
  const float finish = *std::min_element(finishes.begin(), finishes.end());
  std::vector<float> stops = {start.x, finish};  // where a player sets off from, by x
  for (Collider2D* c : level.GetComponentsInChildren<Collider2D>(true)) {
    SceneObject& checkpoint = c->gameObject();
    const float x = checkpoint.position().x;
    if (checkpoint.CompareTag("Checkpoint") && checkpoint.GetComponent<Collider2D>() == c && x > start.x &&
        x < finish)
      stops.push_back(x);
  }
  // Checkpoints were gathered in the order of the object tree, but the gaps are taken between
  // neighbours by x.
  std::sort(stops.begin(), stops.end());
  const float longest = LevelChecker::kMaxStretchSeconds * LevelChecker::kRunSpeed;
  // There are at least two stops, the start and the finish, so at least one gap is measured. Only
  // x counts, not height. If `longest` were 60, stops at 0, 40 and 110 would give gaps of 40 and
  // 70, and one report.
  for (size_t i = 1; i < stops.size(); ++i)
    if (stops[i] - stops[i - 1] > longest)
      problems.push_back(file + ": " + Units(stops[i] - stops[i - 1]) + " units (" +
                         Units((stops[i] - stops[i - 1]) / LevelChecker::kRunSpeed) +
                         " s of running) from x " + Units(stops[i - 1]) +
                         " to the next checkpoint or the finish at x " + Units(stops[i]) +
                         "; place checkpoints no more than " + Units(longest) + " units apart");
}

// Log lines written while loading are the problems.
std::vector<std::string> ErrorsSince(size_t from) {
  // `from` is the number of lines kept before the work began, so errors logged earlier are left
  // out.
  std::vector<std::string> out;
  const auto& kept = Log::Kept();
  for (size_t i = from; i < kept.size(); ++i)
    if (kept[i].level == LogLevel::Error) out.push_back(kept[i].text);
  return out;
}
}  // namespace

std::vector<std::string> LevelChecker::CheckAll() {
  std::vector<std::string> problems;
  // Taken before the first template is requested, so that errors from loading templates and levels
  // both fall into the range read at the end.
  size_t logStart = Log::Kept().size();
  // Building one copy of each template resolves its references, where dangling ones show.
  for (const auto& path : Templates::ListAll())
    if (const ObjectTemplate* t = Templates::Get(path)) BuildOnce(*t, problems);

  // Keyed by number so that levels are visited in numeric order, whatever order the files are
  // listed in; by name, 10 would come before 2.
  std::map<int, std::string> levels;
  for (const auto& name : Resources::List(kLevelFolder, ".tmj")) {
    if (name.rfind(kLevelPrefix, 0) != 0) {
      problems.push_back(kLevelFolder + "/" + name + ".tmj: level files are named \"" + kLevelPrefix + "N\"");
      continue;
    }
    std::string digits = name.substr(kLevelPrefix.size());
    // The digit test comes before the conversion because from_chars would stop at the first other
    // character and read "3b" as 3. The empty name is tested apart, since all_of is true for an
    // empty range.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), ::isdigit)) {
      problems.push_back(kLevelFolder + "/" + name + ".tmj: level files are named \"" + kLevelPrefix + "N\"");
      continue;
    }
    int number = 0;
    auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // A number too large for int comes back as an error code rather than a wrapped value, so it is
    // reported like one out of range.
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
    // Levels 1, 2 and 4 report a jump from 2 to 4. `expected` then becomes 5, so one gap is
    // reported once and not again for the levels after it.
    if (number != expected)
      problems.push_back(kLevelFolder + ": level numbers jump from " + std::to_string(expected - 1) + " to " +
                         std::to_string(number));
    expected = number + 1;
    const ObjectTemplate* level = Templates::Get(LevelManager::LevelPath(number));
    if (!level) continue;  // the log says why
    CheckLevel(*level, kLevelFolder + "/" + name + ".tmj", problems);
    for (auto& p : CheckLevelRules(*level, kLevelFolder + "/" + name + ".tmj"))
      problems.push_back(std::move(p));
  }
  for (auto& e : ErrorsSince(logStart)) problems.push_back(std::move(e));
  return problems;
}

std::vector<std::string> LevelChecker::CheckLevelRules(const ObjectTemplate& level, const std::string& file) {
  std::vector<std::string> problems;
  std::vector<Vec3> starts;
  FindStartPoints(level.root, starts, {});
  // The rules measure from a single start point, so with none or several nothing is judged here.
  if (starts.size() != 1) return problems;  // reported with the map's other problems
  if (SceneObject* copy = Instantiate(level, Vec3{0, 0, 0})) {
    CheckRulesOf(*copy, starts[0], file, problems);
    Destroy(*copy);
    World::Get().FlushDestroyed();
  }
  return problems;
}

std::vector<std::string> LevelChecker::CheckMap(const std::filesystem::path& file) {
  std::vector<std::string> problems;
  size_t logStart = Log::Kept().size();
  static ObjectTemplate map;  // templates are referred to for the rest of the run
  // The same static object serves every call, so what the previous map left in it is cleared
  // first. A later call therefore replaces the contents of the earlier map.
  map = ObjectTemplate{};
  map.path = map.file = file.string();
  // Load adds its own findings to the same list; a map that fails to load is not built, but the
  // errors it logged are still gathered below.
  if (TiledLevel::Load(file, map, problems)) CheckLevel(map, file.string(), problems);
  for (auto& e : ErrorsSince(logStart)) problems.push_back(std::move(e));
  return problems;
}
