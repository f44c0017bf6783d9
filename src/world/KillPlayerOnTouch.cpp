/*
 * Removes or kills what enters its trigger, testing in a fixed order: killAnything, then the
 * player, then enemies.
 */
#include "world/KillPlayerOnTouch.h"

#include "core/GameManager.h"
#include "engine/physics/Collider2D.h"
#include "player/DamageInterfaces.h"
#include "player/Player.h"

using namespace engine;

void KillPlayerOnTouch::Declare(TypeBuilder<KillPlayerOnTouch>& t) {
  t.Field("killEnemies", &KillPlayerOnTouch::killEnemies);
  t.Field("killAnything", &KillPlayerOnTouch::killAnything);
}

void KillPlayerOnTouch::OnTriggerEnter2D(Collider2D& other) {
  SceneObject& object = other.gameObject();
  // Comes before the player check, so a player is switched off too, without a GameOver.
  if (killAnything) {
    object.SetActive(false);
    return;
  }
  if (auto* player = object.GetComponent<Player>()) {
    // God mode alone does not spare the player; godObstacles must also be Through.
    const bool spared = player->GodMode && player->godObstacles == GodObstacles::Through;
    if (spared || !player->isPlaying()) return;
    // In a level run the manager ends the game; Kill serves scenes that have no manager.
    if (GameManager::Instance)
      GameManager::Instance->GameOver(false);
    else
      player->Kill();
    return;
  }
  if (killEnemies && object.GetComponent<ICanTakeDamage>()) object.SetActive(false);
}

INKBLADE_COMPONENT(KillPlayerOnTouch)
