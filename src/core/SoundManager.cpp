/*
 * Plays music and effects through two sources that Awake adds to the manager's object. A channel's
 * volume is the product of what the game last asked for and the player's saved level. Both factors
 * are kept in one static record, so changing either one sets the product again. The static calls
 * reach the sources through Instance, so they make no sound until Awake has set it.
 */
#include "core/SoundManager.h"

#include <algorithm>

#include "core/GlobalValue.h"
#include "engine/base/Random.h"
#include "engine/object/SaveStore.h"

namespace {
const char* const kMusicLevelKey = "SettingMusicVolume";
const char* const kSoundLevelKey = "SettingSoundVolume";
struct Levels {
  float music = 1, sound = 1;
  float musicAsked = 0.5f, soundAsked = 1;  // what the game last set, before the player's levels
};
Levels& Wanted() {
  static Levels levels;
  return levels;
}
float Level(const char* key) {
  const float v = engine::SaveStore::GetFloat(key, 1.f);
  // A stored value out of range means full volume, not the nearest limit: -0.2 gives 1. NaN fails
  // both comparisons and gives 1 too.
  return v >= 0 && v <= 1 ? v : 1.f;
}
}  // namespace

void SoundManager::Declare(engine::TypeBuilder<SoundManager>& t) {
  t.Field("beginSoundInMainMenu", &SoundManager::beginSoundInMainMenu);
  t.Field("musicsMenu", &SoundManager::musicsMenu);
  t.Field("musicWorldChoose", &SoundManager::musicWorldChoose);
  t.Field("musicsGame", &SoundManager::musicsGame);
  t.Field("musicsGameVolume", &SoundManager::musicsGameVolume);
  t.Field("musicFinishPanel", &SoundManager::musicFinishPanel);
  t.Field("soundPurchased", &SoundManager::soundPurchased);
  t.Field("soundUpgrade", &SoundManager::soundUpgrade);
  t.Field("soundNotEnoughCoin", &SoundManager::soundNotEnoughCoin);
  t.Field("soundClick", &SoundManager::soundClick);
  t.Field("soundGamefinish", &SoundManager::soundGamefinish);
  t.Field("soundGameover", &SoundManager::soundGameover);
  t.Op("Click", &SoundManager::Click);
}

void SoundManager::Awake() {
  Instance = this;
  musicAudio = &gameObject().AddComponent<engine::AudioSource>();
  musicAudio->loop = true;
  musicAudio->volume = 0.5f;
  soundFx = &gameObject().AddComponent<engine::AudioSource>();
  soundFx->volume = 1;
  // Must come before the two setters, which multiply by these levels: a saved music level of 0.4
  // gives 0.5 * 0.4 = 0.2.
  Wanted() = Levels{Level(kMusicLevelKey), Level(kSoundLevelKey)};
  SetMusicVolume(0.5f);
  SetSoundVolume(1);
}

void SoundManager::OnDestroy() {}

float SoundManager::MusicVolume() {
  // Gives the asked volume, not the scaled one, so a caller that reads it and later sets it back
  // does not apply the player's level twice.
  return Instance ? Wanted().musicAsked : 0.f;
}
void SoundManager::SetMusicVolume(float volume) {
  Wanted().musicAsked = volume;
  if (Instance) Instance->musicAudio->SetVolume(volume * Wanted().music);
}
float SoundManager::SoundVolume() {
  return Instance ? Wanted().soundAsked : 0.f;
}
void SoundManager::SetSoundVolume(float volume) {
  Wanted().soundAsked = volume;
  if (Instance) Instance->soundFx->SetVolume(volume * Wanted().sound);
}
float SoundManager::MusicLevel() {
  return Wanted().music;
}
float SoundManager::SoundLevel() {
  return Wanted().sound;
}
void SoundManager::SetLevels(float music, float sound) {
  Wanted().music = std::clamp(music, 0.f, 1.f);
  Wanted().sound = std::clamp(sound, 0.f, 1.f);
  engine::SaveStore::SetFloat(kMusicLevelKey, Wanted().music);
  engine::SaveStore::SetFloat(kSoundLevelKey, Wanted().sound);
  // Passing the asked volumes through the setters again makes the new levels heard at once: 0.5
  // asked with a level of 0.6 plays at 0.3.
  SetMusicVolume(Wanted().musicAsked);
  SetSoundVolume(Wanted().soundAsked);
}

void SoundManager::PlaySfx(Clip clip) {
  PlaySfx(clip, 1.f);
}
void SoundManager::PlaySfx(Clip clip, float volume) {
  if (Instance) Instance->PlaySound(clip, Instance->soundFx.get(), volume);
}
void SoundManager::PlaySfx(const std::vector<Clip>& clips) {
  PlaySfx(clips, 1.f);
}
void SoundManager::PlaySfx(const std::vector<Clip>& clips, float volume) {
  // An empty list plays nothing; without this check there would be no element to pick.
  if (!Instance || clips.empty()) return;
  PlaySfx(clips[engine::Random::Range(0, int(clips.size()))], volume);
}

void SoundManager::Click() {
  if (Instance) PlaySfx(Instance->soundClick);
}

void SoundManager::PlayMusic(Clip clip, bool loop) {
  if (!Instance) return;
  Instance->musicAudio->loop = loop;
  Instance->PlaySound(clip, Instance->musicAudio.get());
}

// Leaves the loop flag as the last call of the bool overload, or Awake, set it.
void SoundManager::PlayMusic(Clip clip, float) {
  if (Instance) Instance->PlaySound(clip, Instance->musicAudio.get());
}

void SoundManager::PlayGameMusic() {
  // The float argument selects the overload that leaves the channel's volume and loop flag alone.
  if (Instance) PlayMusic(Instance->musicsGame, Instance->musicsGameVolume);
}

void SoundManager::PauseMusic(bool isPause) {
  if (Instance) Instance->musicAudio->SetMute(isPause);
}

void SoundManager::ResetMusic() {
  if (!Instance) return;
  Instance->musicAudio->Stop();
  Instance->musicAudio->Play();
}

void SoundManager::ApplySwitches() {
  if (!Instance) return;
  // A switch that is off asks for 0, which stays 0 whatever the player's level is.
  SetSoundVolume(GlobalValue::isSound ? 1.f : 0.f);
  SetMusicVolume(GlobalValue::isMusic ? Instance->musicsGameVolume : 0.f);
}

void SoundManager::PlaySound(Clip clip, engine::AudioSource* output) {
  PlaySound(clip, output, 1.f);
}

void SoundManager::PlaySound(Clip clip, engine::AudioSource* output, float volume) {
  if (!clip || !output) return;
  // Music takes over the channel's clip, replacing the previous track, and the volume factor is
  // not used there.
  if (output == musicAudio.get()) {
    output->clip = clip;
    output->Play();
    return;
  }
  // The effects channel's own volume is the sound switch; the factor scales it.
  output->PlayOneShot(clip, volume);
}

INKBLADE_COMPONENT(SoundManager)
