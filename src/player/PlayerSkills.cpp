// The player's timed skills and power-ups: skill A (a charged shot while the world holds still), hiding in
// a stone, god mode, the speed boost, triple darts and the teleport.
#include <algorithm>

#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/Pool.h"
#include "engine/object/SceneObject.h"
#include "player/HidingStoneObj.h"
#include "player/Player.h"
#include "player/Projectile.h"
#include "player/RangeAttack.h"
#include "player/SkillActionBackground.h"

using namespace engine;

namespace {

// Nothing reads these three constants; they exist so that their initialisers run DeclareEnum
// during static initialisation.
[[maybe_unused]] const bool kGodObstacleNames =
    DeclareEnum<GodObstacles>({{"Through", GodObstacles::Through}, {"GetKill", GodObstacles::GetKill}});
[[maybe_unused]] const bool kGodTypeNames =
    DeclareEnum<GodType>({{"Blinking", GodType::Blinking}, {"FX", GodType::FX}});
[[maybe_unused]] const bool kSkillActionNames =
    DeclareEnum<SkillAction>({{"A", SkillAction::A}, {"B", SkillAction::B}, {"Hide", SkillAction::Hide}});

constexpr float kBackgroundFade = 0.5f;  // seconds the darkening takes to come and to go
constexpr float kGodBlinkStep = 0.1f;
// A full fade takes about a third of a second each way: with frames of 0.1 s, alpha goes 1, 0.7,
// 0.4, 0.1, then below zero, where SetTintAlpha clamps it.
constexpr float kTeleportFadeSpeed = 3;  // alpha per second

}  // namespace

void Player::DeclareSkills(TypeBuilder<Player>& t) {
  t.Field("skillAProjectile", &Player::skillAProjectile);
  t.Field("skillADamage", &Player::skillADamage).Min(0);
  t.Field("skillAProjectileSpeed", &Player::skillAProjectileSpeed).Min(0);
  t.Field("skillADelay", &Player::skillADelay).Min(0);
  t.Field("skillADuration", &Player::skillADuration).Min(0);
  t.Field("skillASoundBegin", &Player::skillASoundBegin);
  t.Field("skillASoundAction", &Player::skillASoundAction);
  t.Field("skillHideObject", &Player::skillHideObject);
  t.Field("skillHideTimer", &Player::skillHideTimer).Min(0);
  t.Field("skillHideSound", &Player::skillHideSound);
  t.Field("GodMode", &Player::GodMode);
  t.Field("godEffectType", &Player::godEffectType);
  t.Field("godObstacles", &Player::godObstacles);
  t.Field("godTimer", &Player::godTimer).Min(0);
  t.Field("godmodeDamage", &Player::godmodeDamage).Min(0);
  t.Field("godDamageRate", &Player::godDamageRate).Min(0);
  t.Field("godSoundKeep", &Player::godSoundKeep);
  t.Op("HidingOff", &Player::HidingOff);
  t.Op("SkillHidingEnd", &Player::SkillHidingEnd);
  t.Op("AnimSkillActionA", &Player::AnimSkillActionA);
  t.Op("InitGodmode", &Player::InitGodmode);
  t.Op("SetTripleDarts", &Player::SetTripleDarts);
}

// --- skill A ------------------------------------------------------------------------------------

// Not while dead or held by the level either: a skill started then would outlast the death.
bool Player::SkillsRefused() const {
  // isPlaying_ is also false after GameFinish and during most of a teleport, so no skill can start
  // there either.
  return !isPlaying_ || isSkillAWorking || isSkillHidingWorking || isUsingShield;
}

// True means that the sequence has started, not that a shot has left: the sequence only handles
// timing, and AnimSkillActionA does the firing.
bool Player::BeginSkillA() {
  if (SkillsRefused()) return false;
  StartCoroutine(SkillASequence());
  return true;
}

bool Player::BeginSkillB() {
  return true;
}

