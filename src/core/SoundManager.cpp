#include "core/SoundManager.h"

#include "core/GlobalValue.h"
#include "engine/base/Random.h"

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
}

void SoundManager::OnDestroy() {}

float SoundManager::MusicVolume() {
  return Instance ? Instance->musicAudio->volume : 0.f;
}
void SoundManager::SetMusicVolume(float volume) {
  if (Instance) Instance->musicAudio->SetVolume(volume);
}
float SoundManager::SoundVolume() {
  return Instance ? Instance->soundFx->volume : 0.f;
}
void SoundManager::SetSoundVolume(float volume) {
  if (Instance) Instance->soundFx->SetVolume(volume);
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

void SoundManager::PlayMusic(Clip clip, float) {
  if (Instance) Instance->PlaySound(clip, Instance->musicAudio.get());
}

void SoundManager::PlayGameMusic() {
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
  SetSoundVolume(GlobalValue::isSound ? 1.f : 0.f);
  SetMusicVolume(GlobalValue::isMusic ? Instance->musicsGameVolume : 0.f);
}

void SoundManager::PlaySound(Clip clip, engine::AudioSource* output) {
  PlaySound(clip, output, 1.f);
}

void SoundManager::PlaySound(Clip clip, engine::AudioSource* output, float volume) {
  if (!clip || !output) return;
  if (output == musicAudio.get()) {
    output->clip = clip;
    output->Play();
    return;
  }
  // The effects channel's own volume is the sound switch; the factor scales it.
  output->PlayOneShot(clip, volume);
}

INKBLADE_COMPONENT(SoundManager)
