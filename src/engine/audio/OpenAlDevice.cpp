/*
 * Drives OpenAL for the mixer: opens a real or an in-memory device, makes its context current, and
 * plays clips on sources. Start uploads a clip the first time it is heard, takes a source from the
 * free list or makes one, and sets it up; Stop empties the source and puts it back on the list.
 * Buffers stay until ForgetClips. The caller must stop every source before ForgetClips or
 * destruction, because OpenAL does not delete a buffer that a source still holds.
 */
#include "engine/audio/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

std::string AlcError(ALCdevice* device, const char* what) {
  // Reading the error also clears it, so the code is fetched once and kept for both the text and
  // the test.
  ALCenum code = alcGetError(device);
  const ALCchar* text = alcGetString(device, code);
  return std::string(what) + " (" + (text && code != ALC_NO_ERROR ? text : "no reason given") + ")";
}

}  // namespace

OpenAlDevice::OpenAlDevice(ALCdevice* device) : device_(device) {}

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(const char* name, std::string& error) {
  ALCdevice* device = alcOpenDevice(name);
  if (device == nullptr) {
    // OpenAL's error code here is often a leftover of an earlier call, so it is not shown.
    error = name ? std::string("cannot open the sound device '") + name + "'" : "cannot open a sound device";
    return nullptr;
  }
  // Owned before the context is made, so a failure in MakeContext closes the device through the
  // destructor.
  std::unique_ptr<OpenAlDevice> opened(new OpenAlDevice(device));
  const int attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
  if (!opened->MakeContext(attributes, error)) return nullptr;
  return opened;
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenLoopback(int sampleRate, std::string& error) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    error = "this OpenAL cannot play into memory (no ALC_SOFT_loopback)";
    return nullptr;
  }
  auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr;
  if (device == nullptr) {
    error = AlcError(nullptr, "cannot open a loopback device");
    return nullptr;
  }
  std::unique_ptr<OpenAlDevice> opened(new OpenAlDevice(device));
  // Stays null if the function is not found; Render then delivers silence.
  opened->render_ =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
  // Render hands over interleaved stereo floats, so the channel and type attributes here must stay
  // in step with it. The list ends with 0.
  const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,
                            sampleRate,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            ALC_OUTPUT_LIMITER_SOFT,
                            ALC_TRUE,
                            0};
  if (!opened->MakeContext(attributes, error)) return nullptr;
  return opened;
}

bool OpenAlDevice::MakeContext(const int* attributes, std::string& error) {
  context_ = alcCreateContext(device_, attributes);
  if (context_ == nullptr || !alcMakeContextCurrent(context_)) {
    error = AlcError(device_, "cannot start sound on the device");
    return false;
  }
  // Ranges fade linearly from the near to the far distance; a voice's spatial blend is its rolloff.
  alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
  alDopplerFactor(0);  // voices carry no velocity
  // Asked only now because the query needs a current context.
  sourceRadius_ = alIsExtensionPresent("AL_EXT_SOURCE_RADIUS");
  return true;
}

OpenAlDevice::~OpenAlDevice() {
  if (context_) {
    // The order matters: sources go before the buffers they may hold, both need the context still
    // current, and the context goes before its device. Only sources on the free list are deleted
    // here.
    for (unsigned source : freeSources_) alDeleteSources(1, &source);
    ForgetClips();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_) alcCloseDevice(device_);
}

unsigned OpenAlDevice::BufferFor(const AudioClip& clip) {
  auto found = buffers_.find(clip.serial);
  if (found != buffers_.end()) return found->second;
  ALuint buffer = 0;
  // Clears an error left by an earlier call, so the check below sees only this upload.
  alGetError();
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(), ALsizei(clip.samples.size() * sizeof(int16_t)),
               clip.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_.emplace(clip.serial, buffer);
  return buffer;
}

