/*
 * Fires an enemy's shots singly or in bursts, paced by one shared time stamp, lastShoot. A
 * successful AllowAction sets the stamp, and Shoot starts ShotSequence, which fires one shot.
 * Within a burst the sequence then waits and moves the stamp far back, so that the next
 * AllowAction passes; the burst's last shot leaves it, and the full shootingRate applies.
 */
#include "enemies/EnemyRangeAttack.h"

#include "core/SoundManager.h"
#include "enemies/AimHelperEnemy.h"
#include "enemies/AttackPoint.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/Pool.h"
#include "player/Projectile.h"
#include "player/TemplateKinds.h"
#include "world/HazardHelpers.h"

using namespace engine;

namespace {
// lastShoot for "the next AllowAction passes now", early in a level as well as late.
constexpr float kLongAgo = -1e9f;
}  // namespace

void EnemyRangeAttack::Declare(TypeBuilder<EnemyRangeAttack>& t) {
  t.Field("allowAimPlayer", &EnemyRangeAttack::allowAimPlayer);
  t.Field("firePoint", &EnemyRangeAttack::firePoint);
  t.Field("bulletSpeed", &EnemyRangeAttack::bulletSpeed);
  t.Field("damage", &EnemyRangeAttack::damage);
  t.Field("bullet", &EnemyRangeAttack::bullet);
  t.Field("shootingRate", &EnemyRangeAttack::shootingRate).Min(0);
  t.Field("multiShoot", &EnemyRangeAttack::multiShoot).Min(1);
  t.Field("multiShootRate", &EnemyRangeAttack::multiShootRate).Min(0);
  t.Field("soundAttack", &EnemyRangeAttack::soundAttack);
}

std::string EnemyRangeAttack::DataProblem() const {
  return KindProblem<Projectile>("bullet", bullet, "Projectile");
}

// Not a pure test: a true result uses up the turn. With a shootingRate of 2 and a stamp of 10, it
// refuses at 12 and accepts at 12.1, which becomes the new stamp.
bool EnemyRangeAttack::AllowAction() {
  if (Time::time() - lastShoot <= shootingRate) return false;
  lastShoot = float(Time::time());
  return true;
}

void EnemyRangeAttack::Shoot(bool isFacingRight) {
  StartCoroutine(ShotSequence(isFacingRight));
}

// With multiShoot 3, shots one and two raise the counter to 1 and 2 and reopen AllowAction after
// the wait; shot three resets it to 0.
Task EnemyRangeAttack::ShotSequence(bool isFacingRight) {
  FireOne(isFacingRight);
  if (++multiShootCounter >= multiShoot) {
    multiShootCounter = 0;
    co_return;
  }
  co_await WaitForSeconds(multiShootRate);
  lastShoot = kLongAgo;
}

void EnemyRangeAttack::FireOne(bool isFacingRight) {
  if (!bullet) return;  // reported by the level checker
  float angle = isFacingRight ? 0 : 180;
  // When no player is found, the shot keeps the straight angle of 0 or 180.
  if (allowAimPlayer)
    if (Player* player = hazards::FindPlayer()) angle = AimHelperEnemy::Aim(gameObject(), player->gameObject(), isFacingRight);
  Vec3 at = enemy_attack::PointOf(firePoint, gameObject());
  at.z = 0;
  // The shot stays inactive until its data and angle are set.
  SceneObject* shot = Pool::Spawn(*bullet, at, false);
  auto* projectile = shot ? shot->GetComponent<Projectile>() : nullptr;
  if (!projectile) {
    Log::Error("EnemyRangeAttack on '" + gameObject().Path() + "': field 'bullet' has no Projectile");
    return;
  }
  projectile->Initialize(&gameObject(), enemy_attack::Facing(isFacingRight), {1, 1}, false, false, damage,
                         bulletSpeed);
  shot->SetLocalEulerAngles({0, 0, angle});  // after Initialize, which points it along the facing
  shot->SetActive(true);
  ++shotsFired;
  SoundManager::PlaySfx(soundAttack);
}

INKBLADE_COMPONENT(EnemyRangeAttack)
