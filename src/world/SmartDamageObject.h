#pragma once
// A hazard that can be broken: it takes hits until its health runs out, then breaks with an effect.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "player/DamageInterfaces.h"

class SmartDamageObject : public engine::Component, public ICanTakeDamage {
 public:
  bool canBeHit = true;
  const engine::ObjectTemplate* HurtEffect = nullptr;
  const engine::ObjectTemplate* DestroyEffect = nullptr;
  float health = 50;
  float currentHealth = 0;
  const engine::AudioClip* hurtSound = nullptr;
  const engine::AudioClip* deadSound = nullptr;
  bool isDead = false;

  void Start() override { currentHealth = health; }
  void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                  engine::Vec3 hitPoint) override;
  static void Declare(engine::TypeBuilder<SmartDamageObject>& t);
};
