/*
 * Starts the level's magnet when the player touches the pickup, then destroys the pickup.
 */
#include "world/MagnetItem.h"

#include "core/SoundManager.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"
#include "player/Player.h"
#include "world/Magnet.h"

using namespace engine;

void MagnetItem::Declare(TypeBuilder<MagnetItem>& t) {
  t.Field("timeUse", &MagnetItem::timeUse).Min(0);
  t.Field("Effect", &MagnetItem::Effect);
  t.Field("sound", &MagnetItem::sound);
  t.Field("soundVolume", &MagnetItem::soundVolume).Min(0);
}

void MagnetItem::OnTriggerEnter2D(Collider2D& other) {
  // The parent search lets a collider on a child object of the player count too.
  if (taken_ || !other.gameObject().GetComponentInParent<Player>()) return;
  taken_ = true;  // two of the player's colliders touching at once take it once
  SoundManager::PlaySfx(sound, soundVolume);
  SceneObject& item = gameObject();
  if (Effect) Instantiate(*Effect, item.position(), item.localEulerAngles());
  // Without a magnet in the level the item is still used up, with its sound and effect.
  if (Magnet::Instance) Magnet::Instance->ActiveMagnet(timeUse);
  Destroy(item);
}

INKBLADE_COMPONENT(MagnetItem)
