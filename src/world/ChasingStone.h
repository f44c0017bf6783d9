#pragma once
// A stone flung at the player: it flies straight along its direction, or, with the radar on, homes in
// on where the player is until it gets there. Any hit breaks it.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "player/DamageInterfaces.h"

class Player;

class ChasingStone : public engine::Component, public ICanTakeDamage {
 public:
  engine::Ref<Player> player;
  float speedMin = 2, speedMax = 3;
  float speed = 0;
  engine::Vec2 direction{};
  const engine::ObjectTemplate* ExplosionFx = nullptr;
  const engine::AudioClip* destroySound = nullptr;
  bool isUseRadar = false;
  bool isChasingPlayer = true;

  /// Aims at the player's position plus (XOffset, YOffset); the radar makes it home in instead.
  void Init(float YOffset, float XOffset, bool _isUseRadar);
  void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                  engine::Vec3 hitPoint) override;

  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<ChasingStone>& t);

 private:
  engine::Vec2 Towards(engine::Vec2 target) const;
};
