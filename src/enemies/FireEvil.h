#pragma once
// A flame that runs along the ground the way it faces for timeLive seconds, then goes out. A hit puts it
// out at once, drops its loot and sends it back to where it started (for a spawner to reuse).
#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "player/DamageInterfaces.h"

class FireEvil : public engine::Component, public ICanTakeDamage {
 public:
  float speed = 5;
  float _direction = 1;  ///< +1 runs right, -1 left
  engine::Vec3 old_position;
  const engine::AudioClip* showUpSound = nullptr;
  const engine::AudioClip* deadSound = nullptr;
  float timeLive = 5;  ///< seconds

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                  engine::Vec3 hitPoint) override;
  static void Declare(engine::TypeBuilder<FireEvil>& t);
};
