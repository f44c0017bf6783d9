#pragma once
// The dart thrown at a pressed menu button, made as the button's child: its `dart` widget flies from
// `flightFrom` (layout units from the button's middle) to the middle in `flightTime` seconds, then hits
// (a sound, the hit effect) and goes away `callFunctionDelay` seconds later, which lets the button act.
#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiRect.h"

class DartChooseUiFx : public engine::Component {
 public:
  float callFunctionDelay = 0.15f;                ///< seconds from the hit to the button's action
  const engine::ObjectTemplate* hitFX = nullptr;  ///< made at the button on the hit
  const engine::AudioClip* startSound = nullptr;
  const engine::AudioClip* hitSound = nullptr;
  bool shakeCamera = true;           ///< kept for the data: a menu's camera shows nothing that could shake
  engine::Ref<engine::UiRect> dart;  ///< the flying piece; unset, the dart does not move
  engine::Vec2 flightFrom{-260, 150};
  float flightTime = 0.25f;

  /// The dart reaches the button.
  void Hit();

  void Start() override;
  void Update() override;
  void OnDisable() override;
  static void Declare(engine::TypeBuilder<DartChooseUiFx>& t);

 private:
  float flown_ = 0;
  bool hit_ = false;
};
