#pragma once
// The boss's health bar on the heads-up display: its icon and a bar scaled to the health left. Hidden
// until a boss fight starts and again once the boss has no health.
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"

class BossHealthbar : public engine::Component, public engine::HasInstance<BossHealthbar> {
 public:
  engine::Ref<engine::UiImage> bossIcon;
  engine::ObjectRef forceGroundSprite;  ///< the bar, scaled horizontally to the fraction of health
  float maxHealth = 1;
  engine::Ref<engine::UiGroup> canvasG;

  void Init(const engine::Sprite* icon, int _maxHealth);
  void UpdateHealth(int current);
  /// The fraction of health shown (may fall below 0).
  float fraction() const { return fraction_; }

  void Awake() override;
  static void Declare(engine::TypeBuilder<BossHealthbar>& t);

 private:
  float fraction_ = 1;
};
