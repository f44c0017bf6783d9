#include "enemies/MonsterSnail.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "engine/object/Object.h"

using namespace engine;

namespace {
constexpr float kShakeBeforeOut = 1;  // seconds of rocking before it comes out
constexpr float kDeathHop = 5;        // upward speed of the dead shell, units per second
}  // namespace

void MonsterSnail::Declare(TypeBuilder<MonsterSnail>& t) {
  t.Inherit<EnemyAI>();
  t.Field("anim", &MonsterSnail::anim);
  t.Field("timeBackToAlive", &MonsterSnail::timeBackToAlive).Min(kShakeBeforeOut);
}

void MonsterSnail::Start() {
  healthType = HealthType::HitToKill;
  EnemyAI::Start();
  if (!anim) anim = animBase;
}

void MonsterSnail::HitEvent() {
  EnemyAI::HitEvent();
  if (currentHitLeft != 1) return;
  if (anim) anim->SetBool("hit", true);
  SetPlaying(false);
  SoundManager::PlaySfx(hurtSound, hurtSoundVolume);
  if (HurtEffect) Instantiate(*HurtEffect, gameObject().position(), gameObject().localEulerAngles());
  StartCoroutine(ShellSequence());
}

Task MonsterSnail::ShellSequence() {
  SetSocking(true);
  co_await WaitForSeconds(std::max(0.f, timeBackToAlive - kShakeBeforeOut));
  if (anim) anim->SetTrigger("shake");
  co_await WaitForSeconds(kShakeBeforeOut);
  if (anim) anim->SetBool("hit", false);
  SetSocking(false);
  currentHitLeft = maxHitToKill;  // out of the shell it must be beaten again from the start
}

void MonsterSnail::Dead() {
  StopAllCoroutines();
  EnemyAI::Dead();
  SetForce(0, kDeathHop);
  SetCollisions(false);
}

void MonsterSnail::OnRespawn() {
  if (anim) anim->SetBool("hit", false);
  SetCollisions(true);
}

INKBLADE_COMPONENT(MonsterSnail)
