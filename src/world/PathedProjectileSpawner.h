#pragma once
// Fires a projectile from itself to its destination every `fireRate` seconds while the level plays.
#include "core/CheckedData.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"

class PathedProjectileSpawner : public engine::Component, public ICheckedData {
 public:
  engine::ObjectRef Destination;
  const engine::ObjectTemplate* Projectile = nullptr;  ///< carries a PathedProjectile
  const engine::ObjectTemplate* SpawnEffect = nullptr;
  const engine::AudioClip* spawnSound = nullptr;
  float spawnSoundVolume = 0.5f;
  float speed = 4;
  float fireRate = 2;
  float nextFireRate = 0;  ///< game time of the last shot

  std::string DataProblem() const override;
  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<PathedProjectileSpawner>& t);
};
