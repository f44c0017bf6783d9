#pragma once
// A gate that slides its gate part up when the player comes close. A locked gate waits until the player
// carries the door key, uses the key up, and opens for good.
#include "core/CheckedData.h"
#include "core/FloatingTextParameter.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Coroutine.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

class TheGate : public engine::Component, public ICheckedData {
 public:
  engine::ObjectRef gate;        ///< the moving gate part
  float speed = 2;               ///< opening speed, units per second
  float moveY = 3;               ///< how far the gate part rises
  float checkingRadius = 0.2f;   ///< of the player check at the gate's own position, units
  bool isLocked = false;         ///< needs the door key
  engine::ObjectRef buttonTrigger;  ///< shown while the player stands at a gate that has not started opening
  engine::Ref<engine::SpriteRenderer> statusDoorSr;  ///< the lock status light
  const engine::Sprite* lockedSprite = nullptr;
  const engine::Sprite* openImage = nullptr;
  const engine::AudioClip* soundOpen = nullptr;
  const engine::AudioClip* soundLocked = nullptr;
  const engine::AudioClip* soundUnlock = nullptr;
  FloatingTextParameter lockMessage{.message = "LOCKED"};
  FloatingTextParameter unlockMessage{.message = "UNLOCKED"};

  engine::Vec3 oriGatePos;  ///< the gate part's position at the first frame
  bool isOpen = false;      ///< risen all the way

  /// The lock check: false while locked and the player has no key (the locked sound and message come);
  /// a carried key is used up and unlocks the gate.
  bool OpenGate();

  std::string DataProblem() const override {
    return gate ? "" : "TheGate.gate: names no gate part, so nothing opens";
  }
  void Start() override;
  void OnEnable() override;
  static void Declare(engine::TypeBuilder<TheGate>& t);

 private:
  engine::Task CheckLoop();
  bool PlayerNear() const;
  void ShowButton(bool show);
  void ShowMessage(const FloatingTextParameter& message) const;
};
