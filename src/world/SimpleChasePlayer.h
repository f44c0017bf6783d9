#pragma once
// A chaser that appears, runs along its x axis to its end point with a droning engine sound, turns and
// runs back, and vanishes at its start. A player respawn sends it home.
#include "core/GameState.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

class SimpleChasePlayer : public engine::Component, public IListener {
 public:
  float speed = 10;  ///< units per second along its x axis; the sign gives the direction
  const engine::AudioClip* soundShowUp = nullptr;
  engine::Ref<engine::SpriteRenderer> image;
  engine::Vec3 originalPos;
  engine::ObjectRef endPoint;
  engine::Vec3 endPos;
  const engine::AudioClip* sound = nullptr;  ///< the looping engine sound
  engine::Ref<engine::AudioSource> EngineAudio;
  bool isMovingBack = false;

  void IOnRespawn() override;
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  static void Declare(engine::TypeBuilder<SimpleChasePlayer>& t);
};
