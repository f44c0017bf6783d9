/*
 * Hands a speed boost to the player who touches it, then plays its sound, leaves its effect at its
 * own place and rotation, and destroys itself. The Player is looked for up the parents, so a
 * collider on a child of the player counts too.
 */
#include "world/SpeedItem.h"

#include "core/SoundManager.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"
#include "player/Player.h"

using namespace engine;

void SpeedItem::Declare(TypeBuilder<SpeedItem>& t) {
  t.Field("mulSpeed", &SpeedItem::mulSpeed).Min(0);
  t.Field("time", &SpeedItem::time).Min(0);
  t.Field("Effect", &SpeedItem::Effect);
  t.Field("sound", &SpeedItem::sound);
  t.Field("allowShadowEffect", &SpeedItem::allowShadowEffect);
  t.Field("soundVolume", &SpeedItem::soundVolume).Min(0);
}

void SpeedItem::OnTriggerEnter2D(Collider2D& other) {
  Player* player = other.gameObject().GetComponentInParent<Player>();
  // taken_ lets one pickup give one boost, even if several of the player's colliders enter it.
  if (taken_ || !player) return;
  taken_ = true;
  SoundManager::PlaySfx(sound, soundVolume);
  player->SpeedBoost(mulSpeed, time, allowShadowEffect);
  SceneObject& item = gameObject();
  if (Effect) Instantiate(*Effect, item.position(), item.localEulerAngles());
  Destroy(item);
}

INKBLADE_COMPONENT(SpeedItem)
