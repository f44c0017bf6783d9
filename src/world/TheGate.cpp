/*
 * Runs a gate as one coroutine that looks for the player, settles the lock, waits, and then slides
 * the part to its raised place. Enabling the component starts the loop, unless the gate has
 * already finished opening. The lock state and the starting position live in fields, so a loop
 * started again partway goes on with the same lock and the same target.
 */
#include "world/TheGate.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/base/Time.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {
constexpr float kCheckEvery = 0.1f;    // seconds between looks for the player
constexpr float kOpenDelay = 1;        // seconds from the lock check to the rise
constexpr float kArrivedWithin = 0.01f;  // units, in x and in y
}  // namespace

void TheGate::Declare(TypeBuilder<TheGate>& t) {
  t.Field("gate", &TheGate::gate);
  t.Field("speed", &TheGate::speed).Min(0);
  t.Field("moveY", &TheGate::moveY);
  t.Field("checkingRadius", &TheGate::checkingRadius).Min(0);
  t.Field("isLocked", &TheGate::isLocked);
  t.Field("buttonTrigger", &TheGate::buttonTrigger);
  t.Field("statusDoorSr", &TheGate::statusDoorSr);
  t.Field("lockedSprite", &TheGate::lockedSprite);
  t.Field("openImage", &TheGate::openImage);
  t.Field("soundOpen", &TheGate::soundOpen);
  t.Field("soundLocked", &TheGate::soundLocked);
  t.Field("soundUnlock", &TheGate::soundUnlock);
  t.Field("lockMessage", &TheGate::lockMessage);
  t.Field("unlockMessage", &TheGate::unlockMessage);
}

void TheGate::Start() {
  // Taken at the first frame, once the level has pointed the gate at its part; the part moves no
  // sooner than a second after it.
  if (SceneObject* part = gate.get()) oriGatePos = part->position();
  if (SpriteRenderer* light = statusDoorSr.get()) light->sprite = isLocked ? lockedSprite : openImage;
  ShowButton(false);
}

void TheGate::OnEnable() {
  // Clearing earlier coroutines first keeps a single loop running; two would both move the part
  // and double its speed.
  StopAllCoroutines();
  if (!isOpen) StartCoroutine(CheckLoop());
}

bool TheGate::PlayerNear() const {
  const GameManager* gm = GameManager::Instance.get();
  if (!gm) return false;
  const Vec3 at = gameObject().position();
  return Physics::OverlapCircle({at.x, at.y}, checkingRadius, gm->playerLayer) != nullptr;
}

void TheGate::ShowButton(bool show) {
  if (SceneObject* button = buttonTrigger.get()) button->SetActive(show);
}

void TheGate::ShowMessage(const FloatingTextParameter& message) const {
  const Vec3 at = gameObject().position();
  if (GameManager* gm = GameManager::Instance.get())
    gm->ShowFloatingText(message.message, Vec2{at.x, at.y} + message.localTextOffset, message.textColor);
}

bool TheGate::OpenGate() {
  GameManager* gm = GameManager::Instance.get();
  // An unlocked gate passes before the key is looked at, so it never costs the player one.
  if (!isLocked) return true;
  if (!gm || !gm->isHasKey()) {
    SoundManager::PlaySfx(soundLocked);
    ShowMessage(lockMessage);
    return false;
  }
  gm->SetIsHasKey(false);
  // Cleared together with the key, so a later check passes without asking for a second one.
  isLocked = false;
  if (SpriteRenderer* light = statusDoorSr.get()) light->sprite = openImage;
  SoundManager::PlaySfx(soundUnlock);
  ShowMessage(unlockMessage);
  return true;
}

Task TheGate::CheckLoop() {
  while (true) {
    co_await WaitForSeconds(kCheckEvery);
    if (!PlayerNear()) continue;
    ShowButton(true);
    if (OpenGate()) break;
    // Turned away: the locked sound and message come once per visit.
    while (PlayerNear()) co_await WaitForSeconds(kCheckEvery);
    ShowButton(false);
  }
  ShowButton(false);
  co_await WaitForSeconds(kOpenDelay);
  SoundManager::PlaySfx(soundOpen);
  // Measured from the recorded start, not from where the part is now: a start at 2 with moveY 3
  // gives 5 even if the loop restarts halfway up.
  const Vec3 open{oriGatePos.x, oriGatePos.y + moveY, 0};
  while (SceneObject* part = gate.get()) {
    const Vec3 now = part->position();
    if (std::abs(now.x - open.x) < kArrivedWithin && std::abs(now.y - open.y) < kArrivedWithin) break;
    const Vec3 left{open.x - now.x, open.y - now.y, 0};
    const float distance = left.Length(), step = speed * Time::deltaTime();
    // The last step lands exactly on the target instead of passing it. At speed 2 and a 0.02 s
    // frame the step is 0.04, so with 0.03 left the part goes straight there. The division is
    // sound because the check above has already ended the loop when the distance is near zero.
    part->SetPosition(distance <= step ? open : Vec3{now.x, now.y, 0} + left * (step / distance));
    co_await NextFrame();
  }
  // Reached too when the part no longer exists, since the loop then ends; from here on OnEnable
  // starts no new check.
  isOpen = true;
  ShowButton(false);
}

INKBLADE_COMPONENT(TheGate)
