#pragma once
// Small self-contained visuals: a flip-book over a sprite sheet's animation, timed deactivation (how
// pooled effects end), and the checkpoint lantern that lights when the player passes.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"

/// Plays one animation of a sprite sheet on the object's sprite renderer (the first one when unnamed).
class SpriteFlipBook : public engine::Component {
 public:
  std::string sheet;
  std::string animation;
  float speed = 1;
  void OnEnable() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<SpriteFlipBook>& t);

 private:
  const engine::SpriteAnimation* clip_ = nullptr;
  float time_ = 0;
};

/// Deactivates its object `time` seconds after each activation.
class AutoDisable : public engine::Component {
 public:
  float time = 1;
  void OnEnable() override;
  void Disable();
  static void Declare(engine::TypeBuilder<AutoDisable>& t);
};

/// A checkpoint's lantern: lights up (once) when the player touches it.
class CheckpointLantern : public engine::Component {
 public:
  const engine::Sprite* litSprite = nullptr;
  const engine::AudioClip* sound = nullptr;
  bool isLit = false;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<CheckpointLantern>& t);
};
