/*
 * Slides a gate to its closed or open height once activated, by the player's contact or by a call
 * to ActiveTheGate. Activation only raises `active` and plays the sound; Update does the moving, a
 * small step each frame, until the gate is exactly at its target.
 */
#include "bosses/CloseGateBoss.h"

#include <cmath>

#include "core/SoundManager.h"
#include "engine/physics/Collider2D.h"
#include "player/Player.h"

using namespace engine;

namespace {
[[maybe_unused]] const bool kNames = DeclareEnum<CloseGateBoss::MoveType>(
    {{"Up2Down", CloseGateBoss::MoveType::Up2Down}, {"Down2Up", CloseGateBoss::MoveType::Down2Up}});
constexpr float kStepPerFrame = 0.1f;
}  // namespace

void CloseGateBoss::Declare(TypeBuilder<CloseGateBoss>& t) {
  t.Field("sound", &CloseGateBoss::sound);
  t.Field("moveType", &CloseGateBoss::moveType);
  t.Field("TheGate", &CloseGateBoss::TheGate).NotNull();
  t.Field("topLocalPos", &CloseGateBoss::topLocalPos);
  t.Field("bottomLocalPos", &CloseGateBoss::bottomLocalPos);
  t.Field("openManual", &CloseGateBoss::openManual);
  t.Op("ActiveTheGate", &CloseGateBoss::ActiveTheGate);
  t.Op("SetManual", &CloseGateBoss::SetManual);
}

void CloseGateBoss::OnTriggerEnter2D(Collider2D& other) {
  // With openManual set, contact is ignored and the gate waits for ActiveTheGate.
  if (openManual || active) return;
  if (other.gameObject().GetComponentInParent<Player>()) ActiveTheGate();
}

void CloseGateBoss::ActiveTheGate() {
  // Repeated calls do nothing, so the sound plays once.
  if (active) return;
  active = true;
  SoundManager::PlaySfx(sound);
}

void CloseGateBoss::Update() {
  SceneObject* gate = TheGate.get();
  if (!active || !gate) return;
  const Vec3 p = gate->position();
  const float offset = moveType == MoveType::Up2Down ? bottomLocalPos : topLocalPos;
  // The offset counts from this object's height, not from the gate's parent.
  const float targetY = gameObject().position().y + offset;
  const float dy = targetY - p.y;
  if (dy == 0) return;
  // The last step lands on the target instead of passing it: with 0.25 to go, 0.15 remains, then
  // 0.05, then 0. Without that the gate would jitter around the target and the test above would
  // not stop it.
  const float y = std::fabs(dy) < kStepPerFrame ? targetY : p.y + (dy > 0 ? kStepPerFrame : -kStepPerFrame);
  gate->SetPosition({p.x, y, p.z});
}

INKBLADE_COMPONENT(CloseGateBoss)
