// The player's health: hurt, blinking invulnerability, the shield, knockback, death, respawn, the finish,
// and the contacts with checkpoints, dead zones, items and trigger events.
#include <algorithm>

#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/Pool.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Physics.h"
#include "player/Player.h"
#include "player/PlayerContacts.h"

using namespace engine;

namespace {

constexpr float kShieldFrontMargin = 0.2f;  // an attacker this close to the player's x is not in front
constexpr float kBlinkStep = 0.1f;
constexpr float kRespawnBlinkTime = 1.5f;
constexpr float kDeathHop = 7;
constexpr float kCheckpointProbeLength = 100;

/// The death goes through the game's own game-over sequence when there is one.
void EndRun(Player& player) {
  if (GameManager::Instance)
    GameManager::Instance->GameOver(false);
  else
    player.Kill();
}

}  // namespace

void Player::TakeDamage(int damage, Vec2 /*force*/, SceneObject* instigator, Vec3 hitPoint) {
  if (!isPlaying_ || (isDogging_ && doggeType == DoggeType::OverObject) || isBlinking) return;
  if (isSkillAWorking || isSkillHidingWorking) return;
  if (PlaySettings::Current().invulnerable) return;  // the assist: hits do no harm
  const float myX = gameObject().position().x;

  bool blocked = false;
  if (isUsingShield && instigator) {
    float attackerX = instigator->position().x;
    blocked = (isFacingRight && attackerX > myX + kShieldFrontMargin) ||
              (!isFacingRight && attackerX < myX - kShieldFrontMargin);
  }

  if (blocked) {
    if (blockHitFx) {
      SceneObject* at = blockHitFxPos.get();
      Pool::Spawn(*blockHitFx, at ? at->position() : gameObject().position());
    }
    SoundManager::PlaySfx(blockSound);
  } else if (GodMode) {
    auto enemies = Layers::NameToLayer("Enemies");
    double now = Time::time();
    if (instigator && enemies && instigator->layer() == *enemies && now - lastGodDamage > godDamageRate) {
      lastGodDamage = float(now);
      if (auto* target = instigator->GetComponent<ICanTakeDamage>())
        target->TakeDamage(godmodeDamage, {0, 0}, &gameObject(), {0, 0, 0});
    }
    return;
  } else {
    SoundManager::PlaySfx(hurtSound, hurtSoundVolume);
    if (HurtEffect) {
      Vec3 at = hitPoint.SqrLength() < 1e-10f && instigator ? instigator->position() : hitPoint;
      Pool::Spawn(*HurtEffect, at);
    }
    health_ -= damage;
    if (health_ <= 0) {
      EndRun(*this);
    } else {
      AnimTrigger("hurt");
      StartCoroutine(BlinkSequence(rateGetDmg));
    }
  }

  // The blink of a hurt has begun by now, so only a blocked or a lethal hit pushes the player away.
  if (instigator && !isBlinking && !GodMode) {
    float direction = instigator->position().x > myX ? -1.f : 1.f;
    velocity = {knockbackForce * direction, 0, 0};
  }
}

Task Player::BlinkSequence(float time) {
  isBlinking = true;
  const float half = time * 0.5f;
  const int blinks = static_cast<int>(half / kBlinkStep);
  for (int i = 0; i < blinks; ++i) {
    Tint(godBlinkColor);
    co_await WaitForSeconds(kBlinkStep);
    Tint(Color::White());
    co_await WaitForSeconds(kBlinkStep);
  }
  Tint(Color::White());
  isBlinking = false;
}

void Player::Tint(Color color) {
  if (imageCharacterSprite) imageCharacterSprite->color = color;
}

void Player::GiveHealth(int hearthToGive, SceneObject* /*instigator*/) {
  health_ = std::min(health_ + hearthToGive, maxHealth);
}

void Player::Kill() {
  if (!isPlaying_) return;
  Log::Info("killed");  // a death is part of play, no error
  isPlaying_ = false;
  forceStannding = wallSliding = isUsingShield = forceRunning = false;
  isDead = true;
  wallRide_.Leave();  // no longer riding a wall: the wall check stops with the death
  StopAllCoroutines();
  ForceStandingCoDo = {};
  // The stopped sequences no longer end the dash and skill A.
  isDogging_ = isSkillAWorking = false;
  AnimBool("skill A", false);
  input = {0, 0};

  SoundManager::PlaySfx(deadSound, deadSoundVolume);
  if (soundFx) soundFx->Stop();
  AnimTrigger("dead");
  if (!isBlinking && !GodMode) velocity = {0, kDeathHop, 0};

  health_ = 0;
  Tint(Color::White());
  allowCheckWall = firstContactWall = true;
  EndPowerUps();
}

void Player::RespawnAt(Vec2 pos) {
  const Vec3 at{pos.x, pos.y, 0};
  gameObject().SetPosition(at);
  if (respawnFX) Instantiate(*respawnFX, at, respawnFX->root.rotation);

  isDead = false;
  isPlaying_ = true;
  health_ = maxHealth;
  fd_timeCounter = 0;
  SoundManager::PlaySfx(respawnSound, 1);

  EndPowerUps();

  AnimFloat("speed", 0);
  AnimFloat("height_speed", 0);
  AnimBool("isGrounded", true);
  AnimBool("isWall", false);
  AnimTrigger("reset");

  if (controller) controller->HandlePhysic = true;
  StartCoroutine(BlinkSequence(kRespawnBlinkTime));
}

void Player::GameFinish() {
  isPlaying_ = false;
  input = {0, 0};
}

void Player::UseShield(bool use) {
  isUsingShield = use;
}

void Player::GodModeOff() {
  if (godAudioSource) godAudioSource->SetVolume(0);
  GodMode = false;
}

void Player::EndPowerUps() {
  GodModeOff();
  mulSpeedc = 1;
  if (ghostSprite) ghostSprite->SetOn(false);
}

// Put away (hiding in a stone), the player's timed sequences stop, and with them the ends they would
// have reached: end their states here, or god mode, a boost or the hurt blink's shelter would last for good.
void Player::OnDisable() {
  if (isDogging_) StopDogge();
  isBlinking = false;
  EndPowerUps();
  Tint(Color::White());
}

// --- contacts -----------------------------------------------------------------------------------

void Player::OnTriggerEnter2D(Collider2D& other) {
  if (!isPlaying_) return;
  SceneObject& object = other.gameObject();
  for (auto* trigger : object.GetComponents<IPlayerContact>()) trigger->OnContactPlayer();
  for (auto* item : object.GetComponents<ICollectable>())
    if (item->CollectedOnTouchStart()) item->Collect();

  if (object.CompareTag("Checkpoint") && GameManager::Instance) {
    Vec2 from = object.position().xy();
    auto ground = Physics::Raycast(from, {0, -1}, kCheckpointProbeLength, GameManager::Instance->groundLayer);
    GameManager::Instance->currentCheckpoint = ground ? ground->point : from;
  }
  if (object.CompareTag("DeadZone")) EndRun(*this);
}

void Player::OnTriggerStay2D(Collider2D& other) {
  if (!isPlaying_) return;
  for (auto* item : other.gameObject().GetComponents<ICollectable>())
    if (!item->CollectedOnTouchStart()) item->Collect();
}
