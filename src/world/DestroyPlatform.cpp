/*
 * Runs a platform's break-and-return cycle. A landing calls StandOnEvent, which starts Crumble;
 * that coroutine shows the cracks, waits, takes the platform away and schedules GoBack to restore
 * it. isWorking is the lock they share: set at the landing, cleared by GoBack at the very end.
 */
#include "world/DestroyPlatform.h"

#include "core/SoundManager.h"
#include "engine/object/SceneObject.h"
#include "world/HazardHelpers.h"

using namespace engine;

void DestroyPlatform::Declare(TypeBuilder<DestroyPlatform>& t) {
  t.Field("crackedImage", &DestroyPlatform::crackedImage);
  t.Field("timeLive", &DestroyPlatform::timeLive).Min(0);
  t.Field("destroyFX", &DestroyPlatform::destroyFX);
  t.Field("smokeFX", &DestroyPlatform::smokeFX);
  t.Field("contactSound", &DestroyPlatform::contactSound);
  t.Field("isWorking", &DestroyPlatform::isWorking);
  t.Field("goBackIn", &DestroyPlatform::goBackIn).Min(0);
  t.Op("GoBack", &DestroyPlatform::GoBack);
}

void DestroyPlatform::Start() {
  spriteRen_ = gameObject().GetComponentInChildren<SpriteRenderer>();
  if (spriteRen_) oriSprite_ = spriteRen_->sprite;
  col_ = gameObject().GetComponent<Collider2D>();
}

void DestroyPlatform::StandOnEvent(SceneObject*) {
  if (isWorking) return;
  isWorking = true;
  StartCoroutine(Crumble());
}

Task DestroyPlatform::Crumble() {
  SoundManager::PlaySfx(contactSound);
  if (spriteRen_ && crackedImage) spriteRen_->sprite = crackedImage;
  hazards::SpawnEffect(smokeFX, gameObject().position());
  co_await WaitForSeconds(timeLive);
  // Unlike the pooled smoke, this effect is a fresh instance that keeps its template's rotation.
  hazards::InstantiateEffect(destroyFX, gameObject().position());
  SetWhole(false);
  // Invoke goes by the name registered with t.Op in Declare, so the two strings must match. With
  // the default times the platform is back 2 + 3 = 5 seconds after the landing.
  Invoke("GoBack", goBackIn);
}

void DestroyPlatform::GoBack() {
  if (spriteRen_) spriteRen_->sprite = oriSprite_;
  SetWhole(true);
  isWorking = false;
}

void DestroyPlatform::SetWhole(bool whole) {
  if (spriteRen_) spriteRen_->SetEnabled(whole);
  if (col_) col_->SetEnabled(whole);
}

INKBLADE_COMPONENT(DestroyPlatform)
