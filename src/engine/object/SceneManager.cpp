/*
 * Holds one requested scene change and turns a scene file into the running scene. LoadScene and
 * LoadSceneAsync only record a name in the shared State; ApplyPendingLoad later takes it out and
 * hands it to LoadNow, which reads the JSON, compiles its objects and swaps the active scene.
 * Requests by index are looked up in the build list, so LoadBuildList or SetBuildList must have
 * filled it first.
 */
#include "engine/object/SceneManager.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/object/Object.h"
#include "engine/object/Template.h"
#include "engine/object/World.h"

namespace engine {
namespace {
// Shared by the static methods. A later request overwrites pending, so the last one made before
// ApplyPendingLoad is the one that runs.
struct State {
  std::vector<std::string> buildList;
  std::optional<std::string> pending;
  std::shared_ptr<AsyncOperation> pendingOperation;
};
State& S() {
  static State s;
  return s;
}

// The file's data; a fault is logged with the parser's line and column.
std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file) {
  std::string error;
  auto data = ReadJsonFile(file, error, Resources::Display(file));
  if (!data) Log::Error(error);
  return data;
}
}  // namespace

bool SceneManager::LoadBuildList() {
  auto file = Resources::Find("scenes", "build", ".json");
  if (!file) {
    Log::Error("no scenes/build.json in the data folders");
    return false;
  }
  auto data = ReadJson(*file);
  if (!data || !data->contains("scenes") || !(*data)["scenes"].is_array()) {
    Log::Error(Resources::Display(*file) + ": scenes: expected a list of scene names");
    return false;
  }
  // Collected apart from the stored list, so a bad entry halfway through leaves the previous list
  // in force.
  std::vector<std::string> names;
  for (const auto& n : (*data)["scenes"]) {
    if (!n.is_string()) {
      Log::Error(Resources::Display(*file) + ": scenes: expected a list of scene names");
      return false;
    }
    names.push_back(n.get<std::string>());
  }
  S().buildList = std::move(names);
  return true;
}

void SceneManager::SetBuildList(std::vector<std::string> names) {
  S().buildList = std::move(names);
}
const std::vector<std::string>& SceneManager::BuildList() {
  return S().buildList;
}

// Compares whole names exactly; with duplicates the lowest index wins, and -1 means the name is
// not listed.
int SceneManager::BuildIndexOf(std::string_view name) {
  const auto& list = S().buildList;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return int(i);
  return -1;
}

void SceneManager::LoadScene(std::string_view name) {
  S().pending = std::string(name);
  S().pendingOperation = nullptr;
}

void SceneManager::LoadScene(int buildIndex) {
  const auto& list = S().buildList;
  if (buildIndex < 0 || buildIndex >= int(list.size())) {
    Log::Error("no scene with build index " + std::to_string(buildIndex));
    return;
  }
  LoadScene(list[buildIndex]);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  LoadScene(name);
  // LoadScene clears the stored operation, so the new one has to be made after that call.
  S().pendingOperation = std::make_shared<AsyncOperation>();
  return S().pendingOperation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  const auto& list = S().buildList;
  if (buildIndex < 0 || buildIndex >= int(list.size())) {
    Log::Error("no scene with build index " + std::to_string(buildIndex));
    auto failed = std::make_shared<AsyncOperation>();
    return failed;
  }
  return LoadSceneAsync(list[buildIndex]);
}

const std::string& SceneManager::ActiveSceneName() {
  return World::Get().active().name();
}
int SceneManager::ActiveSceneIndex() {
  return World::Get().active().buildIndex();
}

bool SceneManager::ApplyPendingLoad() {
  if (!S().pending) return false;
  // Request and operation are taken out before loading, so a request made while LoadNow runs is
  // kept for the next call instead of being wiped.
  std::string name = *S().pending;
  auto operation = S().pendingOperation;
  S().pending.reset();
  S().pendingOperation = nullptr;
  bool ok = LoadNow(name);
  // The caller's handle is finished even when the load failed: isDone says the attempt is over,
  // not that the scene changed.
  if (operation) {
    operation->progress = 1;
    operation->isDone = true;
  }
  return ok;
}

bool SceneManager::LoadNow(std::string_view name) {
  auto file = Resources::Find("scenes", name, ".json");
  if (!file) {
    Log::Error("no scene '" + std::string(name) + "' (scenes/" + std::string(name) +
               ".json) in the data folders");
    return false;
  }
  std::string shown = Resources::Display(*file);
  auto data = ReadJson(*file);
  if (!data || !data->is_object() || !data->contains("objects") || !(*data)["objects"].is_array()) {
    Log::Error(shown + ": expected { \"objects\": [ ... ] }");
    return false;
  }
  // Every object is compiled before the old scene goes, so a bad file leaves the game where it was.
  std::vector<std::unique_ptr<ObjectTemplate>> objects;
  std::vector<std::string> errors;
  // FromJson returns a template even for a faulty node, so the error list decides; going through
  // all nodes first reports their faults in one go.
  for (const auto& node : (*data)["objects"]) objects.push_back(Templates::FromJson(node, shown, errors));
  if (!errors.empty()) {
    for (const auto& e : errors) Log::Error(e);
    Log::Error(shown + ": scene refused");
    return false;
  }
  // A scene that is not in the build list still loads, with build index -1.
  World::Get().ReplaceActiveScene(std::make_unique<Scene>(std::string(name), BuildIndexOf(name)));
  for (const auto& t : objects) Instantiate(*t);
  return true;
}

}  // namespace engine
