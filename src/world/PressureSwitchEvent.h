#pragma once
// A switch pressed by standing on it. Pressing and releasing call the named operations on `targetObject`,
// and `target` can slide between its released and pressed places. A loose object keeps it pressed for
// good; the player's press lasts until the first frame the player is off the ground.
#include <string>

#include "core/CheckedData.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Coroutine.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "player/DamageInterfaces.h"

class PressureSwitchEvent : public engine::Component, public IStandOnEvent, public ICheckedData {
 public:
  bool moveTarget = false;       ///< slide `target` with the switch
  engine::ObjectRef target;      ///< the object slid between two places
  engine::Vec2 localActive{0, 0};     ///< the pressed place, from the target's start
  engine::Vec2 localDisactive{1, 1};  ///< the released place, from the target's start
  float moveSpeedA = 1;  ///< fraction of the way a second while pressed
  float moveSpeedD = 3;  ///< fraction of the way a second while released
  engine::ObjectRef targetObject;  ///< receives the messages
  std::string eventOnMessage = "On";
  std::string eventOffMessage = "Off";
  const engine::AudioClip* soundOn = nullptr;
  const engine::AudioClip* soundOff = nullptr;

  engine::Ref<engine::Animator> anim;
  bool state = false;      ///< pressed
  float movePercent = 0;   ///< 0 at the released place, 1 at the pressed one
  engine::Vec3 targetA, targetD;

  void StandOnEvent(engine::SceneObject* instigator) override;
  std::string DataProblem() const override;
  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<PressureSwitchEvent>& t);

 private:
  engine::Task PlayerPress();
  void Turn(bool pressed);
};
