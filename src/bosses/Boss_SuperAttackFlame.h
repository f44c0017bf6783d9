#pragma once
// A flame column the boss's super attack places under the player: it finds the ground below the
// player, glows there for `timeOn` seconds, then burns for `timeOn` seconds. It hurts once at most.
// With no ground below the player it never lights.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Layers.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Collider2D.h"

class Boss_SuperAttackFlame : public engine::Component {
 public:
  enum class EffectType : int { Effect1 = 0, Effect2 = 1, Effect3 = 2 };

  engine::LayerMask layerGround;
  float timeOn = 1;  ///< seconds of the warning glow, then of the flame
  int damage = 20;
  engine::ObjectRef beginParticSys;  ///< the warning glow
  EffectType effectChoose = EffectType::Effect1;
  std::vector<engine::ObjectRef> FX1, FX2, FX3;  ///< the flame's looks; effectChoose picks one
  std::vector<engine::ObjectRef> ParticlsSys;
  bool hitPlayer = false;
  engine::Ref<engine::BoxCollider2D> box2D;
  const engine::AudioClip* sound = nullptr;

  bool isLit() const { return lit_; }
  /// Whether it found ground to stand on.
  bool isPlaced() const { return placed_; }

  void TurnOn();
  void TurnOff();

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<Boss_SuperAttackFlame>& t);

 private:
  bool lit_ = false, placed_ = false;
};
