/*
 * Update moves the dart along a straight line and calls Hit at the end, which schedules the
 * object's destruction. OnDisable then reports to DartButtonManager, and `hit_` decides whether
 * the waiting button acts or is dropped.
 */
#include "menu/DartChooseUiFx.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"
#include "menu/DartButtonManager.h"

namespace {
constexpr float kVolume = 0.6f;
}

void DartChooseUiFx::Start() {
  SoundManager::PlaySfx(startSound, kVolume);
  if (dart) dart->anchoredPosition = flightFrom;
}

void DartChooseUiFx::Update() {
  if (hit_) return;
  // Unscaled time keeps the dart flying at the same speed whatever the time scale is.
  flown_ += engine::Time::unscaledDeltaTime();
  // With a flight time of 0.25 and 0.1 flown, t is 0.4 and the dart stands at 0.6 of (-260, 150),
  // which is (-156, 90). A flight time of 0 hits on the first Update.
  const float t = flightTime > 0 ? std::min(flown_ / flightTime, 1.0f) : 1.0f;
  if (dart) dart->anchoredPosition = flightFrom * (1 - t);
  if (t >= 1) Hit();
}

void DartChooseUiFx::Hit() {
  // Hit is also a named operation, so it can come before Update gets there; the second call does
  // nothing.
  if (hit_) return;
  hit_ = true;
  SoundManager::PlaySfx(hitSound, kVolume);
  if (hitFX) engine::Instantiate(*hitFX, gameObject().parent());
  engine::Destroy(gameObject(), callFunctionDelay);
}

void DartChooseUiFx::OnDisable() {
  DartButtonManager* manager = DartButtonManager::Instance.get();
  if (manager && hit_)
    manager->CallButtonAction();
  else if (manager)
    manager->DropButtonAction();
  engine::Destroy(gameObject());
}

void DartChooseUiFx::Declare(engine::TypeBuilder<DartChooseUiFx>& t) {
  t.Field("callFunctionDelay", &DartChooseUiFx::callFunctionDelay).Min(0);
  t.Field("hitFX", &DartChooseUiFx::hitFX);
  t.Field("startSound", &DartChooseUiFx::startSound);
  t.Field("hitSound", &DartChooseUiFx::hitSound);
  t.Field("shakeCamera", &DartChooseUiFx::shakeCamera);
  t.Field("dart", &DartChooseUiFx::dart);
  t.Field("flightFrom", &DartChooseUiFx::flightFrom);
  t.Field("flightTime", &DartChooseUiFx::flightTime).Min(0);
  t.Op("Hit", &DartChooseUiFx::Hit);
}

INKBLADE_COMPONENT(DartChooseUiFx)
