#include "engine/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr int kDeviceRate = 44100;
constexpr int kDeviceFrames = 512;  // about 12 ms: also the length of volume ramps and stop fades

struct Voice {
  VoiceId id = kNoVoice;
  const AudioClip* clip = nullptr;
  float volume = 1, pitch = 1;
  bool loop = false, paused = false;
  bool stopping = false;  // fading out on the device; no longer listed
  bool finished = false;
  double position = 0;  // in clip samples
  float gain = 0;       // gain applied at the end of the last mixed block
};

struct Mixer {
  std::mutex mutex;
  std::vector<Voice> voices;  // oldest first
  VoiceId nextId = 1;
  float master = 1;
  SDL_AudioDeviceID device = 0;
};

Mixer& TheMixer() {
  static Mixer mixer;
  return mixer;
}

Voice* Find(Mixer& mixer, VoiceId id) {
  for (auto& voice : mixer.voices)
    if (voice.id == id && !voice.stopping && !voice.finished) return &voice;
  return nullptr;
}

void RemoveEnded(Mixer& mixer) {
  std::erase_if(mixer.voices, [](const Voice& voice) { return voice.finished; });
}

// Room for one more voice: drops a fading voice, else the oldest one-shot, else the oldest.
void MakeRoom(Mixer& mixer) {
  if (int(mixer.voices.size()) < AudioMixer::kMaxVoices) return;
  auto victim =
      std::find_if(mixer.voices.begin(), mixer.voices.end(), [](const Voice& v) { return v.stopping; });
  if (victim == mixer.voices.end())
    victim = std::find_if(mixer.voices.begin(), mixer.voices.end(), [](const Voice& v) { return !v.loop; });
  if (victim == mixer.voices.end()) victim = mixer.voices.begin();
  mixer.voices.erase(victim);
}

float TargetGain(const Mixer& mixer, const Voice& voice) {
  return voice.paused || voice.stopping ? 0.0f : voice.volume * mixer.master;
}

// Moves `voice` on by `samples` clip samples; returns false when a one-shot ran off its end.
bool Advance(Voice& voice, double samples) {
  const double length = double(voice.clip->samples.size());
  voice.position += samples;
  if (voice.position < length) return true;
  if (!voice.loop) return false;
  voice.position = std::fmod(voice.position, length);
  return true;
}

float SampleAt(const Voice& voice) {
  const auto& samples = voice.clip->samples;
  size_t index = size_t(voice.position);
  float fraction = float(voice.position - double(index));
  float a = samples[index];
  float b = index + 1 < samples.size() ? samples[index + 1] : (voice.loop ? samples[0] : 0.0f);
  return (a + (b - a) * fraction) * (1.0f / 32768.0f);
}

void MixVoice(const Mixer& mixer, Voice& voice, std::span<float> out, int outputRate) {
  const size_t frames = out.size() / 2;
  const float from = voice.gain, to = TargetGain(mixer, voice);
  if (from == 0 && to == 0) {
    voice.finished = voice.stopping;
    return;
  }
  const double step = double(voice.pitch) * voice.clip->sampleRate / outputRate;
  for (size_t frame = 0; frame < frames; ++frame) {
    float gain = from + (to - from) * float(frame + 1) / float(frames);
    float sample = SampleAt(voice) * gain;
    out[2 * frame] += sample;
    out[2 * frame + 1] += sample;
    if (!Advance(voice, step)) {
      voice.finished = true;
      break;
    }
  }
  voice.gain = to;
  if (voice.stopping) voice.finished = true;
}

// Gentle limiter: untouched below 0.8, then eases towards 1 so stacked effects never wrap.
float Limit(float sample) {
  float size = std::abs(sample);
  if (size <= 0.8f) return sample;
  return std::copysign(0.8f + 0.2f * std::tanh((size - 0.8f) / 0.2f), sample);
}

void DeviceCallback(void*, Uint8* stream, int bytes) {
  AudioMixer::Mix(std::span<float>(reinterpret_cast<float*>(stream), size_t(bytes) / sizeof(float)),
                  kDeviceRate);
}

SDL_AudioDeviceID OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("audio: no sound system (") + SDL_GetError() + "); sound is off");
    return 0;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kDeviceRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = kDeviceFrames;
  wanted.callback = DeviceCallback;
  SDL_AudioSpec obtained{};
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) {
    Log::Warning(std::string("audio: cannot open the sound device (") + SDL_GetError() + "); sound is off");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  return device;
}

}  // namespace

