#pragma once
// A pickup that switches the level's coin magnet on for `timeUse` seconds.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"

class MagnetItem : public engine::Component {
 public:
  float timeUse = 10;
  const engine::ObjectTemplate* Effect = nullptr;
  const engine::AudioClip* sound = nullptr;
  float soundVolume = 0.5f;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<MagnetItem>& t);

 private:
  bool taken_ = false;
};
