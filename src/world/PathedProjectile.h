#pragma once
// A shot that flies straight to its destination and bursts there; the player can shoot it down for
// points when it is breakable.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "player/DamageInterfaces.h"

class PathedProjectile : public engine::Component, public ICanTakeDamage {
 public:
  engine::Vec3 _destination;
  float _speed = 0;
  bool canBeKill = false;
  const engine::ObjectTemplate* DestroyEffect = nullptr;
  int pointToGivePlayer = 0;
  const engine::AudioClip* soundDestroy = nullptr;
  float soundDestroyVolume = 0.5f;

  void Initialize(engine::Vec3 destination, float speed) {
    _destination = destination;
    _speed = speed;
  }
  void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                  engine::Vec3 hitPoint) override;
  void Update() override;
  static void Declare(engine::TypeBuilder<PathedProjectile>& t);

 private:
  void Burst();
};
