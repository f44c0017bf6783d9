/*
 * Gives god mode on touch or banks charges in GlobalValue, then removes the pickup.
 */
#include "world/GodItemProp.h"

#include "core/GlobalValue.h"
#include "core/SoundManager.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"
#include "player/Player.h"

using namespace engine;

void GodItemProp::OnTriggerEnter2D(Collider2D& other) {
  Player* player = other.gameObject().GetComponentInParent<Player>();
  // isWorked stops a second player collider from granting it twice. With the default 3, a store of
  // 2 becomes 5.
  if (isWorked || !player) return;
  isWorked = true;
  if (useImmediately)
    player->InitGodmode();
  else
    GlobalValue::SetStoreGod(GlobalValue::storeGod() + numberAddIfNoUseImmediately);
  SoundManager::PlaySfx(sound);
  Destroy(gameObject());
}

INKBLADE_COMPONENT(GodItemProp)
