// Inkblade: starts the platform services, opens the first scene and runs the frame loop.
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/GameLaunch.h"
#include "core/LevelChecker.h"
#include "engine/app/Application.h"
#include "engine/object/TypeRegistry.h"

#ifndef INKBLADE_ASSETS
#define INKBLADE_ASSETS "assets"
#endif

namespace {
std::filesystem::path BuiltInAssets(const char* argv0) {
  // Next to the program first (an installed game), then the source tree it was built from.
  std::filesystem::path beside = std::filesystem::path(argv0).parent_path() / "assets";
  std::error_code ec;
  if (std::filesystem::is_directory(beside, ec)) return beside;
  return INKBLADE_ASSETS;
}
}  // namespace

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
  GameLaunch::Prepare(*options);
  if (!engine::Application::Init(*options, BuiltInAssets(argv[0]), "inkblade")) {
    engine::Application::Shutdown();
    return 1;
  }
  if (options->checkLevels) {
    auto problems = options->map.empty() ? LevelChecker::CheckAll() : LevelChecker::CheckMap(options->map);
    for (const auto& p : problems) std::fprintf(stdout, "%s\n", p.c_str());
    std::fprintf(stdout, problems.empty() ? "levels: all good\n" : "levels: %zu problem(s)\n",
                 problems.size());
    engine::Application::Shutdown();
    return problems.empty() ? 0 : 1;
  }
  if (!GameLaunch::StartPlaying(*options)) {
    engine::Application::Shutdown();
    return 1;
  }
  int code = engine::Application::Run();
  engine::Application::Shutdown();
  return code;
}
