/*
 * Throws the player upward when told that it is being stood on. StandOnEvent replaces the vertical
 * speed with pushUp, passes the sideways speed on as it was, and then fires the animation and the
 * sound.
 */
#include "world/Spring.h"

#include "core/SoundManager.h"
#include "engine/object/SceneObject.h"
#include "player/Player.h"

using namespace engine;

void Spring::Declare(TypeBuilder<Spring>& t) {
  t.Field("pushUp", &Spring::pushUp);
  t.Field("soundEffect", &Spring::soundEffect);
  t.Field("soundEffectVolume", &Spring::soundEffectVolume).Min(0);
}

void Spring::Awake() {
  anim_ = gameObject().GetComponentInChildren<Animator>();
}

std::string Spring::DataProblem() const {
  if (pushUp > 0) return {};
  return "Spring.pushUp: a spring needs an upward push above 0, found " + std::to_string(pushUp);
}

void Spring::StandOnEvent(SceneObject* instigator) {
  // Player must sit on the very object passed in; parents are not searched.
  Player* player = instigator ? instigator->GetComponent<Player>() : nullptr;
  if (!player) return;  // crates and stones rest on it
  player->SetForce({player->velocity.x, pushUp}, true);
  // The animator is optional: a spring without one still throws.
  if (anim_) anim_->SetTrigger("push");
  SoundManager::PlaySfx(soundEffect, soundEffectVolume);
}

INKBLADE_COMPONENT(Spring)
