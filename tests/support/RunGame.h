/*
 * Starts the game as a child process, waits for it to end and gathers its exit code, printed text
 * and end state into one GameRun. Output and state pass through files in the caller's folder,
 * which must exist beforehand; TempDir makes one. Runs sharing a folder overwrite each other's
 * files and, unless given another, share its save folder.
 */
#pragma once
// Runs the game program headless with arguments and reads the end state it writes.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

struct GameRun {
  // Stays -1 when the program can't be started, and is -1 too when a signal ended it.
  int exitCode = -1;
  nlohmann::json state;
  std::string output;  // what it printed (stdout and stderr)
};

// The process id keeps test programs running side by side apart; a second call with the same name
// empties the folder.
inline std::filesystem::path TempDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("inkblade-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

/// Runs `inkblade args...`, with its own save folder when `ownSaveDir`; adds --state-out when `withState`.
inline GameRun RunGame(std::vector<std::string> args, const std::filesystem::path& dir, bool withState = true,
                       bool ownSaveDir = true) {
  GameRun run;
  auto stateFile = dir / "state.json";
  auto outFile = dir / "output.txt";
  // Otherwise a run that writes no state would be read with the previous run's.
  std::filesystem::remove(stateFile);
  std::vector<std::string> all = {INKBLADE_EXE};
  all.insert(all.end(), args.begin(), args.end());
  if (withState) {
    all.push_back("--state-out");
    all.push_back(stateFile.string());
  }
  if (ownSaveDir && std::find(args.begin(), args.end(), "--save-dir") == args.end()) {
    all.push_back("--save-dir");
    all.push_back((dir / "save").string());
  }
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the open, so that stderr joins stdout in the file.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream out(outFile);
  run.output.assign(std::istreambuf_iterator<char>(out), {});
  std::ifstream in(stateFile);
  // Broken JSON gives a discarded value instead of throwing.
  if (in) run.state = nlohmann::json::parse(in, nullptr, false);
  return run;
}

}  // namespace testing_support
