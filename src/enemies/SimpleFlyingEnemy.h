#pragma once
// A flier that crosses a stretch of air to and fro while bobbing up and down, stings a player who stays
// in touch with it (never one hiding), and falls, blows up or vanishes when its health runs out.
#include "core/GameState.h"
#include "enemies/EnemyTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "player/DamageInterfaces.h"

class HealthBarEnemyNew;

class SimpleFlyingEnemy : public engine::Component, public ICanTakeDamage, public IListener {
 public:
  using Clip = const engine::AudioClip*;

  DIEBEHAVIOR dieBehavior = DIEBEHAVIOR::NORMAL;
  float minX = 3, maxX = 3, minY = 3, maxY = 3;  ///< the reach left, right, down and up of the start, units
  float speedX = 5;  ///< units/s
  float speedY = 3;  ///< share of the way to the bob's target covered per second
  bool isMovingRight = false, isMovingTop = false;
  int health = 100;
  engine::Vec2 healthBarOffset{0, 1.5f};
  const engine::ObjectTemplate* DestroyEffect = nullptr;
  Clip soundHit = nullptr, soundDead = nullptr;
  int makeDamage = 30;
  float rateDamage = 0.2f;  ///< least seconds between two stings
  bool isStop = false;      ///< hangs still (the player stopped time)

  int currentHealth = 0;
  bool isDead() const { return isDead_; }

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerStay2D(engine::Collider2D& other) override;
  void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                  engine::Vec3 hitPoint) override;
  void IOnStopMovingOn() override;
  void IOnStopMovingOff() override;
  void DestroyObject();

  static void Declare(engine::TypeBuilder<SimpleFlyingEnemy>& t);

 private:
  void Die();
  void FlyAcross(float dt);
  void Bob(float dt);

  engine::Vec3 start_;
  engine::Vec3 velocity_;  // of a fall-out
  engine::Ref<HealthBarEnemyNew> healthBar_;
  double lastSting_ = -1e9;
  bool isDead_ = false;
};
