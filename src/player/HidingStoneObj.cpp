/*
 * Runs the hiding countdown on the stone itself, because the player's object is inactive
 * meanwhile; timeout and early end both go through EndNow.
 */
#include "player/HidingStoneObj.h"

#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"
#include "player/Player.h"

using namespace engine;

void HidingStoneObj::Declare(TypeBuilder<HidingStoneObj>& t) {
  t.Field("effect", &HidingStoneObj::effect);
  t.Op("EndNow", &HidingStoneObj::EndNow);
}

void HidingStoneObj::BeginCountingDown(Player& player, float seconds) {
  player_ = &player;
  remaining_ = seconds;
  counting_ = true;
  player.gameObject().SetActive(false);
}

void HidingStoneObj::Update() {
  if (!counting_) return;
  remaining_ -= Time::deltaTime();
  if (remaining_ <= 0) EndNow();
}

void HidingStoneObj::EndNow() {
  if (!counting_) return;
  // Cleared before the player is called, so a nested EndNow returns at once.
  counting_ = false;
  const Vec3 at = gameObject().position();
  // If the player is gone, the stone still leaves its effect and disappears.
  if (Player* player = player_.get()) {
    player->gameObject().SetPosition(at);
    player->SkillHidingEnd();
  }
  if (effect) Instantiate(*effect, at);
  Destroy(gameObject());
}

INKBLADE_COMPONENT(HidingStoneObj)