// isSkillAWorking stays set for skillADelay + skillADuration + kBackgroundFade, and TakeDamage
// ignores hits all that time. With a delay of 0.5 s and a duration of 1 s that is about 2 s. Kill
// stops this sequence halfway, so it clears the flag and the animation bool itself; any new state
// set here needs the same treatment there.
Task Player::SkillASequence() {
  isSkillAWorking = true;
  if (SkillActionBackground::Instance) SkillActionBackground::Instance->Show(kBackgroundFade);
  co_await WaitForSeconds(skillADelay);
  AnimBool("skill A", true);
  SoundManager::PlaySfx(skillASoundBegin);
  co_await WaitForSeconds(skillADuration);
  if (SkillActionBackground::Instance) SkillActionBackground::Instance->Hide(kBackgroundFade);
  // The flag outlives the fade, so the player stays unhurt and cannot start another skill until
  // the darkening is gone.
  co_await WaitForSeconds(kBackgroundFade);
  AnimBool("skill A", false);
  isSkillAWorking = false;
}

void Player::AnimSkillActionA() {
  SoundManager::PlaySfx(skillASoundAction);
  if (!skillAProjectile) return;
  SceneObject* firePoint = rangeAttack ? rangeAttack->FirePoint.get() : nullptr;
  // Without a RangeAttack or its FirePoint, the shot starts at the player's own position.
  const Vec3 at = (firePoint ? *firePoint : gameObject()).position();
  SceneObject* shot = Pool::Spawn(*skillAProjectile, at, false);
  if (!shot) return;
  // The side comes from the sign of the x scale, not from isFacingRight, and the shot is strictly
  // horizontal.
  const Vec2 direction{gameObject().localScale().x > 0 ? 1.f : -1.f, 0};
  if (auto* projectile = shot->GetComponent<Projectile>())
    projectile->Initialize(&gameObject(), direction, {0, 0}, false, false, skillADamage,
                           float(skillAProjectileSpeed));
  else
    Log::Error("Player on '" + gameObject().Path() + "': field 'skillAProjectile' has no Projectile");
  // Activation comes last, after Initialize has set the shot's owner, direction, damage and speed.
  shot->SetActive(true);
}

// --- hiding -------------------------------------------------------------------------------------

bool Player::BeginSkillHide() {
  if (SkillsRefused()) return false;
  if (!skillHideObject) {
    Log::Error("Player on '" + gameObject().Path() + "': field 'skillHideObject' is empty; no hiding");
    return false;
  }
  SceneObject* stone = Instantiate(*skillHideObject, gameObject().position());
  auto* countdown = stone ? stone->GetComponent<HidingStoneObj>() : nullptr;
  // Checked before any state changes: without the countdown nothing would end the hiding, so the
  // stone is removed and the player stays free to act.
  if (!countdown) {
    Log::Error("Player on '" + gameObject().Path() + "': field 'skillHideObject' has no HidingStoneObj");
    if (stone) Destroy(*stone);
    return false;
  }
  // Flag and stone reference are set before the countdown receives the player, because
  // SkillHidingEnd clears both; set afterwards, they could overwrite an end that had already come.
  isSkillHidingWorking = true;
  SoundManager::PlaySfx(skillHideSound);
  hidingObjTemp = stone;
  countdown->BeginCountingDown(*this, skillHideTimer);
  return true;
}

// Only asks the stone to finish early and does nothing when there is none. The hiding state itself
// is cleared in SkillHidingEnd.
void Player::HidingOff() {
  SceneObject* stone = hidingObjTemp.get();
  if (auto* countdown = stone ? stone->GetComponent<HidingStoneObj>() : nullptr) countdown->EndNow();
}

void Player::SkillHidingEnd() {
  SoundManager::PlaySfx(skillHideSound);
  isSkillHidingWorking = false;
  hidingObjTemp = nullptr;
  // Brings back the player that was put away. OnDisable has already ended god mode, boost and
  // blink, and they do not resume here.
  gameObject().SetActive(true);
}

// --- god mode -----------------------------------------------------------------------------------

void Player::StartGodSound() {
  // Safe to repeat: an existing source is kept. The loop starts muted and runs on; god mode only
  // turns its volume up and down.
  if (godAudioSource || !godSoundKeep) return;
  godAudioSource = &gameObject().AddComponent<AudioSource>();
  godAudioSource->clip = godSoundKeep;
  godAudioSource->loop = true;
  godAudioSource->SetVolume(0);
  godAudioSource->Play();
}

