#pragma once
// A sound source on a scene object: one clip, looping or not, with volume, mute and pitch; PlayOneShot
// overlaps short effects on top. With a spatial blend above 0 it is heard from its object, fading over
// its range as the listener moves away. Clip fields in data name a sound description
// (assets/sounds/NAME.json).
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/object/Component.h"
#include "engine/object/FieldCodec.h"
#include "engine/object/TypeRegistry.h"

namespace engine {

template <>
struct FieldCodec<const AudioClip*> {
  static std::string Kind() { return "sound"; }
  static bool Read(const nlohmann::json& v, const AudioClip*& out, std::string& error);
  static nlohmann::json Write(const AudioClip* c);
};

class AudioSource : public Component {
 public:
  const AudioClip* clip = nullptr;
  bool loop = false;
  bool playOnAwake = false;
  float volume = 1;
  float pitch = 1;
  bool mute = false;
  /// 0: heard the same everywhere; 1: heard from the object, silent beyond maxDistance; between: fades
  /// only part way.
  float spatialBlend = 0;
  /// World units: full volume up to minDistance, fading linearly until maxDistance (which must lie
  /// beyond it; a bad range is reported and mended).
  float minDistance = 1;
  float maxDistance = 20;

  void Play();
  void Stop();
  bool isPlaying() const;
  /// Plays `c` once on top of whatever this source plays, at volume × `volumeScale`.
  void PlayOneShot(const AudioClip* c, float volumeScale = 1);
  /// Applies volume, mute and pitch changes to the playing voice.
  void Refresh();
  void SetVolume(float v) {
    volume = v;
    Refresh();
  }
  void SetMute(bool m) {
    mute = m;
    Refresh();
  }

  void OnEnable() override;
  void OnDisable() override;
  static void Declare(TypeBuilder<AudioSource>& t);

 private:
  float EffectiveVolume() const { return mute ? 0.f : volume; }
  VoiceId Start(const AudioClip* c, float voiceVolume, bool voiceLoop);
  VoicePlace Place();
  bool rangeChecked_ = false;  // a bad range is reported once per source
  VoiceId voice_ = kNoVoice;
};

}  // namespace engine
