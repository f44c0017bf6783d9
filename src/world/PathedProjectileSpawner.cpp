/*
 * Fires projectiles on a timer, aiming each at where the destination is at that moment. Start sets
 * the clock and logs a missing reference found by DataProblem; Update tests the game state, the
 * time and the references before it fires.
 */
#include "world/PathedProjectileSpawner.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"
#include "world/PathedProjectile.h"

using namespace engine;

void PathedProjectileSpawner::Declare(TypeBuilder<PathedProjectileSpawner>& t) {
  t.Field("Destination", &PathedProjectileSpawner::Destination);
  t.Field("Projectile", &PathedProjectileSpawner::Projectile);
  t.Field("SpawnEffect", &PathedProjectileSpawner::SpawnEffect);
  t.Field("spawnSound", &PathedProjectileSpawner::spawnSound);
  t.Field("spawnSoundVolume", &PathedProjectileSpawner::spawnSoundVolume);
  t.Field("speed", &PathedProjectileSpawner::speed).Min(0.01);
  t.Field("fireRate", &PathedProjectileSpawner::fireRate).Min(0.05);
}

void PathedProjectileSpawner::Start() {
  // Counting from now delays the first shot by one full period: started at 10 with fireRate 2, it
  // fires on the first playing frame at or after 12.
  nextFireRate = float(Time::time());
  if (std::string problem = DataProblem(); !problem.empty())
    Log::Error(gameObject().Path() + ": " + problem + "; it fires nothing");
}

std::string PathedProjectileSpawner::DataProblem() const {
  if (!Destination) return "PathedProjectileSpawner.Destination: the shots need a destination";
  if (!Projectile) return "PathedProjectileSpawner.Projectile: no projectile to fire";
  return {};
}

void PathedProjectileSpawner::Update() {
  if (!GameManager::Instance || GameManager::Instance->State != GameState::Playing) return;
  const float now = float(Time::time());
  SceneObject* destination = Destination.get();
  if (now < nextFireRate + fireRate || !destination || !Projectile) return;
  // The next period counts from the actual shot, not from when it was due, so a long frame is not
  // followed by a burst of catch-up shots.
  nextFireRate = now;
  const Vec3 at = gameObject().position();
  SceneObject* shot = Instantiate(*Projectile, at);
  // The position is handed over once, so a destination that moves later does not bend shots in
  // flight.
  if (auto* projectile = shot ? shot->GetComponent<PathedProjectile>() : nullptr)
    projectile->Initialize(destination->position(), speed);
  if (SpawnEffect) Instantiate(*SpawnEffect, at);
  SoundManager::PlaySfx(spawnSound, spawnSoundVolume);
}

INKBLADE_COMPONENT(PathedProjectileSpawner)
