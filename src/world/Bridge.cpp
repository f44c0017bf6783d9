/*
 * Runs a plank through shaking, falling and hanging again. Stepping on it calls Work, which starts
 * the Fall coroutine; RespawnPos undoes everything, called by a timer or by the player's respawn
 * depending on respawnType. isWorking spans the whole cycle from step to return, while falling_
 * covers just the part after the drop.
 */
#include "world/Bridge.h"

#include "core/SoundManager.h"
#include "engine/object/FieldCodec.h"
#include "engine/object/SceneObject.h"

using namespace engine;

namespace {
[[maybe_unused]] const bool kBridgeRespawnNames = DeclareEnum<Bridge::RespawnType>(
    {{"PlayerDead", Bridge::RespawnType::PlayerDead}, {"AfterTime", Bridge::RespawnType::AfterTime}});
}  // namespace

void Bridge::Declare(TypeBuilder<Bridge>& t) {
  t.Field("respawnType", &Bridge::respawnType);
  t.Field("delayRespawn", &Bridge::delayRespawn).Min(0);
  t.Field("delayFalling", &Bridge::delayFalling).Min(0);
  t.Field("soundBridge", &Bridge::soundBridge);
  t.Field("isWorking", &Bridge::isWorking);
  t.Op("RespawnPos", &Bridge::RespawnPos);
}

std::string Bridge::DataProblem() const {
  if (!gameObject().GetComponent<Rigidbody2D>()) return "Bridge: needs a Rigidbody2D on its object to fall";
  if (!gameObject().GetComponent<BoxCollider2D>())
    return "Bridge: needs a BoxCollider2D on its object to be stood on";
  return {};
}

void Bridge::Awake() {
  body_ = gameObject().GetComponent<Rigidbody2D>();
  box_ = gameObject().GetComponent<BoxCollider2D>();
  anim_ = gameObject().GetComponentInChildren<Animator>();
  // Kinematic keeps the plank hanging against gravity until Fall releases it.
  if (body_) body_->SetIsKinematic(true);
}

void Bridge::Start() {
  oriPos = gameObject().position();
}

void Bridge::Work() {
  // Further steps during the shake or the fall neither restart the delay nor repeat the sound.
  if (isWorking) return;
  isWorking = true;
  SoundManager::PlaySfx(soundBridge);
  if (anim_) anim_->SetTrigger("Shake");
  StartCoroutine(Fall());
}

Task Bridge::Fall() {
  co_await WaitForSeconds(delayFalling);
  falling_ = true;
  if (body_) body_->SetIsKinematic(false);
  if (box_) box_->SetEnabled(false);
  // The delay counts from the drop: with the defaults of 0.5 and 1, the plank is back 1.5 seconds
  // after the step.
  if (respawnType == RespawnType::AfterTime) Invoke("RespawnPos", delayRespawn);
}

void Bridge::IOnRespawn() {
  // A plank nobody stepped on is left alone, and an AfterTime plank waits for its own timer.
  if (respawnType == RespawnType::PlayerDead && isWorking) RespawnPos();
}

void Bridge::RespawnPos() {
  // The player may respawn while the plank still shakes; without this the waiting Fall would drop
  // it just after its reset.
  StopAllCoroutines();
  gameObject().SetPosition(oriPos);
  gameObject().SetLocalEulerAngles({0, 0, 0});
  if (box_) box_->SetEnabled(true);
  if (body_) {
    body_->SetIsKinematic(true);
    // The speed and spin gathered in the fall are cleared, or the plank would drift away from its
    // place.
    body_->SetVelocity({0, 0});
    body_->SetAngularVelocity(0);
  }
  falling_ = false;
  isWorking = false;
  if (anim_) anim_->SetTrigger("reset");
}

INKBLADE_COMPONENT(Bridge)
