#pragma once
// A pair of balance platforms on a pulley: whoever stands on one sinks it and lifts the other until the
// lifted one reaches its limit marker; with no one on them they drift back to where they started. The
// ropes are lines from the pulley down to each platform.
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/LineRenderer.h"

class TruckleController : public engine::Component {
 public:
  engine::ObjectRef firstPlatform, secondPlatform;    ///< the left and the right platform
  engine::ObjectRef limitLeftPoint, limitRightPoint;  ///< the highest point of each platform
  float speedHasPlayer = 2;
  float speedNoPlayer = 1;
  /// Optional ropes, each drawn from its own object (the pulley wheel) down to its platform.
  engine::Ref<engine::LineRenderer> leftRope, rightRope;

  engine::Vec3 originalLeftPoint, originalRightPoint;
  bool isPlayerStand = false, isPlayerStandOnRight = false, isLimited = false, isObjectStandingOn = false;

  void PlayerStandOn(bool isRight, bool isObjectStand);
  void PlayerLeave();

  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<TruckleController>& t);

 private:
  void Tilt(engine::SceneObject& first, engine::SceneObject& second, float step);
  void DriftBack(engine::SceneObject& first, engine::SceneObject& second, float step);
  void UpdateRopes();
};
