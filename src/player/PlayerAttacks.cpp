// The player's sword and darts: what a press of melee or throw does before the attack components take
// over (the swing's number on the animation, the vocal sound, the short stand).
#include "core/SoundManager.h"
#include "engine/object/SceneObject.h"
#include "player/MeleeAttack.h"
#include "player/Player.h"
#include "player/RangeAttack.h"

using namespace engine;

namespace {
constexpr float kMeleeStand = 0.2f;  // seconds a swing on the ground holds the player
}

void Player::DeclareAttacks(TypeBuilder<Player>& t) {
  t.Field("allowMeleeAttack", &Player::allowMeleeAttack);
  t.Field("allowRangeAttack", &Player::allowRangeAttack);
  t.Field("meleeVocalSound", &Player::meleeVocalSound);
  t.Field("rangeVocalSound", &Player::rangeVocalSound);
  t.Field("meleeVocalSoundVolume", &Player::meleeVocalSoundVolume).Min(0);
  t.Field("rangeVocalSoundVolume", &Player::rangeVocalSoundVolume).Min(0);
}

void Player::FindAttacks() {
  meleeAttack = gameObject().GetComponent<::MeleeAttack>();
  rangeAttack = gameObject().GetComponent<::RangeAttack>();
}

// A press past the end of the combo swings no more, but still shouts and holds the player a moment.
void Player::MeleeAttack() {
  if (isUsingShield || !isPlaying_ || wallSliding || !allowMeleeAttack || !meleeAttack) return;
  meleeAttack->Attack();
  if (anim) anim->SetInteger("combo_", meleeAttack->currentCombo);
  SoundManager::PlaySfx(meleeVocalSound, meleeVocalSoundVolume);
  if (isGrounded()) ForceStanding(kMeleeStand);
}

void Player::RangeAttack(bool power) {
  if (!isPlaying_ || isUsingShield || !allowRangeAttack || !rangeAttack) return;
  if (!rangeAttack->Fire(power)) return;
  AnimTrigger("range_attack");
  SoundManager::PlaySfx(rangeVocalSound, rangeVocalSoundVolume);
  if (rangeAttack->standToFire && isGrounded()) ForceStanding(rangeAttack->standTime);
}
