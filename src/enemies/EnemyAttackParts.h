#pragma once
// What a configurable enemy asks of the attack components on its object (melee, shot, throw, calling
// minions, self-destruction, the ballistic cannon). The enemy finds each through its object at its first
// frame and skips every call when the component is absent.
#include "engine/base/Math.h"

namespace engine {
class SceneObject;
}

/// The close-range hit.
class IEnemyMeleeAttack {
 public:
  virtual ~IEnemyMeleeAttack() = default;
  virtual bool AllowAction() = 0;
  /// Whether the player stands within reach on the facing side.
  virtual bool CheckPlayer(bool isFacingRight) = 0;
  virtual void Action() = 0;
  virtual bool isAttacking() const = 0;
  /// The hit test runs from Check4Hit to EndCheck4Hit (animation events).
  virtual void Check4Hit() = 0;
  virtual void EndCheck4Hit() = 0;
  /// The weapon shown only on enemies that fight in melee; null when there is none.
  virtual engine::SceneObject* MeleeObj() const = 0;
};

/// The shot.
class IEnemyRangeAttack {
 public:
  virtual ~IEnemyRangeAttack() = default;
  virtual bool AllowAction() = 0;
  virtual void Shoot(bool isFacingRight) = 0;
};

/// The thrown bomb.
class IEnemyThrowAttack {
 public:
  virtual ~IEnemyThrowAttack() = default;
  /// Seconds between throws.
  virtual float throwRate() const = 0;
  /// Game time of the last throw, seconds.
  virtual float lastShoot() const = 0;
  /// True when the component throws whenever it can, seen or not.
  virtual bool throwsAuto() const = 0;
  virtual bool CheckPlayer() = 0;
  virtual void Action() = 0;
  virtual bool isAttacking() const = 0;
  virtual void Throw(bool isFacingRight) = 0;
};

/// Calling minions.
class IEnemyCallMinion {
 public:
  virtual ~IEnemyCallMinion() = default;
  virtual bool CanCallMinion() = 0;
  virtual void CallMinion(bool isFacingRight) = 0;
};

/// Self-destruction.
class IEnemyBomberAttack {
 public:
  virtual ~IEnemyBomberAttack() = default;
  virtual void Attack() = 0;
};

/// The ballistic cannon that finds its own angle or force.
class ISmartProjectileAttack {
 public:
  virtual ~ISmartProjectileAttack() = default;
  /// Starts aiming at `target` (or the cannon's own fixed target); false while it aims or reloads.
  virtual bool Shoot(engine::SceneObject* target) = 0;
};
