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

/// What a piece is to the rules every shipped level keeps (a finish, its three scrolls, camera limits);
/// `None` for a piece that could be one but is not in this level (a boss whose death ends nothing).
struct LevelLandmark {
  enum class Kind { Finish, Scroll, CameraLimits, None };
  Kind kind = Kind::Finish;
  int id = 0;                                   ///< a scroll's slot, 1..3
  float left = 0, right = 0, down = 0, up = 0;  ///< camera limits
  bool limitsSet = false;                       ///< the limits were set, not left at the code's defaults
};

/// A piece the level checker counts when it holds a shipped level to those rules.
class ILevelLandmark {
 public:
  virtual ~ILevelLandmark() = default;
  virtual LevelLandmark Landmark() const = 0;
};
