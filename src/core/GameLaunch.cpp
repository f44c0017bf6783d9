#include "core/GameLaunch.h"

#include <filesystem>
#include <string>
#include <vector>

#include "ads/AdsSettings.h"
#include "core/GameManager.h"
#include "core/GlobalValue.h"
#include "core/LevelFormat.h"
#include "core/LevelMapType.h"
#include "core/PlaySettings.h"
#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Template.h"
#include "engine/tiled/TiledLevel.h"
#include "input/GameplayControl.h"

namespace {
// The objects the main menu would carry into a level (defaults, chosen character, settings).
void CreateKeptObjects() {
  if (const auto* kept = engine::Templates::Get("Game/KeptObjects")) {
    engine::SceneObject* o = engine::Instantiate(*kept);
    if (o) engine::DontDestroyOnLoad(*o);
  }
  GlobalValue::ApplyFirstRunDefaults();
}

bool LoadMapLevel(const std::string& file) {
  static engine::ObjectTemplate custom;  // the level is referred to for the rest of the run
  custom = engine::ObjectTemplate{};
  custom.path = custom.file = file;
  std::vector<std::string> errors;
  if (!engine::TiledLevel::Load(file, custom, errors)) {
    for (const auto& e : errors) engine::Log::Error(e);
    return false;
  }
  LevelManager::overrideLevel = &custom;
  return true;
}

}  // namespace

void GameLaunch::Prepare(engine::LaunchOptions& options) {
  if (options.checkLevels) options.headless = true;
  options.inputActions = GameplayControl::ActionNames();
#ifdef NDEBUG
  GameManager::developerShortcuts = options.developer;
#else
  GameManager::developerShortcuts = true;  // debug builds are for developers
#endif
  // A level file named on the command line is relative to the folder the game was started in.
  if (!options.map.empty()) options.map = std::filesystem::absolute(options.map).lexically_normal().string();
  RegisterLevelFormat();
}

bool GameLaunch::StartPlaying(const engine::LaunchOptions& options) {
  PlaySettings::Load();
  AdsSettings::Load();
  AdsSettings::TurnOffForRun(options.noAds);
  if (!options.map.empty() && !LoadMapLevel(options.map)) return false;
  CreateKeptObjects();
  // With no level asked for, the game opens on the splash, which goes on to the main menu.
  if (!options.level && options.map.empty()) return engine::SceneManager::LoadNow("Splash");
  return ChooseLevel(options) && engine::SceneManager::LoadNow("Playing");
}

bool GameLaunch::ChooseLevel(const engine::LaunchOptions& options) {
  const int wanted = options.level.value_or(1);
  GlobalValue::levelPlaying = wanted;
  if (!options.map.empty() || LevelManager::Exists(wanted)) return true;
  const int count = LevelManager::Count();
  engine::Log::Error("there is no level " + std::to_string(wanted) + " that can be played (" +
                     (count > 0 ? "levels 1 to " + std::to_string(count) + " exist" : "no level exists") +
                     ")");
  if (options.headless || count == 0) return false;
  GlobalValue::levelPlaying = 1;
  LevelManager::notice = "LEVEL " + std::to_string(wanted) + " CANNOT BE PLAYED";
  return true;
}
