#include "engine/audio/AudioSource.h"

#include "engine/object/TypeRegistry.h"

namespace engine {

bool FieldCodec<const AudioClip*>::Read(const nlohmann::json& v, const AudioClip*& out, std::string& error) {
  if (v.is_string() && v.get<std::string>().empty()) return out = nullptr, true;
  return detail::ReadNamed(v, out, error, "a sound name", [](const std::string& name, std::string& e) {
    const AudioClip* clip = AudioLibrary::Get(name);
    if (!clip) e = "unknown sound '" + name + "'";
    return clip;
  });
}

nlohmann::json FieldCodec<const AudioClip*>::Write(const AudioClip* c) {
  return c ? nlohmann::json(c->name) : nlohmann::json(nullptr);
}

void AudioSource::Declare(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip);
  t.Field("loop", &AudioSource::loop);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Field("volume", &AudioSource::volume);
  t.Field("pitch", &AudioSource::pitch);
  t.Field("mute", &AudioSource::mute);
  t.Field("spatialBlend", &AudioSource::spatialBlend);
  t.Field("minDistance", &AudioSource::minDistance);
  t.Field("maxDistance", &AudioSource::maxDistance);
  t.Op("Play", &AudioSource::Play);
  t.Op("Stop", &AudioSource::Stop);
}

VoiceId AudioSource::Start(const AudioClip* c, float voiceVolume, bool voiceLoop) {
  if (spatialBlend <= 0) return AudioMixer::Play(c, voiceVolume, pitch, voiceLoop);
  VoicePlace place;
  place.follow = &gameObject();
  place.spatialBlend = spatialBlend;
  place.minDistance = minDistance;
  place.maxDistance = maxDistance;
  return AudioMixer::Play(c, voiceVolume, pitch, voiceLoop, &place);
}

void AudioSource::Play() {
  Stop();
  if (clip) voice_ = Start(clip, EffectiveVolume(), loop);
}

void AudioSource::Stop() {
  if (voice_ != kNoVoice) AudioMixer::Stop(voice_);
  voice_ = kNoVoice;
}

bool AudioSource::isPlaying() const {
  return voice_ != kNoVoice && AudioMixer::IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const AudioClip* c, float volumeScale) {
  if (c) Start(c, EffectiveVolume() * volumeScale, false);
}

void AudioSource::Refresh() {
  if (voice_ == kNoVoice) return;
  AudioMixer::SetVolume(voice_, EffectiveVolume());
  AudioMixer::SetPitch(voice_, pitch);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

}  // namespace engine

INKBLADE_COMPONENT(engine::AudioSource)
