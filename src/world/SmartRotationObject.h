#pragma once
// An object that swings about its pivot between -`angle` and +`angle` for good once started: from the
// first frame, or from the first hit, which pushes it away from the one who struck. A rope to it is drawn
// by a DrawLineHelper beside it.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "player/DamageInterfaces.h"

class SmartRotationObject : public engine::Component, public ICanTakeDamage {
 public:
  enum class StartRotate { AutoRotate = 0, HitToRotate = 1 };
  enum class StartDirection { Left = 0, Right = 1 };

  const engine::AudioClip* soundHit = nullptr;  ///< played on every hit
  StartRotate startAction = StartRotate::AutoRotate;
  StartDirection startDirection = StartDirection::Left;  ///< the first swing of AutoRotate
  bool disableColliderWhenWork = false;
  float angle = 45;       ///< degrees either side of hanging straight
  float speed = 1;        ///< degrees a second
  float easeAmount = 0;   ///< slows the swing at its ends

  float from = 0, to = 0;  ///< the ends of the swing under way, 0 .. 2 x angle
  float percentBetweenWaypoints = 0;
  bool isWorking = false;

  /// Starts swinging from the middle: `Right` toward +angle first, `Left` toward -angle.
  void Work(StartDirection moveDirection);
  void Start() override;
  void Update() override;
  void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                  engine::Vec3 hitPoint) override;
  static void Declare(engine::TypeBuilder<SmartRotationObject>& t);
};
