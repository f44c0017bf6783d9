#pragma once
// The level-end flag, and the level's camera bounds.
#include "core/CheckedData.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

class GameFinishFlag : public engine::Component, public ILevelLandmark {
 public:
  const engine::AudioClip* sound = nullptr;
  LevelLandmark Landmark() const override { return {.kind = LevelLandmark::Kind::Finish}; }
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<GameFinishFlag>& t) { t.Field("sound", &GameFinishFlag::sound); }
};

/// Hands the level's visible area to the level camera when the level starts.
class LevelCameraBounds : public engine::Component, public ILevelLandmark {
 public:
  float limitLeft = -6, limitRight = 1000, limitDown = -3, limitUp = 1000;
  LevelLandmark Landmark() const override;
  void Awake() override;
  static void Declare(engine::TypeBuilder<LevelCameraBounds>& t);
};
