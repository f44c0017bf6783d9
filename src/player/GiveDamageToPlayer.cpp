/*
 * Answers each physics callback for a collider staying in the trigger with one of two outcomes, a
 * stomp or a side hit. Both share one cooldown, and the player's height against the head point
 * picks between them. A stomp returns early, so it neither hurts the player nor reaches the
 * self-destruction at the end.
 */
#include "player/GiveDamageToPlayer.h"

#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "player/DamageInterfaces.h"
#include "player/Player.h"

using namespace engine;

void GiveDamageToPlayer::Declare(TypeBuilder<GiveDamageToPlayer>& t) {
  t.Field("isDestroyWhenHitPlayer", &GiveDamageToPlayer::isDestroyWhenHitPlayer);
  t.Field("DestroyFx", &GiveDamageToPlayer::DestroyFx);
  t.Field("DamageToPlayer", &GiveDamageToPlayer::DamageToPlayer);
  t.Field("rateDamage", &GiveDamageToPlayer::rateDamage);
  t.Field("pushPlayerBack", &GiveDamageToPlayer::pushPlayerBack);
  t.Field("canBeKillOnHead", &GiveDamageToPlayer::canBeKillOnHead);
  t.Field("pushPlayerBeJumpOn", &GiveDamageToPlayer::pushPlayerBeJumpOn);
  t.Field("damageOnHead", &GiveDamageToPlayer::damageOnHead);
  t.Field("headPoint", &GiveDamageToPlayer::headPoint);
}

void GiveDamageToPlayer::OnTriggerStay2D(Collider2D& other) {
  Player* player = other.gameObject().GetComponent<Player>();
  if (!player || !player->isPlaying()) return;
  const float now = float(Time::time());
  // nextDamage holds the time of the last hit, not of the next: with a hit at 5.00 and a rate of
  // 0.02, contact counts again from 5.02.
  if (now < nextDamage + rateDamage) return;
  nextDamage = now;

  const Vec3 playerPos = player->gameObject().position();
  // Guards only the velocity change; TakeDamage is still called on a blinking or GodMode player.
  const bool pushable = !player->isBlinking && !player->GodMode;
  SceneObject* head = headPoint.get();
  const float headY = head ? head->position().y : gameObject().position().y;

  if (canBeKillOnHead && playerPos.y > headY) {
    if (pushable) player->velocity = {pushPlayerBeJumpOn.x, pushPlayerBeJumpOn.y, 0};
    // The object passes itself as instigator. Without a damage component it only bounces the
    // player.
    if (auto* self = gameObject().GetComponent<ICanTakeDamage>())
      self->TakeDamage(damageOnHead, {0, 0}, &gameObject(), {0, 0, 0});
    return;
  }

  if (DamageToPlayer == 0) return;
  const float side = playerPos.x >= gameObject().position().x ? 1.f : -1.f;
  const float rising =
      player->velocity.y >= 0 ? 1.f : -1.f;  // a rising player is pushed down, a falling one up
  // With the default (8, 5), a player falling on the left side gets (-8, 5). A vertical speed of
  // exactly 0 counts as rising and gives -5.
  const Vec2 push{pushPlayerBack.x * side, -pushPlayerBack.y * rising};
  if (pushable) player->velocity = {push.x, push.y, 0};
  player->TakeDamage(DamageToPlayer, push, &gameObject(), {0, 0, 0});

  if (isDestroyWhenHitPlayer) {
    if (DestroyFx) Instantiate(*DestroyFx, gameObject().position());
    Destroy(gameObject());
  }
}

INKBLADE_COMPONENT(GiveDamageToPlayer)
