#pragma once
// The sensor an enemy looks for the player with: a fan of lines ahead of it (walls in between hide the
// target), a circle or a box, on the side the enemy faces.
#include <string>

#include "core/CheckedData.h"
#include "engine/base/Layers.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"

class CheckTargetHelper : public engine::Component, public ICheckedData {
 public:
  enum class CheckTargetType : int { LookAHead = 0, Circle = 1, Box = 2 };

  CheckTargetType checkTargetType = CheckTargetType::LookAHead;
  engine::LayerMask targetLayer;  ///< layers that count as a target (the player)
  engine::ObjectRef checkPoint;   ///< origin of the sensor; this object when unset
  float detectDistance = 5;       ///< reach of the fan, units
  float width = 5;                ///< height of the fan at its far end, units
  int numberLineCheck = 5;        ///< intervals of the fan: it casts numberLineCheck + 1 lines (at least 1)
  engine::LayerMask blockTheViewLayer;  ///< layers that hide a target (walls)
  float radius = 3;                     ///< circle sensor, units
  engine::Vec2 circleOffset{};          ///< its x sign follows the direction asked for
  engine::Vec2 size{5, 2};              ///< box sensor, units
  engine::Vec2 boxOffset{};             ///< its x sign follows the direction asked for
  int dir = 1;                          ///< last direction asked for: +1 right, -1 left
  engine::Vec3 limitUp;                 ///< top end of the fan (computed)

  /// The target seen toward `direction` (+1 right, -1 left), or nullptr. Of the fan's unblocked lines,
  /// the lowest one that sees a target decides.
  engine::SceneObject* CheckTarget(int direction);
  /// Whether any line of the fan reaching `customDistance` touches a target, walls or not.
  bool CheckTargetManual(int direction, float customDistance);
  /// Why this sensor's data cannot work, or empty.
  std::string DataProblem() const override;

  static void Declare(engine::TypeBuilder<CheckTargetHelper>& t);

 private:
  engine::SceneObject* Origin();
  /// The fan's far top end for `distance`; false (warning once) when the fan has no lines.
  bool AimFan(float distance);
  engine::Vec2 FanLineEnd(int line) const;
  bool FanMayHoldTarget() const;
  engine::SceneObject* LookAhead();
  engine::SceneObject* Overlap();
  bool warnedNoLines_ = false;
};
