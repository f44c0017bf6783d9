#pragma once
// A spring: the player landing on it is thrown up at once at `pushUp`, keeping its run, with its jumps
// given back.
#include "core/CheckedData.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "player/DamageInterfaces.h"

class Spring : public engine::Component, public IStandOnEvent, public ICheckedData {
 public:
  float pushUp = 0;  ///< upward speed given, units per second
  const engine::AudioClip* soundEffect = nullptr;
  float soundEffectVolume = 0.5f;

  void StandOnEvent(engine::SceneObject* instigator) override;
  /// A spring that does not push up throws no one.
  std::string DataProblem() const override;

  void Awake() override;
  static void Declare(engine::TypeBuilder<Spring>& t);

 private:
  engine::Ref<engine::Animator> anim_;
};