bool AudioMixer::Init(bool silent) {
  Shutdown();
  if (silent) return false;
  SDL_AudioDeviceID device = OpenDevice();
  if (device == 0) return false;
  {
    Mixer& mixer = TheMixer();
    std::lock_guard lock(mixer.mutex);
    mixer.device = device;
  }
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void AudioMixer::Shutdown() {
  Mixer& mixer = TheMixer();
  SDL_AudioDeviceID device;
  {
    std::lock_guard lock(mixer.mutex);
    device = mixer.device;
    mixer.device = 0;
  }
  // Closing waits for the device thread, which takes the lock: so never close while holding it.
  if (device != 0) {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  StopAll();
}

bool AudioMixer::IsSilent() {
  Mixer& mixer = TheMixer();
  std::lock_guard lock(mixer.mutex);
  return mixer.device == 0;
}

VoiceId AudioMixer::Play(const AudioClip* clip, float volume, float pitch, bool loop) {
  if (clip == nullptr || clip->samples.empty() || clip->sampleRate <= 0) return kNoVoice;
  Mixer& mixer = TheMixer();
  std::lock_guard lock(mixer.mutex);
  RemoveEnded(mixer);
  MakeRoom(mixer);
  Voice voice;
  voice.id = mixer.nextId++;
  voice.clip = clip;
  voice.volume = std::clamp(volume, 0.0f, 4.0f);
  voice.pitch = std::clamp(pitch, 0.05f, 8.0f);
  voice.loop = loop;
  voice.gain = TargetGain(mixer, voice);
  mixer.voices.push_back(voice);
  return voice.id;
}

void AudioMixer::Stop(VoiceId id) {
  Mixer& mixer = TheMixer();
  std::lock_guard lock(mixer.mutex);
  if (Voice* voice = Find(mixer, id)) {
    voice->stopping = true;
    voice->finished = mixer.device == 0;
  }
  RemoveEnded(mixer);
}

void AudioMixer::StopAll() {
  Mixer& mixer = TheMixer();
  std::lock_guard lock(mixer.mutex);
  mixer.voices.clear();
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
  Mixer& mixer = TheMixer();
  std::lock_guard lock(mixer.mutex);
  if (Voice* voice = Find(mixer, id)) voice->volume = std::clamp(volume, 0.0f, 4.0f);
}

void AudioMixer::SetPitch(VoiceId id, float pitch) {
  Mixer& mixer = TheMixer();
  std::lock_guard lock(mixer.mutex);
  if (Voice* voice = Find(mixer, id)) voice->pitch = std::clamp(pitch, 0.05f, 8.0f);
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
  Mixer& mixer = TheMixer();
  std::lock_guard lock(mixer.mutex);
  if (Voice* voice = Find(mixer, id)) voice->paused = paused;
}

bool AudioMixer::IsPlaying(VoiceId id) {
  Mixer& mixer = TheMixer();
  std::lock_guard lock(mixer.mutex);
  return Find(mixer, id) != nullptr;
}

void AudioMixer::SetMasterVolume(float volume) {
  Mixer& mixer = TheMixer();
  std::lock_guard lock(mixer.mutex);
  mixer.master = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::Update(float unscaledDeltaTime) {
  Mixer& mixer = TheMixer();
  std::lock_guard lock(mixer.mutex);
  if (mixer.device == 0 && unscaledDeltaTime > 0) {
    for (auto& voice : mixer.voices) {
      if (voice.paused || voice.finished) continue;
      voice.finished = !Advance(voice, double(unscaledDeltaTime) * voice.pitch * voice.clip->sampleRate);
    }
  }
  RemoveEnded(mixer);
}

std::vector<VoiceInfo> AudioMixer::Voices() {
  Mixer& mixer = TheMixer();
  std::lock_guard lock(mixer.mutex);
  std::vector<VoiceInfo> infos;
  for (const auto& voice : mixer.voices) {
    if (voice.stopping || voice.finished) continue;
    infos.push_back({voice.id, voice.clip->name, voice.volume, voice.pitch, voice.loop, voice.paused,
                     float(voice.position / voice.clip->sampleRate)});
  }
  return infos;
}

void AudioMixer::Mix(std::span<float> out, int outputRate) {
  std::fill(out.begin(), out.end(), 0.0f);
  if (outputRate <= 0 || out.size() < 2) return;
  Mixer& mixer = TheMixer();
  std::lock_guard lock(mixer.mutex);
  for (auto& voice : mixer.voices)
    if (!voice.finished) MixVoice(mixer, voice, out, outputRate);
  RemoveEnded(mixer);
  for (float& sample : out) sample = Limit(sample);
}

}  // namespace engine
