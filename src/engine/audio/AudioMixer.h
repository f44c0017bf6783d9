#pragma once
// Plays clips on voices: through the sound device (OpenAL), or silently with the same bookkeeping.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/ObjectRef.h"

namespace engine {

struct AudioClip;

/// Names one playing sound; ids are never reused. 0 (kNoVoice) means "nothing plays".
using VoiceId = uint32_t;
constexpr VoiceId kNoVoice = 0;

/// Where a voice is heard from. Distances are world units in the plane of the level; the listener
/// (SetListener) stands in that plane too, so a range means what it says on screen.
struct VoicePlace {
  Vec2 position;           ///< where it sounds; followed from `follow` while that object lives
  ObjectRef follow;        ///< the object the voice moves with, if any
  float spatialBlend = 1;  ///< 0: as loud everywhere; 1: fades fully with distance; between: fades part way
  float minDistance = 1;   ///< full volume up to this distance
  float maxDistance = 20;  ///< the fade ends here (silent at blend 1); about a screen's width by default
};

/// What one voice is doing, for tests and debug overlays.
struct VoiceInfo {
  VoiceId id = kNoVoice;
  std::string clip;  ///< the clip's name
  float volume = 1;  ///< 0..4, as asked for (1 = the clip as made)
  float heard = 1;   ///< volume after the distance fade, at the listener (before the master volume)
  float pitch = 1;   ///< playback speed factor
  bool loop = false;
  bool paused = false;
  bool placed = false;  ///< heard from a place in the level
  float position = 0;   ///< seconds into the clip
};

/// Plays up to kMaxVoices clips. Two backends with the same bookkeeping:
/// - device: an OpenAL device and context, one OpenAL source per voice, one buffer per clip;
/// - silent: no device; Update moves the voices on by the time that passed.
/// Before Init, and after Shutdown, the mixer is silent. A clip must outlive the voices that play it
/// (AudioLibrary's clips live until SetRoots, which stops every voice).
class AudioMixer {
 public:
  static constexpr int kMaxVoices = 32;

  /// Starts the silent backend, or opens the sound device (`device` names one; nullptr is the system's
  /// default). When no device opens, logs a warning and runs silent. Returns true when a device is open.
  static bool Init(bool silent, const char* device = nullptr);
  /// Opens a device that plays into memory instead of a speaker: Render pulls `sampleRate` stereo
  /// frames from it. Tests and tools use it to hear what the device would play. False (and silent)
  /// when OpenAL cannot make one.
  static bool InitLoopback(int sampleRate);
  /// Stops every voice and closes the device.
  static void Shutdown();
  /// True unless a device is open.
  static bool IsSilent();

  /// Starts `clip`; returns kNoVoice for a null or empty clip. When every voice is busy the oldest
  /// non-looping voice makes room (or the oldest voice, if all loop).
  /// `volume` 0..4, `pitch` speed factor (2 = an octave up and half as long); a voice without a
  /// `place` sounds the same wherever the listener is.
  static VoiceId Play(const AudioClip* clip, float volume = 1.0f, float pitch = 1.0f, bool loop = false,
                      const VoicePlace* place = nullptr);
  /// Ends the voice. Unknown ids are ignored.
  static void Stop(VoiceId voice);
  static void StopAll();
  static void SetVolume(VoiceId voice, float volume);
  static void SetPitch(VoiceId voice, float pitch);
  static void SetPaused(VoiceId voice, bool paused);
  /// True from Play until the voice ends or is stopped; a paused voice is still playing.
  static bool IsPlaying(VoiceId voice);
  /// Gain applied to every voice, 0..1 (default 1).
  static void SetMasterVolume(float volume);
  /// Where the ears are (usually the camera); placed voices fade and pan by their distance from it.
  static void SetListener(Vec2 position);

  /// Call once a frame with real (unscaled) seconds: moves placed voices with the objects they follow,
  /// moves the silent backend's voices on, and ends the non-looping ones that reached their end.
  /// Costs what plays, not what exists.
  static void Update(float unscaledDeltaTime);

  /// The voices that are playing, oldest first.
  static std::vector<VoiceInfo> Voices();

  /// On a loopback device (InitLoopback), renders the next frames into interleaved stereo `out`;
  /// elsewhere fills it with silence.
  static void Render(std::span<float> out);

  /// Stops every voice and forgets the device's copies of clips; AudioLibrary calls it when it drops
  /// its clips.
  static void ForgetClips();
};

}  // namespace engine
