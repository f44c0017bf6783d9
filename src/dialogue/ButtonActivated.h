#pragma once
// A talk zone: something in the level the player acts on by pressing down nearby (the router's
// pressUpButton) or, during a dialogue, by the next-line button. A prompt icon shows over it; a hint
// shows while the player stands in reach. With AutoActiveFirstTime it acts once by itself the first
// time the player comes near.
#include "engine/audio/AudioClip.h"
#include "engine/base/Layers.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "input/ControllerInput.h"

class ButtonActivated : public engine::Component, public ITalkZone {
 public:
  static constexpr float kReach = 1.5f;  ///< radius around it in which the player is in reach

  bool AutoActiveFirstTime = true;
  bool AlwaysShowPrompt = true;
  bool ShowPromptWhenColliding = true;
  engine::ObjectRef chatIcon;      ///< the "talk" icon over it
  engine::ObjectRef chatGuideObj;  ///< the hint shown while the player is in reach and the icon shows
  bool isPlayerInZone = false;
  const engine::AudioClip* soundBegin = nullptr;

  virtual bool CanShowPrompt() { return true; }
  void ShowPrompt();
  void TriggerButtonAction() override {}

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<ButtonActivated>& t);

 protected:
  /// When it starts listening (enabled).
  virtual void OnActivated();
  /// pressUpButton was raised.
  void OnPressUp();

 private:
  engine::LayerMask playerMask_;
  int listener_ = 0;
};

