/*
 * Runs the object along x at a constant speed, in a direction worked out once in Start from its y
 * rotation. Start also saves the starting position and schedules destruction after timeLive;
 * TakeDamage ends the run sooner by returning to that position and deactivating the object.
 */
#include "enemies/FireEvil.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"
#include "enemies/EnemyCompanions.h"

using namespace engine;

void FireEvil::Declare(TypeBuilder<FireEvil>& t) {
  t.Field("speed", &FireEvil::speed);
  t.Field("showUpSound", &FireEvil::showUpSound);
  t.Field("deadSound", &FireEvil::deadSound);
  t.Field("timeLive", &FireEvil::timeLive).Min(0);
}

void FireEvil::Start() {
  // fabs makes -180 count like 180, so both give -1; exactly 90 or 270 still runs right.
  const float turned = std::fabs(gameObject().localEulerAngles().y);
  _direction = turned > 90 && turned < 270 ? -1.f : 1.f;  // turned about the vertical axis runs left
  old_position = gameObject().position();
  Destroy(gameObject(), timeLive);
}

void FireEvil::OnEnable() {
  if (GameManager::Instance && GameManager::Instance->State == GameState::Playing) SoundManager::PlaySfx(showUpSound);
}

void FireEvil::Update() {
  gameObject().Translate({speed * Time::deltaTime() * _direction, 0, 0});
}

void FireEvil::TakeDamage(int, Vec2, SceneObject*, Vec3) {
  gameObject().SetPosition(old_position);
  SoundManager::PlaySfx(deadSound);
  if (auto* loot = gameObject().GetComponent<ISpawnItem>()) loot->SpawnItem();
  gameObject().SetActive(false);
}

INKBLADE_COMPONENT(FireEvil)
