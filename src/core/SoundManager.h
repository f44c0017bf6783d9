#pragma once
// Music and sound effects through two channels on the manager's object: a looping music channel and an
// effects channel. All other code plays sound through the static operations, which do nothing when the
// scene has no sound manager.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/TypeRegistry.h"

class SoundManager : public engine::Component, public engine::HasInstance<SoundManager> {
 public:
  using Clip = const engine::AudioClip*;

  Clip beginSoundInMainMenu = nullptr;
  Clip musicsMenu = nullptr;
  Clip musicWorldChoose = nullptr;
  Clip musicsGame = nullptr;
  float musicsGameVolume = 0.5f;
  Clip musicFinishPanel = nullptr;
  Clip soundPurchased = nullptr;
  Clip soundUpgrade = nullptr;
  Clip soundNotEnoughCoin = nullptr;
  Clip soundClick = nullptr;
  Clip soundGamefinish = nullptr;
  Clip soundGameover = nullptr;

  engine::Ref<engine::AudioSource> musicAudio;
  engine::Ref<engine::AudioSource> soundFx;

  static float MusicVolume();
  static void SetMusicVolume(float volume);
  static float SoundVolume();
  static void SetSoundVolume(float volume);

  static void PlaySfx(Clip clip);
  static void PlaySfx(Clip clip, float volume);
  static void PlaySfx(const std::vector<Clip>& clips);
  static void PlaySfx(const std::vector<Clip>& clips, float volume);
  static void Click();
  static void PlayMusic(Clip clip, bool loop);
  /// Plays `clip` on the music channel; the channel keeps its own volume.
  static void PlayMusic(Clip clip, float volume);
  static void PlayGameMusic();
  /// Mutes or unmutes the music; muted music keeps running, so unmuting continues where it got to.
  static void PauseMusic(bool isPause);
  static void ResetMusic();
  /// Sets the channel volumes from the sound and music switches.
  static void ApplySwitches();
  /// The player's volume settings (0..1, saved), scaling whatever volume the game sets on each channel.
  static float MusicLevel();
  static float SoundLevel();
  static void SetLevels(float music, float sound);

  void PlaySound(Clip clip, engine::AudioSource* output);
  void PlaySound(Clip clip, engine::AudioSource* output, float volume);

  void Awake() override;
  void OnDestroy() override;
  static void Declare(engine::TypeBuilder<SoundManager>& t);
};
