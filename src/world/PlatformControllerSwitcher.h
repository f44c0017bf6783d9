#pragma once
// A lever that switches a platform on and off: every hit flips it.
#include "engine/audio/AudioClip.h"
#include "engine/render/Animator.h"
#include "player/DamageInterfaces.h"
#include "world/PlatformControllerNEW.h"

class PlatformControllerSwitcher : public engine::Component, public ICanTakeDamage {
 public:
  const engine::AudioClip* sound = nullptr;
  engine::Ref<PlatformControllerNEW> targetControl;
  bool isStop = true;
  engine::Ref<engine::Animator> anim;

  void Awake() override;
  void TakeDamage(int damage, engine::Vec2 force, engine::SceneObject* instigator,
                  engine::Vec3 hitPoint) override;
  static void Declare(engine::TypeBuilder<PlatformControllerSwitcher>& t);
};
