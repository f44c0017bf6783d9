/*
 * Plays clips as voices, either on an OpenAL device or, without one, by counting time so that game
 * code sees voices start, move and end just the same. Play adds a voice and returns its id; the
 * setters look the id up, store the value and pass it to the device. Update must run regularly to
 * follow moving objects, advance silent voices and drop ended ones. All calls share one mixer,
 * whose volume and listener outlive a change of device.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

struct Voice {
  VoiceId id = kNoVoice;
  // Not owned: the clip has to outlive the voice, which is why ForgetClips stops everything.
  const AudioClip* clip = nullptr;
  float volume = 1, pitch = 1;
  bool loop = false, paused = false;
  bool finished = false;
  double position = 0;  // seconds into the clip; kept here on the silent backend only
  std::optional<VoicePlace> place;
  unsigned source = 0;  // the device's source; 0 on the silent backend
};

struct Mixer {
  std::vector<Voice> voices;  // oldest first
  VoiceId nextId = 1;
  float master = 1;
  Vec2 listener;
  std::unique_ptr<OpenAlDevice> device;
};

Mixer& TheMixer() {
  static Mixer mixer;
  return mixer;
}

// Ids are not reused while counting up, so the id of an ended voice finds nothing and the setters
// quietly ignore it.
Voice* Find(Mixer& mixer, VoiceId id) {
  for (auto& voice : mixer.voices)
    if (voice.id == id && !voice.finished) return &voice;
  return nullptr;
}

// Only marks the voice as finished; the caller erases it, so this may run while looping over the
// list.
void Release(Mixer& mixer, Voice& voice) {
  if (voice.source != 0 && mixer.device) mixer.device->Stop(voice.source);
  voice.source = 0;
  voice.finished = true;
}

void RemoveEnded(Mixer& mixer) {
  // A nonzero source exists only while a device is open, so the device needs no check of its own.
  for (auto& voice : mixer.voices)
    if (!voice.finished && voice.source != 0 && mixer.device->HasEnded(voice.source)) Release(mixer, voice);
  std::erase_if(mixer.voices, [](const Voice& voice) { return voice.finished; });
}

// Room for one more voice: the oldest one-shot makes way, else the oldest loop.
void MakeRoom(Mixer& mixer) {
  if (int(mixer.voices.size()) < AudioMixer::kMaxVoices) return;
  auto victim =
      std::find_if(mixer.voices.begin(), mixer.voices.end(), [](const Voice& v) { return !v.loop; });
  if (victim == mixer.voices.end()) victim = mixer.voices.begin();
  Release(mixer, *victim);
  mixer.voices.erase(victim);
}

// The fade of a placed voice at the listener: full up to the near distance, then linear down to
// 1 - blend at the far distance and beyond. The device's linear clamped distance model with the
// blend as rolloff factor computes the same.
float DistanceGain(const VoicePlace& place, Vec2 listener) {
  // Keeps the far distance above the near one, so the division below has no zero divisor.
  float far = std::max(place.maxDistance, place.minDistance + 1e-3f);
  float distance = std::clamp(Vec2::Distance(place.position, listener), place.minDistance, far);
  // With near 2, far 10 and blend 0.8, a distance of 6 gives 1 - 0.8 * 4 / 8 = 0.6, and 10 or more
  // gives 0.2. A blend of 0 leaves the volume alone.
  return std::clamp(1.0f - place.spatialBlend * (distance - place.minDistance) / (far - place.minDistance),
                    0.0f, 1.0f);
}

VoicePlace Checked(VoicePlace place) {
  place.spatialBlend = std::clamp(place.spatialBlend, 0.0f, 1.0f);
  place.minDistance = std::max(place.minDistance, 0.0f);
  place.maxDistance = std::max(place.maxDistance, place.minDistance + 1e-3f);
  // A followed object overrides the given position, so the voice starts in the right place before
  // the first Update.
  if (SceneObject* object = place.follow.get()) place.position = object->position().xy();
  return place;
}

// Moves a silent voice on; false when a one-shot ran off its end.
bool Advance(Voice& voice, double seconds) {
  const double length = voice.clip->Length();
  voice.position += seconds;
  if (voice.position < length) return true;
  if (!voice.loop) return false;
  // fmod copes with a step longer than the clip: at 6.5 s in a 2 s loop, play goes on at 0.5 s.
  // The length is above zero because Play refuses empty clips.
  voice.position = std::fmod(voice.position, length);
  return true;
}

bool OpenWith(std::unique_ptr<OpenAlDevice> device, const std::string& error) {
  if (!device) {
    Log::Warning("audio: " + error + "; sound is off");
    return false;
  }
  Mixer& mixer = TheMixer();
  mixer.device = std::move(device);
  // The listener and master volume may have been set while no device was open, so the new one is
  // told at once.
  mixer.device->SetListener(mixer.listener, mixer.master);
  return true;
}

}  // namespace

bool AudioMixer::Init(bool silent, const char* device) {
  // Running voices hold sources of the old device, so they end before another is opened, even when
  // the new mode is silent.
  Shutdown();
  if (silent) return false;
  std::string error;
  auto opened = OpenAlDevice::Open(device, error);
  return OpenWith(std::move(opened), error);
}

bool AudioMixer::InitLoopback(int sampleRate) {
  Shutdown();
  std::string error;
  auto opened = OpenAlDevice::OpenLoopback(sampleRate, error);
  return OpenWith(std::move(opened), error);
}

void AudioMixer::Shutdown() {
  // Has to come before the reset, because Release needs the device to stop its sources.
  StopAll();
  TheMixer().device.reset();
}

bool AudioMixer::IsSilent() {
  return TheMixer().device == nullptr;
}

VoiceId AudioMixer::Play(const AudioClip* clip, float volume, float pitch, bool loop,
                         const VoicePlace* place) {
  if (clip == nullptr || clip->samples.empty() || clip->sampleRate <= 0) return kNoVoice;
  Mixer& mixer = TheMixer();
  // Ended voices go first, so MakeRoom does not cut off a sounding voice while a finished one
  // still fills a slot.
  RemoveEnded(mixer);
  MakeRoom(mixer);
  Voice voice;
  voice.id = mixer.nextId++;
  voice.clip = clip;
  voice.volume = std::clamp(volume, 0.0f, 4.0f);
  voice.pitch = std::clamp(pitch, 0.05f, 8.0f);
  voice.loop = loop;
  if (place) voice.place = Checked(*place);
  if (mixer.device) {
    voice.source =
        mixer.device->Start(*clip, voice.volume, voice.pitch, loop, voice.place ? &*voice.place : nullptr);
    // The voice is not in the list yet, so returning here leaves nothing to clean up; its id is
    // simply skipped.
    if (voice.source == 0) {
      Log::Warning("audio: the device could not play '" + clip->name + "'");
      return kNoVoice;
    }
  }
  mixer.voices.push_back(std::move(voice));
  return mixer.voices.back().id;
}

void AudioMixer::Stop(VoiceId id) {
  Mixer& mixer = TheMixer();
  if (Voice* voice = Find(mixer, id)) Release(mixer, *voice);
  RemoveEnded(mixer);
}

void AudioMixer::StopAll() {
  Mixer& mixer = TheMixer();
  for (auto& voice : mixer.voices) Release(mixer, voice);
  mixer.voices.clear();
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
  Mixer& mixer = TheMixer();
  Voice* voice = Find(mixer, id);
  if (!voice) return;
  voice->volume = std::clamp(volume, 0.0f, 4.0f);
  // The source is 0 on the silent backend, where the stored value is all there is to change.
  if (voice->source) mixer.device->SetGain(voice->source, voice->volume);
}

void AudioMixer::SetPitch(VoiceId id, float pitch) {
  Mixer& mixer = TheMixer();
  Voice* voice = Find(mixer, id);
  if (!voice) return;
  voice->pitch = std::clamp(pitch, 0.05f, 8.0f);
  if (voice->source) mixer.device->SetPitch(voice->source, voice->pitch);
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
  Mixer& mixer = TheMixer();
  Voice* voice = Find(mixer, id);
  if (!voice) return;
  voice->paused = paused;
  if (voice->source) mixer.device->SetPaused(voice->source, paused);
}

bool AudioMixer::IsPlaying(VoiceId id) {
  return Find(TheMixer(), id) != nullptr;
}

void AudioMixer::SetMasterVolume(float volume) {
  Mixer& mixer = TheMixer();
  mixer.master = std::clamp(volume, 0.0f, 1.0f);
  if (mixer.device) mixer.device->SetListener(mixer.listener, mixer.master);
}

void AudioMixer::SetListener(Vec2 position) {
  Mixer& mixer = TheMixer();
  if (mixer.listener.x == position.x && mixer.listener.y == position.y) return;
  mixer.listener = position;
  if (mixer.device) mixer.device->SetListener(mixer.listener, mixer.master);
}

void AudioMixer::Update(float unscaledDeltaTime) {
  Mixer& mixer = TheMixer();
  for (auto& voice : mixer.voices) {
    if (voice.finished) continue;
    if (voice.place && voice.place->follow) {
      Vec2 now = voice.place->follow->position().xy();
      // The device hears of a position only when it changed; the stored one is kept either way, so
      // the voice stays at its last place once there is nothing to follow.
      if (voice.source && (now.x != voice.place->position.x || now.y != voice.place->position.y))
        mixer.device->SetPosition(voice.source, now);
      voice.place->position = now;
    }
    // A device moves its voices itself, so only silent ones are advanced. Pitch scales the step:
    // 0.02 s at pitch 2 moves 0.04 s into the clip.
    if (voice.source == 0 && !voice.paused && unscaledDeltaTime > 0)
      voice.finished = !Advance(voice, double(unscaledDeltaTime) * voice.pitch);
  }
  RemoveEnded(mixer);
}

std::vector<VoiceInfo> AudioMixer::Voices() {
  Mixer& mixer = TheMixer();
  std::vector<VoiceInfo> infos;
  for (const auto& voice : mixer.voices) {
    if (voice.finished) continue;
    VoiceInfo info;
    info.id = voice.id;
    info.clip = voice.clip->name;
    info.volume = voice.volume;
    // Computed here for both backends, and without the master volume.
    info.heard = voice.place ? voice.volume * DistanceGain(*voice.place, mixer.listener) : voice.volume;
    info.pitch = voice.pitch;
    info.loop = voice.loop;
    info.paused = voice.paused;
    info.placed = voice.place.has_value();
    info.position = voice.source ? mixer.device->Seconds(voice.source) : float(voice.position);
    infos.push_back(std::move(info));
  }
  return infos;
}

void AudioMixer::Render(std::span<float> out) {
  Mixer& mixer = TheMixer();
  if (mixer.device)
    mixer.device->Render(out);
  else
    std::fill(out.begin(), out.end(), 0.0f);
}

void AudioMixer::ForgetClips() {
  Mixer& mixer = TheMixer();
  // Stops the voices first, so none still uses a clip when the device is told to forget them.
  StopAll();
  if (mixer.device) mixer.device->ForgetClips();
}

}  // namespace engine
