#pragma once
// The mixing backend: plays clips on voices, through the sound device or silently.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct AudioClip;

/// Names one playing sound; ids are never reused. 0 (kNoVoice) means "nothing plays".
using VoiceId = uint32_t;
constexpr VoiceId kNoVoice = 0;

/// What one voice is doing, for tests and debug overlays.
struct VoiceInfo {
  VoiceId id = kNoVoice;
  std::string clip;  ///< the clip's name
  float volume = 1;  ///< 0..1 (may go above 1 to boost)
  float pitch = 1;   ///< playback speed factor
  bool loop = false;
  bool paused = false;
  float position = 0;  ///< seconds into the clip
};

/// Mixes up to kMaxVoices clips. Two backends with the same bookkeeping:
/// - real: an SDL audio device whose thread mixes the voices as it needs samples;
/// - silent: no device; Update advances the voices by the time that passed.
/// Before Init, and after Shutdown, the mixer behaves as the silent backend. Call Shutdown
/// before the program ends so the device thread stops first.
/// A clip must outlive the voices that play it (AudioLibrary's clips live until SetRoots,
/// which stops every voice).
class AudioMixer {
 public:
  static constexpr int kMaxVoices = 32;

  /// Starts the silent backend, or opens the sound device; when the device cannot be opened
  /// logs a warning and runs silent. Returns true when a device is open.
  static bool Init(bool silent);
  static void Shutdown();
  /// True unless a device is open.
  static bool IsSilent();

  /// Starts `clip`; returns kNoVoice for a null or empty clip. When every voice is busy the
  /// oldest non-looping voice makes room (or the oldest voice, if all loop).
  /// `volume` 0..1, `pitch` speed factor (2 = an octave up and half as long).
  static VoiceId Play(const AudioClip* clip, float volume = 1.0f, float pitch = 1.0f, bool loop = false);
  /// Ends the voice (with a few milliseconds' fade on the device). Unknown ids are ignored.
  static void Stop(VoiceId voice);
  static void StopAll();
  static void SetVolume(VoiceId voice, float volume);
  static void SetPitch(VoiceId voice, float pitch);
  static void SetPaused(VoiceId voice, bool paused);
  /// True from Play until the voice ends or is stopped; a paused voice is still playing.
  static bool IsPlaying(VoiceId voice);
  /// Gain applied to every voice, 0..1 (default 1).
  static void SetMasterVolume(float volume);

  /// Call once a frame with real (unscaled) seconds: moves the silent backend's voices on and
  /// ends the non-looping ones that reached their end.
  static void Update(float unscaledDeltaTime);

  /// The voices that are playing, oldest first.
  static std::vector<VoiceInfo> Voices();

  /// Mixes the next frames of every voice into interleaved stereo `out` (which it overwrites)
  /// at `outputRate` samples per second, and moves the voices on. The device thread does this
  /// on the real backend; on the silent backend a tool or test may call it to hear the mix.
  static void Mix(std::span<float> out, int outputRate);
};

}  // namespace engine
