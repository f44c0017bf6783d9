#pragma once
// One bullet of a falling volley: still until Action sends it on its way, then it flies straight and
// bursts on the first target it touches (hurting it) or when shot (hurting nothing). Bullets of the same
// volley pass through each other.
#include "engine/audio/AudioClip.h"
#include "engine/base/Layers.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "player/DamageInterfaces.h"

class FallingProjectileBulletBullet : public engine::Component, public ICanTakeDamage {
 public:
  engine::LayerMask targetLayer;
  float speed = 1;
  const engine::ObjectTemplate* ExplosionFX = nullptr;
  const engine::AudioClip* soundExplosion = nullptr;
  int damageToGive = 100;
  engine::Vec2 direction;
  engine::ObjectRef Owner;
  bool allowMoving = false;

  void Action(engine::Vec2 _direction, float _speed, engine::SceneObject* owner);
  void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                  engine::Vec3 hitPoint) override;

  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<FallingProjectileBulletBullet>& t);

 private:
  void Burst();
};
