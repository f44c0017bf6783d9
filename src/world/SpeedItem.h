#pragma once
// A pickup that makes the player run faster for a while.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"

class SpeedItem : public engine::Component {
 public:
  float mulSpeed = 1.5f;  ///< running speed multiplier
  float time = 10;        ///< seconds
  const engine::ObjectTemplate* Effect = nullptr;
  const engine::AudioClip* sound = nullptr;
  bool allowShadowEffect = true;  ///< the after-image trail while fast
  float soundVolume = 0.5f;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<SpeedItem>& t);

 private:
  bool taken_ = false;
};
