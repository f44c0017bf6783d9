/*
 * SoundManager holds the volume levels and the sliders only mirror them. A dragged slider sends
 * its value to SoundManager through the listener, while a step button changes SoundManager first
 * and then moves the slider. SetLevels takes both levels at once, so each path passes the other
 * level through as it currently stands.
 */
#include "menu/SettingsPanel.h"

#include "core/SoundManager.h"
#include "engine/render/Graphics.h"

using namespace engine;

void SettingsPanel::Declare(TypeBuilder<SettingsPanel>& t) {
  t.Field("musicSlider", &SettingsPanel::musicSlider);
  t.Field("soundSlider", &SettingsPanel::soundSlider);
  t.Field("fullscreenLabel", &SettingsPanel::fullscreenLabel);
  t.Op("MusicDown", &SettingsPanel::MusicDown);
  t.Op("MusicUp", &SettingsPanel::MusicUp);
  t.Op("SoundDown", &SettingsPanel::SoundDown);
  t.Op("SoundUp", &SettingsPanel::SoundUp);
  t.Op("ToggleFullscreen", &SettingsPanel::ToggleFullscreen);
}

void SettingsPanel::Start() {
  // Filled in silently and before listening starts, so opening the panel does not write the levels
  // back.
  if (musicSlider) musicSlider->SetValueWithoutNotify(SoundManager::MusicLevel());
  if (soundSlider) soundSlider->SetValueWithoutNotify(SoundManager::SoundLevel());
  Listen(musicSlider, musicListener_, true);
  Listen(soundSlider, soundListener_, false);
  ShowFullscreen();
}

// The id goes straight into the caller's member, because OnDestroy needs it to remove this very
// listener.
void SettingsPanel::Listen(Ref<UiSlider>& slider, int& id, bool music) {
  if (!slider) return;
  id = slider->AddListener([music](float v) {
    if (music)
      SoundManager::SetLevels(v, SoundManager::SoundLevel());
    else
      SoundManager::SetLevels(SoundManager::MusicLevel(), v);
  });
}

void SettingsPanel::OnDestroy() {
  if (musicSlider) musicSlider->RemoveListener(musicListener_);
  if (soundSlider) soundSlider->RemoveListener(soundListener_);
}

void SettingsPanel::StepMusic(float by) {
  SoundManager::Click();
  SoundManager::SetLevels(SoundManager::MusicLevel() + by, SoundManager::SoundLevel());
  // Read back from SoundManager rather than reusing the sum, so the slider shows the level that
  // was actually kept.
  if (musicSlider) musicSlider->SetValueWithoutNotify(SoundManager::MusicLevel());
}

void SettingsPanel::StepSound(float by) {
  SoundManager::SetLevels(SoundManager::MusicLevel(), SoundManager::SoundLevel() + by);
  if (soundSlider) soundSlider->SetValueWithoutNotify(SoundManager::SoundLevel());
  SoundManager::Click();  // heard at the new level
}

void SettingsPanel::ToggleFullscreen() {
  SoundManager::Click();
  Graphics::ToggleFullscreen();
  ShowFullscreen();
}

void SettingsPanel::ShowFullscreen() {
  if (fullscreenLabel) fullscreenLabel->SetText(Graphics::IsFullscreen() ? "Full screen: on" : "Full screen: off");
}

INKBLADE_COMPONENT(SettingsPanel)