void Player::InitGodmode() {
  // A second call neither extends nor restarts the running time. GodMode is also a declared field,
  // and when it is already set that way no timer starts here.
  if (GodMode) return;
  StartCoroutine(GodModeSequence());
}

Task Player::GodModeSequence() {
  GodMode = true;
  if (godAudioSource) godAudioSource->SetVolume(1);
  if (godEffectType == GodType::FX) {
    co_await WaitForSeconds(godTimer);
  } else {
    // 7 s of god mode are 35 blinks of a dark and a white tenth of a second.
    const int blinks = static_cast<int>((godTimer * 0.5f) / kGodBlinkStep);
    // The count is cut to whole blinks, so the effect can end a little before godTimer: 0.5 s
    // gives 2 blinks, or 0.4 s, and anything clearly under 0.2 s gives none.
    for (int i = 0; i < blinks; ++i) {
      Tint(godBlinkColor);
      co_await WaitForSeconds(kGodBlinkStep);
      Tint(Color::White());
      co_await WaitForSeconds(kGodBlinkStep);
    }
    Tint(Color::White());
  }
  // Reached only when the time runs out. Death and OnDisable end god mode earlier through
  // EndPowerUps.
  GodModeOff();
}

// --- speed boost, triple darts ------------------------------------------------------------------

void Player::SpeedBoost(float Xspeed, float time, bool allowEffect) {
  XXspeed = Xspeed;
  XXtime = time;
  StartCoroutine(SpeedBoostSequence(allowEffect));
}

// A boost taken during another runs beside it; the first one's end resets the speed.
Task Player::SpeedBoostSequence(bool allowEffect) {
  mulSpeedc = XXspeed;
  if (ghostSprite) ghostSprite->SetOn(allowEffect);
  // If death stops the sequence during this wait, the lines below never run; EndPowerUps then
  // resets the multiplier and the trail.
  co_await WaitForSeconds(XXtime);
  mulSpeedc = 1;
  if (ghostSprite) ghostSprite->SetOn(false);
}

// Has no timer, and EndPowerUps does not take it back.
void Player::SetTripleDarts() {
  if (rangeAttack) rangeAttack->normalSpeadBullet = 3;
}

// --- teleport -----------------------------------------------------------------------------------

void Player::Teleport(ObjectRef newPos, float timer) {
  // The reference is moved into the coroutine's own by-value parameter, so it stays valid after
  // this call returns.
  StartCoroutine(TeleportSequence(std::move(newPos), timer));
}

void Player::SetTintAlpha(Color tint, float alpha) {
  tint.a = std::clamp(alpha, 0.f, 1.f);
  Tint(tint);
}

Task Player::TeleportSequence(ObjectRef newPos, float timer) {
  StopMove();
  // With isPlaying_ false, hits, attacks, new skills and trigger contacts are all ignored while
  // the player fades.
  isPlaying_ = false;
  // Captured once, so both fades change only the alpha of the colour the sprite had at the start.
  const Color tint = imageCharacterSprite ? imageCharacterSprite->color : Color::White();
  float alpha = 1;
  while (alpha > 0) {
    co_await NextFrame();
    alpha -= Time::deltaTime() * kTeleportFadeSpeed;
    SetTintAlpha(tint, alpha);
  }
  // The target is looked up only after the fade-out; if it is gone by then, the player reappears
  // where it stood.
  if (SceneObject* to = newPos.get()) gameObject().SetPosition(to->position());
  co_await WaitForSeconds(timer);
  // One frame of play lets the world notice the player at its new place.
  isPlaying_ = true;
  co_await NextFrame();
  isPlaying_ = false;
  alpha = 0;
  while (alpha < 1) {
    co_await NextFrame();
    alpha += Time::deltaTime() * kTeleportFadeSpeed;
    SetTintAlpha(tint, alpha);
  }
  // Ends fully opaque, whatever alpha the captured colour had.
  SetTintAlpha(tint, 1);
  isPlaying_ = true;
}
