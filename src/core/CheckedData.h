#pragma once
// A component whose fields can each be valid on their own yet not work together (a sensor shape that
// needs a field another shape ignores). The level checker asks every one it builds.
#include <string>

class ICheckedData {
 public:
  virtual ~ICheckedData() = default;
  /// What in this component's data cannot work, naming the field; empty when all is well.
  virtual std::string DataProblem() const = 0;
};
