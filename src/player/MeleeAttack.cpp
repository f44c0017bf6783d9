/*
 * Counts the swings of a combo and applies their hits. Attack only advances the counter and the
 * timer; the damage comes later, when the animation calls Check4Hit, which gathers the colliders
 * in a circle and passes them to Strike. ComboEnd frees the sword for a new combo, and Update
 * calls it as a fallback when the animation never does.
 */
#include "player/MeleeAttack.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/GlobalValue.h"
#include "core/SoundManager.h"
#include "engine/base/Time.h"
#include "engine/object/Pool.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/render/Effects.h"
#include "player/DamageInterfaces.h"
#include "player/Projectile.h"

using namespace engine;

void MeleeAttack::Declare(TypeBuilder<MeleeAttack>& t) {
  t.Field("CollisionMask", &MeleeAttack::CollisionMask);
  t.Field("multiDamage", &MeleeAttack::multiDamage);
  t.Field("damageToGive", &MeleeAttack::damageToGive);
  t.Field("pushObject", &MeleeAttack::pushObject);
  t.Field("MeleePoint", &MeleeAttack::MeleePoint);
  t.Field("areaSize", &MeleeAttack::areaSize).Min(0);
  t.Field("combo", &MeleeAttack::combo).Min(0);
  t.Field("comboTime", &MeleeAttack::comboTime).Min(0);
  t.Field("soundCombo1", &MeleeAttack::soundCombo1);
  t.Field("soundCombo2", &MeleeAttack::soundCombo2);
  t.Field("hitEffect", &MeleeAttack::hitEffect);
  t.Field("playEarthQuakeOnHit", &MeleeAttack::playEarthQuakeOnHit);
  t.Field("_eqTime", &MeleeAttack::_eqTime);
  t.Field("_eqSpeed", &MeleeAttack::_eqSpeed);
  t.Field("_eqSize", &MeleeAttack::_eqSize);
  t.Op("Check4Hit", &MeleeAttack::Check4Hit);
  t.Op("AnimMeleeAttack", &MeleeAttack::Check4Hit);  // the swing animations' name for their hit frame
  t.Op("PlaySoundAttack", &MeleeAttack::PlaySoundAttack);
  t.Op("ComboEnd", &MeleeAttack::ComboEnd);
}

void MeleeAttack::Awake() {
  anim_ = gameObject().GetComponent<Animator>();
}

void MeleeAttack::Start() {
  currentCombo = 0;
  // Read once, so the bonus stays fixed for this component from then on.
  extraDamage = int(GlobalValue::UpgradeItemPower("sword"));
}

void MeleeAttack::Update() {
  if (timer > 0) {
    timer -= Time::deltaTime();
    overdue_ = 0;
    return;
  }
  // A swing cut off before its last frame (the player hurt mid-swing) never calls ComboEnd, and the
  // sword would stay used up for good; long after any swing could still be playing, the combo ends.
  if (currentCombo == 0) return;
  // Counts only after the timer has run out: a single swing of 0.5 s without its ComboEnd is
  // released about 1 s after the press.
  overdue_ += Time::deltaTime();
  if (overdue_ > kHangingComboEnd) ComboEnd();
}

void MeleeAttack::Attack() {
  const int next = currentCombo + 1;
  // A press beyond the last swing changes nothing, not even the timer.
  if (next > combo) return;
  currentCombo = next;
  // Adds to the time left instead of restarting it: a second swing with 0.2 s remaining leaves 0.7
  // s at the default comboTime.
  timer += comboTime;
}

void MeleeAttack::PlaySoundAttack(int comboNumber) {
  if (comboNumber == 1) SoundManager::PlaySfx(soundCombo1);
  if (comboNumber == 2) SoundManager::PlaySfx(soundCombo2);
}

void MeleeAttack::ComboEnd() {
  currentCombo = 0;
  overdue_ = 0;
  if (anim_) anim_->SetInteger("combo_", 0);
}

void MeleeAttack::Check4Hit() {
  SceneObject* point = MeleePoint.get();
  // Without a MeleePoint the circle is centred on this object.
  const Vec2 centre = (point ? point : &gameObject())->position().xy();
  Physics::OverlapCircleAll(centre, areaSize, CollisionMask, found_);
  // Colliders that cannot be hurt do not use up a single-target swing; the search goes on to the
  // next one.
  for (Collider2D* collider : found_)
    if (Strike(*collider, centre) && !multiDamage) return;
}

bool MeleeAttack::Strike(Collider2D& collider, Vec2 centre) {
  SceneObject& other = collider.gameObject();
  if (&other == object()) return false;
  auto* victim = other.GetComponent<ICanTakeDamage>();
  if (!victim) return false;
  // Comes after the victim check, so a projectile is struck back only if it can also take damage.
  // It then receives no damage from the swing.
  if (auto* bullet = other.GetComponent<Projectile>())
    bullet->Reflect(GameManager::Instance ? GameManager::Instance->enemyLayer : LayerMask{});
  else
    victim->TakeDamage(damageToGive + extraDamage, pushObject, &gameObject(), {0, 0, 0});
  if (playEarthQuakeOnHit) CameraShake::Shake(_eqTime, _eqSpeed, _eqSize);
  if (hitEffect) {
    const Rect box = collider.bounds();  // the point of the victim nearest the blade
    // Clamping each axis gives the nearest point: a centre at (0, 1) and a box from (2, 0) to (3,
    // 2) give (2, 1). A centre inside the box is used as it is.
    const Vec2 at{std::clamp(centre.x, box.min.x, box.max.x), std::clamp(centre.y, box.min.y, box.max.y)};
    Pool::Spawn(*hitEffect, {at.x, at.y, 0});
  }
  return true;
}

INKBLADE_COMPONENT(MeleeAttack)
