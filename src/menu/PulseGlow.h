#pragma once
// A glow that breathes: its group's opacity swings between `low` and `high` once a `period`, marking
// the next level to play on the map.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiGroup.h"

class PulseGlow : public engine::Component {
 public:
  float low = 0.25f, high = 1, period = 1.2f;
  void Awake() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<PulseGlow>& t);

 private:
  engine::Ref<engine::UiGroup> group_;
  float phase_ = 0;
};
