#pragma once
// How things hurt each other. An attacker finds one of these interfaces as a component of what it hit
// (`object.GetComponent<ICanTakeDamage>()`) and calls it. `instigator` is the attacker's scene object
// (its position decides knockback directions) and may be null.
#include "engine/base/Math.h"

namespace engine {
class SceneObject;
}

/// The kind of hit a projectile deals: a plain one, one that makes its kill explode, or one that shocks.
enum class BulletFeature : int { Normal = 0, Explosion = 1, Shocking = 2 };

class ICanTakeDamage {
 public:
  virtual ~ICanTakeDamage() = default;
  /// `damage` in health points; `force` is a push the receiver may use; `hitPoint` is the world point of
  /// the hit, (0, 0, 0) when the attacker has none.
  virtual void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                          engine::Vec3 hitPoint) = 0;
};

class ICanBurn {
 public:
  virtual ~ICanBurn() = default;
  virtual void Burning(float damage, engine::SceneObject* instigator) = 0;
};

class ICanFreeze {
 public:
  virtual ~ICanFreeze() = default;
  virtual void Freeze(engine::SceneObject* instigator) = 0;
};

class ICanShock {
 public:
  virtual ~ICanShock() = default;
  virtual void Shoking(float damage, engine::SceneObject* instigator) = 0;
};

/// Told every frame that a walker stands on it (springs, bridges, crumbling platforms, pressure switches).
class IStandOnEvent {
 public:
  virtual ~IStandOnEvent() = default;
  /// `instigator` is the walker's scene object.
  virtual void StandOnEvent(engine::SceneObject* instigator) = 0;
};
