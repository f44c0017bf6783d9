/*
 * Runs a mine that waits for one of several triggers and then explodes once. Being enabled with
 * blowUpOnStart, Init, the repeating target check and damage from another object all lead to
 * BlowUp, which stops the timers, hurts what is in range and destroys the object. Blinking runs
 * beside this as a chain in which UpdateImage schedules its own next call.
 */
#include "world/Miner.h"

#include "core/SoundManager.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Effects.h"
#include "world/HazardHelpers.h"

using namespace engine;

namespace {
constexpr float kCheckRate = 0.1f;
}

void Miner::Declare(TypeBuilder<Miner>& t) {
  t.Field("blowUpOnStart", &Miner::blowUpOnStart);
  t.Field("sprite", &Miner::sprite);
  t.Field("blinking", &Miner::blinking);
  t.Field("imageOn", &Miner::imageOn);
  t.Field("imageOff", &Miner::imageOff);
  t.Field("delayOn", &Miner::delayOn).Min(0.01);
  t.Field("delayOff", &Miner::delayOff).Min(0.01);
  t.Field("ExplosionFX", &Miner::ExplosionFX);
  t.Field("soundDestroy", &Miner::soundDestroy);
  t.Field("autoCheckPlayer", &Miner::autoCheckPlayer);
  t.Field("checkRadius", &Miner::checkRadius).Min(0);
  t.Field("canMakeDamage", &Miner::canMakeDamage);
  t.Field("canFreezeEnemy", &Miner::canFreezeEnemy);
  t.Field("damageFromCenter", &Miner::damageFromCenter);
  t.Field("radius", &Miner::radius).Min(0);
  t.Field("targetLayer", &Miner::targetLayer);
  t.Field("isImageOn", &Miner::isImageOn);
  t.Field("playEarthQuake", &Miner::playEarthQuake);
  t.Field("_eqTime", &Miner::_eqTime);
  t.Field("_eqSpeed", &Miner::_eqSpeed);
  t.Field("_eqSize", &Miner::_eqSize);
  // These two names are the strings passed to Invoke and InvokeRepeating, so a rename has to
  // change both places.
  t.Op("UpdateImage", &Miner::UpdateImage);
  t.Op("CheckTargets", &Miner::CheckTargets);
}

// The values are stored before BlowUp because DealDamage reads them during the same call.
void Miner::Init(bool blowUpImmediately, int damageMax, float damageRadius) {
  blowUpOnStart = blowUpImmediately;
  damageFromCenter = damageMax;
  radius = damageRadius;
  if (blowUpImmediately) BlowUp();
}

void Miner::Start() {
  if (!sprite) sprite = gameObject().GetComponent<SpriteRenderer>();
  if (blinking) Invoke("UpdateImage", delayOn);
}

void Miner::OnEnable() {
  if (blowUpOnStart)
    BlowUp();
  else if (autoCheckPlayer)
    InvokeRepeating("CheckTargets", 0, kCheckRate);
}

void Miner::UpdateImage() {
  isImageOn = !isImageOn;
  if (sprite) sprite->sprite = isImageOn ? imageOn : imageOff;
  // The flag has already flipped, so the wait belongs to the image now showing: by default 0.2 s
  // lit, then 0.8 s dark.
  Invoke("UpdateImage", isImageOn ? delayOff : delayOn);
}

void Miner::CheckTargets() {
  Vec2 at = gameObject().position().xy();
  // A cast of zero distance tests only the circle around the mine itself.
  if (Physics::CircleCast(at, checkRadius, {0, 0}, 0, targetLayer)) BlowUp();
}

void Miner::TakeDamage(int, Vec2, SceneObject* instigator, Vec3) {
  // The amount of damage is ignored: a hit from any other object sets the mine off.
  if (instigator != &gameObject()) BlowUp();
}

void Miner::BlowUp() {
  if (exploded_) return;  // a blast that reaches another mine must not set this one off twice
  // Has to be set before DealDamage. A neighbouring mine hit by this blast explodes inside that
  // call, and its own blast can reach back here.
  exploded_ = true;
  CancelInvoke();
  const Vec3 at = gameObject().position();
  for (const auto* effect : ExplosionFX) hazards::SpawnEffect(effect, at);
  if (playEarthQuake) CameraShake::Shake(_eqTime, _eqSpeed, _eqSize);
  if (canMakeDamage) DealDamage();
  SoundManager::PlaySfx(soundDestroy);
  Destroy(gameObject());
}

void Miner::DealDamage() {
  for (const auto& hit :
       Physics::CircleCastAll(gameObject().position().xy(), radius, {0, 0}, 0, targetLayer)) {
    if (!hit.object || hit.object == &gameObject()) continue;
    if (canFreezeEnemy)
      if (auto* freeze = hit.object->GetComponent<ICanFreeze>()) freeze->Freeze(&gameObject());
    if (auto* target = hit.object->GetComponent<ICanTakeDamage>())
      target->TakeDamage(damageFromCenter, {0, 0}, &gameObject(), {hit.point.x, hit.point.y, 0});
  }
}

INKBLADE_COMPONENT(Miner)
