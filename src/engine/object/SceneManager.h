#pragma once
// Scenes by name or build index (the build list is assets/scenes/build.json), loaded at once or in the
// background. A load takes effect at the start of the next frame.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Progress of a background load.
struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
};

class SceneManager {
 public:
  /// Reads the build list; false (with an error) when it is missing or malformed.
  static bool LoadBuildList();
  static void SetBuildList(std::vector<std::string> names);
  static const std::vector<std::string>& BuildList();

  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  static const std::string& ActiveSceneName();
  static int ActiveSceneIndex();
  static int BuildIndexOf(std::string_view name);

  /// Frame step 1: the requested change happens here. Returns true when a scene was loaded.
  static bool ApplyPendingLoad();
  /// Loads a scene file now (start-up, tests). False when the scene cannot be read.
  static bool LoadNow(std::string_view name);
};

}  // namespace engine
