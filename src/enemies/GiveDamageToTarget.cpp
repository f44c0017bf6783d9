/*
 * Turns contact with a trigger into one hit, then holds back until re-armed. OnTriggerStay2D
 * filters the contact, deals the damage and, for a player, calls Push. The flag isWorked belongs
 * to the damager, not to a target, so a hit on one target also holds off hits on others until
 * ReArm or OnEnable clears it.
 */
#include "enemies/GiveDamageToTarget.h"

#include "engine/object/FieldCodec.h"
#include "engine/physics/Collider2D.h"
#include "player/DamageInterfaces.h"
#include "player/Player.h"

using namespace engine;

namespace {
[[maybe_unused]] const bool kDealEnums = DeclareEnum<DEALDAMAGETOPLAYER>(
    {{"Contact", DEALDAMAGETOPLAYER::Contact}, {"FallTo", DEALDAMAGETOPLAYER::FallTo}});

float SignOrPlus(float v) {
  return v >= 0 ? 1.f : -1.f;
}
}  // namespace

void GiveDamageToTarget::Declare(TypeBuilder<GiveDamageToTarget>& t) {
  t.Field("deadDamageToPlayer", &GiveDamageToTarget::deadDamageToPlayer);
  t.Field("Owner", &GiveDamageToTarget::Owner);
  t.Field("Damage", &GiveDamageToTarget::Damage);
  t.Field("targetLayer", &GiveDamageToTarget::targetLayer);
  t.Field("pushTargetForce", &GiveDamageToTarget::pushTargetForce);
  t.Field("repeatDamage", &GiveDamageToTarget::repeatDamage);
  t.Field("damageRate", &GiveDamageToTarget::damageRate).Min(0);
  t.Op("ReArm", &GiveDamageToTarget::ReArm);
}

void GiveDamageToTarget::OnTriggerStay2D(Collider2D& other) {
  if (isWorked || Damage == 0) return;
  SceneObject& target = other.gameObject();
  auto* player = target.GetComponent<Player>();
  // Zero vertical speed still passes, so a player at rest on it is hurt; a target without a Player
  // skips this test.
  if (deadDamageToPlayer == DEALDAMAGETOPLAYER::FallTo && player && player->velocity.y > 0) return;
  if (!targetLayer.Contains(target.layer())) return;
  auto* victim = target.GetComponent<ICanTakeDamage>();
  if (!victim) return;
  isWorked = true;
  const float fallSpeed = player ? player->velocity.y : 0;  // read before the hit changes it
  SceneObject* blamed = Owner.get();
  victim->TakeDamage(Damage, {0, 0}, blamed ? blamed : &gameObject(), gameObject().position());
  if (player) Push(*player, fallSpeed);
  if (repeatDamage) Invoke("ReArm", damageRate);
}

// Away from the damager sideways; bounced up when falling onto it, down when rising into it.
void GiveDamageToTarget::Push(Player& player, float verticalSpeed) const {
  const float side = SignOrPlus(player.gameObject().position().x - gameObject().position().x);
  // With a force of (3, 8), a player left of centre falling at -6 gets (-3, 8). SignOrPlus(0) is
  // 1, so zero vertical speed pushes down.
  player.SetForce({side * pushTargetForce.x, -SignOrPlus(verticalSpeed) * pushTargetForce.y}, false);
}

INKBLADE_COMPONENT(GiveDamageToTarget)
