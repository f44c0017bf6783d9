/*
 * Moves its UiGroup's opacity along a cosine wave; without a group on the object it does nothing.
 */
#include "menu/PulseGlow.h"

#include <cmath>
#include <numbers>

#include "engine/base/Time.h"
#include "engine/object/Object.h"

void PulseGlow::Declare(engine::TypeBuilder<PulseGlow>& t) {
  t.Field("low", &PulseGlow::low).Min(0).Max(1);
  t.Field("high", &PulseGlow::high).Min(0).Max(1);
  t.Field("period", &PulseGlow::period).Min(0.05);
}

void PulseGlow::Awake() { group_ = gameObject().GetComponent<engine::UiGroup>(); }

void PulseGlow::Update() {
  if (!group_) return;
  // The phase wraps within 0 to 1. At 0.25 the wave is 0.5, so limits of 0.25 and 1 give an
  // opacity of 0.625.
  phase_ = std::fmod(phase_ + engine::Time::deltaTime() / period, 1.f);
  const float wave = 0.5f - 0.5f * std::cos(phase_ * 2 * std::numbers::pi_v<float>);
  group_->alpha = low + (high - low) * wave;
}

INKBLADE_COMPONENT(PulseGlow)
