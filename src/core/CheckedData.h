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

/// A component whose data is sound but whose place in a level may not be (a swimmer outside the water).
/// The level checker asks every one in a level it builds, with the level's colliders in place.
class IPlacedData {
 public:
  virtual ~IPlacedData() = default;
  /// What is wrong with where this object stands; empty when all is well.
  virtual std::string PlacementProblem() const = 0;
};
