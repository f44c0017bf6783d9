#pragma once
// The sound device through OpenAL Soft: one OpenAL source per voice, one buffer per clip. Only the
// mixer uses it; it keeps no bookkeeping of its own beyond which sources and buffers it made.
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine {

class OpenAlDevice {
 public:
  /// The device named `name` (nullptr: the default); nullptr with `error` set when none opens.
  static std::unique_ptr<OpenAlDevice> Open(const char* name, std::string& error);
  /// A device that plays into memory at `sampleRate`, pulled by Render.
  static std::unique_ptr<OpenAlDevice> OpenLoopback(int sampleRate, std::string& error);
  ~OpenAlDevice();
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  /// A source playing `clip` from its start, or 0 when the device cannot take it. `place` nullptr:
  /// heard at the listener.
  unsigned Start(const AudioClip& clip, float gain, float pitch, bool loop, const VoicePlace* place);
  void SetGain(unsigned source, float gain);
  void SetPitch(unsigned source, float pitch);
  void SetPaused(unsigned source, bool paused);
  void SetPosition(unsigned source, Vec2 position);
  /// Stops the source and keeps it for the next Start.
  void Stop(unsigned source);
  /// True once a source has played to its end.
  bool HasEnded(unsigned source);
  /// Seconds into its clip.
  float Seconds(unsigned source);
  void SetListener(Vec2 position, float gain);
  /// Loopback devices only: the next frames, interleaved stereo floats.
  void Render(std::span<float> out);
  /// Deletes every buffer; call with no source playing.
  void ForgetClips();

 private:
  explicit OpenAlDevice(ALCdevice* device);
  bool MakeContext(const int* attributes, std::string& error);
  unsigned BufferFor(const AudioClip& clip);
  void Place(unsigned source, const VoicePlace* place);

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  LPALCRENDERSAMPLESSOFT render_ = nullptr;  // loopback devices only
  bool sourceRadius_ = false;          // AL_EXT_SOURCE_RADIUS: near sounds spread instead of panning hard
  std::vector<unsigned> freeSources_;  // made, not playing; every source is here when none plays
  std::unordered_map<uint64_t, unsigned> buffers_;  // by clip serial
};

}  // namespace engine
