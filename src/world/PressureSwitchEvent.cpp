/*
 * Turns standing on a switch into messages and, if wanted, a sliding object. StandOnEvent presses
 * it through Turn, which sets state, animates, sends the message and plays the sound. Update reads
 * state each frame and slides the target towards the matching place. For a press by the player,
 * the PlayerPress coroutine watches the ground contact and calls Turn again to release.
 */
#include "world/PressureSwitchEvent.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/SceneObject.h"
#include "player/Player.h"

using namespace engine;

void PressureSwitchEvent::Declare(TypeBuilder<PressureSwitchEvent>& t) {
  t.Field("moveTarget", &PressureSwitchEvent::moveTarget);
  t.Field("target", &PressureSwitchEvent::target);
  t.Field("localActive", &PressureSwitchEvent::localActive);
  t.Field("localDisactive", &PressureSwitchEvent::localDisactive);
  t.Field("moveSpeedA", &PressureSwitchEvent::moveSpeedA).Min(0);
  t.Field("moveSpeedD", &PressureSwitchEvent::moveSpeedD).Min(0);
  t.Field("targetObject", &PressureSwitchEvent::targetObject);
  t.Field("eventOnMessage", &PressureSwitchEvent::eventOnMessage);
  t.Field("eventOffMessage", &PressureSwitchEvent::eventOffMessage);
  t.Field("soundOn", &PressureSwitchEvent::soundOn);
  t.Field("soundOff", &PressureSwitchEvent::soundOff);
}

namespace {
// True when at least one component of the receiver has an operation of that name registered for
// its type.
bool Answers(const SceneObject& receiver, const std::string& operation) {
  for (const auto& c : receiver.components())
    if (TypeRegistry::For(*c).FindOperation(operation)) return true;
  return false;
}
}  // namespace

std::string PressureSwitchEvent::DataProblem() const {
  if (moveTarget && !target) return "PressureSwitchEvent.target: moveTarget is set but there is nothing to slide";
  if (moveTarget) return {};
  const SceneObject* receiver = targetObject.get();
  if (!receiver)
    return "PressureSwitchEvent.targetObject: the switch drives nothing (no targetObject, and moveTarget is off)";
  // One answered message is enough, so a receiver may react to the press alone or to the release
  // alone.
  if (!Answers(*receiver, eventOnMessage) && !Answers(*receiver, eventOffMessage))
    return "PressureSwitchEvent.targetObject: the switch drives nothing ('" + receiver->name + "' answers neither '" +
           eventOnMessage + "' nor '" + eventOffMessage + "', and moveTarget is off)";
  return {};
}

void PressureSwitchEvent::Start() {
  anim = gameObject().GetComponent<Animator>();
  if (SceneObject* slid = target.get()) {
    const Vec3 start = slid->position();
    // Both places are offsets from where the target stands at the start, with its z kept. A target
    // at (5, 2) with the default offsets is released at (6, 3) and pressed at (5, 2).
    targetD = {start.x + localDisactive.x, start.y + localDisactive.y, start.z};
    targetA = {start.x + localActive.x, start.y + localActive.y, start.z};
    slid->SetPosition(targetD);
  }
}

void PressureSwitchEvent::Update() {
  if (!moveTarget) return;
  SceneObject* slid = target.get();
  if (!slid) return;
  const float was = movePercent;
  // The speeds are fractions of the way, so the distance does not change the duration: 1 takes a
  // second, 3 a third of one. A change of state halfway reverses from the current place.
  movePercent += (state ? moveSpeedA : -moveSpeedD) * Time::deltaTime();
  movePercent = std::clamp(movePercent, 0.f, 1.f);
  // At either end the percentage no longer changes, and the target's position is not written.
  if (movePercent != was) slid->SetPosition(targetD + (targetA - targetD) * movePercent);
}

void PressureSwitchEvent::Turn(bool pressed) {
  state = pressed;
  if (Animator* a = anim.get()) a->SetBool("state", pressed);
  if (SceneObject* receiver = targetObject.get())
    receiver->SendMessage(pressed ? eventOnMessage : eventOffMessage);
  else
    Log::Warning("NEED SET TARGET TO THIS: " + gameObject().name);
  SoundManager::PlaySfx(pressed ? soundOn : soundOff);
}

void PressureSwitchEvent::StandOnEvent(SceneObject* instigator) {
  // Ignoring further contacts while pressed keeps a second PlayerPress from starting. It also
  // means that a player stepping onto a switch held by an object does not start the release.
  if (state) return;
  const bool byPlayer = instigator && instigator->GetComponent<Player>();
  Turn(true);
  if (byPlayer) StartCoroutine(PlayerPress());
}

Task PressureSwitchEvent::PlayerPress() {
  // Held while the player stands on any ground, wherever; the first frame off the ground lets go.
  while (true) {
    // Looked up again each frame, since the player may go away during the wait; a missing manager
    // or player also releases the switch.
    const GameManager* gm = GameManager::Instance.get();
    const Player* player = gm ? gm->Player.get() : nullptr;
    if (!player || !player->isGrounded()) break;
    co_await NextFrame();
  }
  Turn(false);
}

INKBLADE_COMPONENT(PressureSwitchEvent)
