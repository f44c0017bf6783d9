/*
 * Decides when an enemy may throw, then launches a bomb from the pool. AllowAction tests the time
 * and CheckPlayer the range. Action stamps the time and raises isAttacking_, and Throw lowers the
 * flag and sends the bomb off.
 */
#include "enemies/EnemyThrowAttack.h"

#include <cmath>

#include "enemies/AttackPoint.h"
#include "engine/base/Time.h"
#include "engine/object/FieldCodec.h"
#include "engine/object/Pool.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/Grenade.h"
#include "player/TemplateKinds.h"
#include "world/HazardHelpers.h"

using namespace engine;

namespace {
constexpr float kAngleFacingLeft = 135;  // degrees: up and back over the left shoulder

// The constant exists so that its initialiser registers the names that data uses for throwAction.
[[maybe_unused]] const bool kThrowEnums = DeclareEnum<ThrowAction>(
    {{"WaitPlayerInRange", ThrowAction::WaitPlayerInRange}, {"ThrowAuto", ThrowAction::ThrowAuto}});
}  // namespace

void EnemyThrowAttack::Declare(TypeBuilder<EnemyThrowAttack>& t) {
  t.Field("throwAction", &EnemyThrowAttack::throwAction);
  t.Field("angleThrow", &EnemyThrowAttack::angleThrow);
  t.Field("throwForce", &EnemyThrowAttack::throwForce);
  t.Field("addTorque", &EnemyThrowAttack::addTorque);
  t.Field("throwRate", &EnemyThrowAttack::throwRateSeconds).Min(0);
  t.Field("throwPosition", &EnemyThrowAttack::throwPosition);
  t.Field("_Grenade", &EnemyThrowAttack::_Grenade);
  t.Field("delayWhenContactGround", &EnemyThrowAttack::delayWhenContactGround).Min(0);
  t.Field("makeDamage", &EnemyThrowAttack::makeDamage);
  t.Field("radius", &EnemyThrowAttack::radius).Min(0);
  t.Field("fireFX", &EnemyThrowAttack::fireFX);
  t.Field("targetPlayer", &EnemyThrowAttack::targetPlayer);
  t.Field("checkPoint", &EnemyThrowAttack::checkPoint);
  t.Field("radiusDetectPlayer", &EnemyThrowAttack::radiusDetectPlayer).Min(0);
}

// lastShootTime starts at -999, so at the default rate the first throw has no wait.
bool EnemyThrowAttack::AllowAction() const {
  return Time::time() - lastShootTime > throwRateSeconds;
}

std::string EnemyThrowAttack::DataProblem() const {
  return KindProblem<Grenade>("_Grenade", _Grenade, "Grenade");
}

bool EnemyThrowAttack::CheckPlayer() {
  // ThrowAuto skips the range test, so the player may be anywhere.
  if (throwsAuto()) return true;
  const Vec2 at = enemy_attack::PointOf2(checkPoint, gameObject());
  return Physics::CircleCast(at, radiusDetectPlayer, {0, 0}, 0, targetPlayer).has_value();
}

void EnemyThrowAttack::Action() {
  // Without a template neither the stamp nor the flag changes, so the enemy doesn't enter an
  // attack that has nothing to throw.
  if (!_Grenade) return;
  lastShootTime = float(Time::time());
  isAttacking_ = true;
}

void EnemyThrowAttack::Throw(bool isFacingRight) {
  // Lowered before the early returns, so a failed throw can't leave the enemy attacking.
  isAttacking_ = false;
  if (!_Grenade) return;
  const Vec3 at = enemy_attack::PointOf(throwPosition, gameObject());
  SceneObject* bomb = Pool::Spawn(*_Grenade, at);  // a bomb goes back to the pool when it blows
  if (!bomb) return;
  if (auto* grenade = bomb->GetComponent<Grenade>()) grenade->Init(delayWhenContactGround, makeDamage, radius, false);
  // angleThrow counts only to the right; a throw to the left uses the fixed angle.
  const float angle = isFacingRight ? angleThrow : kAngleFacingLeft;
  // The turn must come before AddRelativeForce, which pushes along the body's own x axis.
  bomb->SetLocalEulerAngles({0, 0, angle});
  if (auto* body = bomb->GetComponent<Rigidbody2D>()) {
    body->SetVelocity({0, 0});  // a reused bomb keeps nothing of its last flight
    body->SetAngularVelocity(0);
    body->AddRelativeForce({throwForce, 0});
    // The cosine gives the spin its sign: with addTorque 100, an angle of 60 gives 50 and 135
    // gives about -71.
    body->AddTorque(std::cos(angle * kDeg2Rad) * addTorque);  // spins the way it flies
  }
  hazards::SpawnEffect(fireFX, at);
  ++bombsThrown;
}

INKBLADE_COMPONENT(EnemyThrowAttack)
