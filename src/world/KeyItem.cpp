/*
 * Hands the level key to GameManager on the player's touch and removes itself.
 */
#include "world/KeyItem.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"
#include "player/Player.h"

using namespace engine;

void KeyItem::OnTriggerEnter2D(Collider2D& other) {
  GameManager* gm = GameManager::Instance.get();
  // Compares the object itself with the run's player, so a collider on a child of the player does
  // not count.
  if (taken_ || !gm || !gm->Player || &other.gameObject() != &gm->Player->gameObject()) return;
  taken_ = true;
  if (effect) Instantiate(*effect, gameObject().position());
  SoundManager::PlaySfx(sound);
  gm->SetIsHasKey(true);
  Destroy(gameObject());
}

INKBLADE_COMPONENT(KeyItem)
