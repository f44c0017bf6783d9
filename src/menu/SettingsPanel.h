#pragma once
// The settings panel's volume and screen controls: a music and an effects slider (each with a step down
// and up button for the keyboard and gamepad), saved at once, and the full-screen switch.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

class SettingsPanel : public engine::Component {
 public:
  static constexpr float kStep = 0.1f;
  engine::Ref<engine::UiSlider> musicSlider, soundSlider;
  engine::Ref<engine::UiText> fullscreenLabel;

  void MusicDown() { StepMusic(-kStep); }
  void MusicUp() { StepMusic(kStep); }
  void SoundDown() { StepSound(-kStep); }
  void SoundUp() { StepSound(kStep); }
  void ToggleFullscreen();

  void Start() override;
  void OnDestroy() override;
  static void Declare(engine::TypeBuilder<SettingsPanel>& t);

 private:
  void StepMusic(float by);
  void StepSound(float by);
  void ShowFullscreen();
  void Listen(engine::Ref<engine::UiSlider>& slider, int& id, bool music);
  int musicListener_ = 0, soundListener_ = 0;
};
