/*
 * Plays a scene object's sounds by handing clips to AudioMixer and remembering one voice id, the
 * one Play started. Enabling the component may call Play, disabling it calls Stop, and both Play
 * and PlayOneShot go through Start, which adds a place in the level when the spatial blend is
 * above 0. The voice id can outlast the sound, so the mixer is asked whether it still plays. The
 * codec at the top turns clip names in JSON into AudioLibrary clips and back.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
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

// Leaves the position at its default and names the object to follow instead. The range is mended
// on the way: minDistance 5 with maxDistance 3 becomes 5 to 6.
VoicePlace AudioSource::Place() {
  VoicePlace place;
  place.follow = &gameObject();
  place.spatialBlend = std::min(spatialBlend, 1.0f);
  place.minDistance = std::max(minDistance, 0.0f);
  place.maxDistance = std::max(maxDistance, place.minDistance + 1);
  if (!rangeChecked_ && (spatialBlend > 1 || minDistance < 0 || !(maxDistance > minDistance))) {
    auto number = [](float value) {
      char text[32];
      std::snprintf(text, sizeof text, "%g", value);
      return std::string(text);
    };
    Log::Warning("AudioSource on '" + gameObject().name + "': spatialBlend " + number(spatialBlend) +
                 ", minDistance " + number(minDistance) + ", maxDistance " + number(maxDistance) +
                 " is no range (the blend is 0..1, maxDistance lies beyond minDistance); using " +
                 number(place.spatialBlend) + ", " + number(place.minDistance) + ", " +
                 number(place.maxDistance));
  }
  rangeChecked_ = true;
  return place;
}

VoiceId AudioSource::Start(const AudioClip* c, float voiceVolume, bool voiceLoop) {
  // A blend of 0 or less passes no place, so the range fields are neither read nor checked.
  if (spatialBlend <= 0) return AudioMixer::Play(c, voiceVolume, pitch, voiceLoop);
  VoicePlace place = Place();
  return AudioMixer::Play(c, voiceVolume, pitch, voiceLoop, &place);
}

void AudioSource::Play() {
  // Must come first: Start's result overwrites voice_, and an old looping voice would play on with
  // no id left to stop it.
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
  // The new voice's id is dropped, so Stop, Refresh and OnDisable do not reach it; it plays to its
  // end at the volume worked out here.
  if (c) Start(c, EffectiveVolume() * volumeScale, false);
}

void AudioSource::Refresh() {
  if (voice_ == kNoVoice) return;
  // Only volume, mute and pitch reach a playing voice; a changed clip, loop flag or range waits
  // for the next Play.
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
