// Inkblade: starts the platform services, opens the first scene and runs the frame loop.
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/GlobalValue.h"
#include "core/LevelChecker.h"
#include "core/LevelFormat.h"
#include "core/LevelMapType.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/tiled/TiledLevel.h"

#ifndef INKBLADE_ASSETS
#define INKBLADE_ASSETS "assets"
#endif

namespace {
std::filesystem::path BuiltInAssets(const char* argv0) {
  // Next to the program first (an installed game), then the source tree it was built from.
  std::filesystem::path beside = std::filesystem::path(argv0).parent_path() / "assets";
  // With an error code, is_directory reports a missing or unreadable folder as false instead of
  // throwing, and the compiled-in path is used.
  std::error_code ec;
  if (std::filesystem::is_directory(beside, ec)) return beside;
  return INKBLADE_ASSETS;
}

// The objects the main menu would carry into a level (defaults, chosen character, settings).
void CreateKeptObjects() {
  // A missing template or a failed instantiation is passed over; the first-run defaults below are
  // applied in every case.
  if (const auto* kept = engine::Templates::Get("Game/KeptObjects")) {
    engine::SceneObject* o = engine::Instantiate(*kept);
    if (o) engine::DontDestroyOnLoad(*o);
  }
  GlobalValue::ApplyFirstRunDefaults();
}
}  // namespace

// Exit codes: 2 for arguments that do not parse, 1 for a failed start, map, scene or level check,
// 0 for help, the type list and a check without problems; a played run returns what Run gives.
int main(int argc, char** argv) {
  std::string error;
  auto options = engine::Application::ParseArgs(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "inkblade: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(engine::Application::Usage("inkblade").c_str(), stdout);
    return 0;
  }
  if (options->listTypes) {
    for (const auto* type : engine::TypeRegistry::All()) std::printf("%s\n", type->name.c_str());
    return 0;
  }
  // Has to be set before Init, which receives these options.
  if (options->checkLevels) options->headless = true;
  RegisterLevelFormat();
  if (!engine::Application::Init(*options, BuiltInAssets(argv[0]), "inkblade")) {
    engine::Application::Shutdown();
    return 1;
  }
  if (options->checkLevels) {
    auto problems = LevelChecker::CheckAll();
    for (const auto& p : problems) std::fprintf(stdout, "%s\n", p.c_str());
    // The count is passed in both cases; the text without a placeholder ignores it.
    std::fprintf(stdout, problems.empty() ? "levels: all good\n" : "levels: %zu problem(s)\n",
                 problems.size());
    engine::Application::Shutdown();
    return problems.empty() ? 0 : 1;
  }
  if (!options->map.empty()) {
    std::vector<std::string> errors;
    // Static because overrideLevel keeps its address, and the scene loaded below runs after this
    // block has ended.
    static engine::ObjectTemplate custom;
    custom.path = options->map;
    custom.file = options->map;
    if (!engine::TiledLevel::Load(options->map, custom, errors)) {
      for (const auto& e : errors) engine::Log::Error(e);
      engine::Application::Shutdown();
      return 1;
    }
    LevelManager::overrideLevel = &custom;
  }
  // The level number and the kept objects must be in place before LoadNow opens the scene; without
  // a level option it is level 1.
  GlobalValue::levelPlaying = options->level.value_or(1);
  CreateKeptObjects();
  if (!engine::SceneManager::LoadNow("Playing")) {
    engine::Application::Shutdown();
    return 1;
  }
  int code = engine::Application::Run();
  engine::Application::Shutdown();
  return code;
}
