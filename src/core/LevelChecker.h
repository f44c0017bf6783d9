#pragma once
// Loads every level and template and reports each problem with its file, object and field.
#include <string>
#include <vector>

class LevelChecker {
 public:
  /// Problems found; empty when all is well.
  static std::vector<std::string> CheckAll();
};
