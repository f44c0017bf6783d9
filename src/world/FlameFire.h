#pragma once
// A flame jet: every `fireRate` seconds it bursts (its animation plays the flame and says when the
// burst ends); a player in the flame during a burst is hurt once for that burst.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Animator.h"

class FlameFire : public engine::Component {
 public:
  float fireRate = 3;  ///< seconds between bursts
  int damageToPlayer = 50;
  engine::Ref<engine::Animator> anim;
  const engine::AudioClip* soundFire = nullptr;  ///< the roar of each burst
  bool isFiring = false;

  void Fire();
  /// The burst is over (called from the flame animation).
  void Stopped() { isFiring = false; }

  void Start() override;
  void OnTriggerStay2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<FlameFire>& t);

 private:
  engine::Task FireLoop();
};
