#pragma once
// A timed explosive with a physics body: thrown by enemies, left by power darts and arrows. Its fuse
// starts at its first contact with anything (a wall it bounces off counts) and it blows
// delayBlowOnGrounded seconds later, its animation speeding up meanwhile. The blast hurts everything
// that can be hurt within `radius` on collisionLayer and leaves its effects on the ground below.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Layers.h"
#include "engine/object/Component.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Animator.h"

class Grenade : public engine::Component {
 public:
  using Template = const engine::ObjectTemplate*;

  // --- designer-set ------------------------------------------------------------------------------
  float delayBlowOnGrounded = 0.5f;  ///< seconds from the first contact to the blast
  const engine::AudioClip* soundDestroy = nullptr;
  std::vector<Template> DestroyFX;   ///< placed on the ground below the blast; empty entries are skipped
  engine::LayerMask collisionLayer;  ///< what the blast hurts
  int makeDamage = 100;
  float radius = 3;  ///< units

  // --- run-time state ----------------------------------------------------------------------------
  bool isBlowingUp = false;

  /// Sets the fuse, the damage and the radius; `blowImmediately` explodes at once.
  void Init(float _delayBlowOnGrounded, int _damage, float _radius, bool blowImmediately);
  void DoExplosion();

  void Awake() override;
  void OnEnable() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  static void Declare(engine::TypeBuilder<Grenade>& t);

 private:
  engine::Task Fuse();
  void PlaceEffects();

  engine::Ref<engine::Animator> anim_;
  std::vector<engine::Collider2D*> found_;  ///< the blast's storage, kept for the next one
};