// 0 stands for failure throughout, as OpenAL never hands it out as a source name. Every setting is
// written on each start because a reused source still carries those of its last voice.
unsigned OpenAlDevice::Start(const AudioClip& clip, float gain, float pitch, bool loop,
                             const VoicePlace* place) {
  ALuint buffer = BufferFor(clip);
  if (buffer == 0) return 0;
  ALuint source = 0;
  if (!freeSources_.empty()) {
    source = freeSources_.back();
    freeSources_.pop_back();
  } else {
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    // OpenAL caps a source's gain at 1 by default, which would flatten volumes up to 4. The cap
    // stays with the source, so reuse need not set it again.
    alSourcef(source, AL_MAX_GAIN, 4.0f);
  }
  alSourcei(source, AL_BUFFER, ALint(buffer));
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(source, AL_GAIN, gain);
  alSourcef(source, AL_PITCH, pitch);
  Place(source, place);
  alSourcePlay(source);
  return source;
}

void OpenAlDevice::Place(unsigned source, const VoicePlace* place) {
  if (place == nullptr) {
    // Position 0 relative to the listener moves along with it, and a rolloff of 0 switches the
    // distance fade off, whatever range the source had before.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    // Spread around the listener, as loud as a placed voice at the listener's own place.
    if (sourceRadius_) alSourcef(source, AL_SOURCE_RADIUS, 1);
    return;
  }
  alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
  alSource3f(source, AL_POSITION, place->position.x, place->position.y, 0);
  alSourcef(source, AL_REFERENCE_DISTANCE, place->minDistance);
  alSourcef(source, AL_MAX_DISTANCE, place->maxDistance);
  // Gain is 1 - blend * (distance - min) / (max - min). For a range of 1 to 20 at distance 10.5,
  // blend 1 gives 0.5 and blend 0.5 gives 0.75.
  alSourcef(source, AL_ROLLOFF_FACTOR, place->spatialBlend);
  if (sourceRadius_) alSourcef(source, AL_SOURCE_RADIUS, place->minDistance);
}

void OpenAlDevice::SetGain(unsigned source, float gain) {
  alSourcef(source, AL_GAIN, gain);
}

void OpenAlDevice::SetPitch(unsigned source, float pitch) {
  alSourcef(source, AL_PITCH, pitch);
}

void OpenAlDevice::SetPaused(unsigned source, bool paused) {
  // The state is checked because alSourcePlay on a playing or stopped source starts it again from
  // the beginning; only a paused one resumes.
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  if (paused && state == AL_PLAYING) alSourcePause(source);
  if (!paused && state == AL_PAUSED) alSourcePlay(source);
}

void OpenAlDevice::SetPosition(unsigned source, Vec2 position) {
  alSource3f(source, AL_POSITION, position.x, position.y, 0);
}

void OpenAlDevice::Stop(unsigned source) {
  alSourceStop(source);
  // Detaching the buffer lets ForgetClips delete it later, and works only on a stopped source.
  // Call Stop once per Start: a source listed twice would be given to two voices.
  alSourcei(source, AL_BUFFER, 0);
  freeSources_.push_back(source);
}

bool OpenAlDevice::HasEnded(unsigned source) {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  // A paused source reports AL_PAUSED, so it does not count as ended.
  return state == AL_STOPPED;
}

float OpenAlDevice::Seconds(unsigned source) {
  ALfloat seconds = 0;
  alGetSourcef(source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenAlDevice::SetListener(Vec2 position, float gain) {
  alListener3f(AL_POSITION, position.x, position.y, 0);
  alListenerf(AL_GAIN, gain);
}

void OpenAlDevice::Render(std::span<float> out) {
  // Filled first, so a device without render_ gives silence and an odd last float is still set.
  // The size is halved into frames: 1024 floats are 512 frames.
  std::fill(out.begin(), out.end(), 0.0f);
  if (render_ && out.size() >= 2) render_(device_, out.data(), ALCsizei(out.size() / 2));
}

void OpenAlDevice::ForgetClips() {
  for (auto& [serial, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  buffers_.clear();
}

}  // namespace engine
