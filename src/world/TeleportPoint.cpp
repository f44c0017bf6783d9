/*
 * Hands the player's entry to the pair with this end's own position, which the pair needs to tell
 * its ends apart; entries while not playing are ignored.
 */
#include "world/TeleportPoint.h"

#include "core/GameManager.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "player/Player.h"

using namespace engine;

void TeleportPoint::OnTriggerEnter2D(Collider2D& other) {
  const GameManager* gm = GameManager::Instance.get();
  const Player* player = gm ? gm->Player.get() : nullptr;
  if (!player || !player->isPlaying() || !other.gameObject().GetComponent<Player>()) return;
  if (::Teleport* pair = Teleport.get()) pair->TeleportPlayer(gameObject().position());
}

INKBLADE_COMPONENT(TeleportPoint)
