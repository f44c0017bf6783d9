#pragma once
// Positional and conditional sounds placed in a level.
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

/// Switches the music once when the player enters its area.
class ChangeGameMusic : public engine::Component {
 public:
  const engine::AudioClip* gameMusic = nullptr;
  bool isWorked = false;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<ChangeGameMusic>& t);
};

/// A looping sound on an object, played by the object's own sound source.
class Sound3DObject : public engine::Component {
 public:
  const engine::AudioClip* loop3DSound = nullptr;
  engine::Ref<engine::AudioSource> ascr;
  void Start() override;
  static void Declare(engine::TypeBuilder<Sound3DObject>& t);
};

/// A loop heard only while its object moves near the player.
class PlaySoundWhenObjMovingHelper : public engine::Component {
 public:
  float volume = 0.6f;
  const engine::AudioClip* movingSound = nullptr;
  float playDistancePlayer = 6;
  engine::Ref<engine::AudioSource> soundScr;
  engine::Vec3 lastPos;
  void Start() override;
  void CheckingMoving();
  static void Declare(engine::TypeBuilder<PlaySoundWhenObjMovingHelper>& t);
};

/// A loop heard while the player is near.
class PlaySoundWhenPlayerInRange : public engine::Component {
 public:
  float volume = 0.6f;
  const engine::AudioClip* movingSound = nullptr;
  float playDistancePlayer = 6;
  engine::Ref<engine::AudioSource> soundScr;
  void Start() override;
  void CheckingPlayer();
  static void Declare(engine::TypeBuilder<PlaySoundWhenPlayerInRange>& t);
};
