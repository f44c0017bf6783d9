/*
 * Paces an enemy's melee swing and deals its damage. AllowAction and CheckPlayer only test; Action
 * stamps lastShoot and raises isAttacking_. Check4Hit then strikes, and EndCheck4Hit schedules
 * EndAttack, which lowers the flag again.
 */
#include "enemies/EnemyMeleeAttack.h"

#include "core/SoundManager.h"
#include "enemies/AttackPoint.h"
#include "engine/base/Time.h"
#include "engine/physics/Physics.h"
#include "player/DamageInterfaces.h"

using namespace engine;
using enemy_attack::PointOf2;

namespace {
constexpr float kRecoverAfterSwing = 1;  // seconds from the end of the swing until it may swing again
}

void EnemyMeleeAttack::Declare(TypeBuilder<EnemyMeleeAttack>& t) {
  t.Field("targetPlayer", &EnemyMeleeAttack::targetPlayer);
  t.Field("checkPoint", &EnemyMeleeAttack::checkPoint);
  t.Field("meleePoint", &EnemyMeleeAttack::meleePoint);
  t.Field("detectDistance", &EnemyMeleeAttack::detectDistance).Min(0);
  t.Field("meleeRate", &EnemyMeleeAttack::meleeRate).Min(0);
  t.Field("MeleeObj", &EnemyMeleeAttack::meleeObject);
  t.Field("meleeAttackZone", &EnemyMeleeAttack::meleeAttackZone).Min(0);
  t.Field("meleeDamage", &EnemyMeleeAttack::meleeDamage);
  t.Field("soundAttacks", &EnemyMeleeAttack::soundAttacks);
  // EndCheck4Hit asks for "EndAttack" by this name, so the two strings must stay equal.
  t.Op("Check4Hit", &EnemyMeleeAttack::Check4Hit);
  t.Op("EndCheck4Hit", &EnemyMeleeAttack::EndCheck4Hit);
  t.Op("EndAttack", &EnemyMeleeAttack::EndAttack);
}

// The comparison is strict and lastShoot starts at 0: with a meleeRate of 1 the first swing has to
// wait until game time has passed 1 second.
bool EnemyMeleeAttack::AllowAction() {
  return Time::time() - lastShoot > meleeRate;
}

bool EnemyMeleeAttack::CheckPlayer(bool isFacingRight) {
  const Vec2 from = PointOf2(checkPoint, gameObject());
  return Physics::Raycast(from, enemy_attack::Facing(isFacingRight), detectDistance, targetPlayer).has_value();
}

void EnemyMeleeAttack::Action() {
  lastShoot = float(Time::time());
  isAttacking_ = true;
}

// The zero-length cast tests the circle where it stands. A miss still counts in swings.
void EnemyMeleeAttack::Check4Hit() {
  const Vec2 at = PointOf2(meleePoint, gameObject());
  if (auto hit = Physics::CircleCast(at, meleeAttackZone, {0, 0}, 0, targetPlayer); hit && hit->object)
    if (auto* victim = hit->object->GetComponent<ICanTakeDamage>())
      victim->TakeDamage(meleeDamage, {0, 0}, &gameObject(), {hit->point.x, hit->point.y, 0});
  ++swings;
  SoundManager::PlaySfx(soundAttacks);  // the swing is heard whether it lands or not
}

void EnemyMeleeAttack::EndCheck4Hit() {
  // Drops an EndAttack still pending, so the recovery is counted from the latest swing.
  CancelInvoke();
  Invoke("EndAttack", kRecoverAfterSwing);
}

INKBLADE_COMPONENT(EnemyMeleeAttack)
