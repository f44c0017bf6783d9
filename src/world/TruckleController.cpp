/*
 * Moves two platforms by equal and opposite steps, like weights on one rope. A sensor reports
 * standing and leaving through PlayerStandOn and PlayerLeave, and Update then either tilts the
 * pair or drifts it home. The isLimited flag marks the end of either movement and stops Update
 * until the next report clears it. Ropes are redrawn after each move.
 */
#include "world/TruckleController.h"

#include "core/GameManager.h"
#include "engine/base/Time.h"
#include "engine/object/SceneObject.h"
#include "player/Player.h"
#include "world/PlatformController.h"

using namespace engine;

namespace {
// With no manager or no player the answer is false, which holds a tilted pair still unless an
// object is standing on it.
bool PlayerGrounded() {
  Player* player = GameManager::Instance ? GameManager::Instance->Player.get() : nullptr;
  return player && player->isGrounded();
}

/// Moves a balance platform up or down, carrying its riders when it is a carrying platform.
void Lift(SceneObject& platform, float dy) {
  Vec3 delta{0, dy, 0};
  if (auto* carrier = platform.GetComponent<PlatformController>()) {
    // The ray origins are brought up to the platform's present place before the move that carries
    // its riders.
    carrier->UpdateRaycastOrigins();
    carrier->MoveWithPassengers(delta);
  } else {
    platform.Translate(delta);
  }
}
}  // namespace

void TruckleController::Declare(TypeBuilder<TruckleController>& t) {
  t.Field("firstPlatform", &TruckleController::firstPlatform);
  t.Field("secondPlatform", &TruckleController::secondPlatform);
  t.Field("limitLeftPoint", &TruckleController::limitLeftPoint);
  t.Field("limitRightPoint", &TruckleController::limitRightPoint);
  t.Field("speedHasPlayer", &TruckleController::speedHasPlayer).Min(0);
  t.Field("speedNoPlayer", &TruckleController::speedNoPlayer).Min(0);
  t.Field("leftRope", &TruckleController::leftRope);
  t.Field("rightRope", &TruckleController::rightRope);
}

void TruckleController::Start() {
  if (SceneObject* first = firstPlatform.get()) originalLeftPoint = first->position();
  if (SceneObject* second = secondPlatform.get()) originalRightPoint = second->position();
  UpdateRopes();
}

void TruckleController::PlayerStandOn(bool isRight, bool isObjectStand) {
  if (isPlayerStand) return;  // the first stander decides
  isObjectStandingOn = isObjectStand;
  isPlayerStand = true;
  isPlayerStandOnRight = isRight;
  // A pair resting at its start or at a limit has this flag set, and would ignore the new stander
  // if it stayed.
  isLimited = false;
}

void TruckleController::PlayerLeave() {
  // Dropping the limit as well lets Update run again, so a fully tilted pair can drift back.
  isPlayerStand = isLimited = isObjectStandingOn = false;
}

void TruckleController::Update() {
  SceneObject* first = firstPlatform.get();
  SceneObject* second = secondPlatform.get();
  if (isLimited || !first || !second) return;
  if (isPlayerStand) {
    if (!PlayerGrounded() && !isObjectStandingOn) return;  // a jump off it holds the pair
    Tilt(*first, *second, speedHasPlayer * Time::deltaTime());
  } else {
    DriftBack(*first, *second, speedNoPlayer * Time::deltaTime());
  }
  UpdateRopes();
}

// The rising side is the one opposite the stander, and only its marker is checked. The check
// follows the move, so the platform may pass the marker by less than one step: at 4.98 with a
// limit of 5 and a step of 0.04 it stops at 5.02. Without a marker nothing ends the tilt.
void TruckleController::Tilt(SceneObject& first, SceneObject& second, float step) {
  if (isPlayerStandOnRight) {
    Lift(first, step);
    Lift(second, -step);
    SceneObject* limit = limitLeftPoint.get();
    if (limit && first.position().y >= limit->position().y) isLimited = true;
  } else {
    Lift(first, -step);
    Lift(second, step);
    SceneObject* limit = limitRightPoint.get();
    if (limit && second.position().y >= limit->position().y) isLimited = true;
  }
}

// Only the first platform's height is compared, because the mirrored steps bring the second one
// home with it. Crossing the start sets isLimited; otherwise the pair would swing around it
// forever. From 0.01 above with a step of 0.02 it ends 0.01 below and rests there.
void TruckleController::DriftBack(SceneObject& first, SceneObject& second, float step) {
  float start = originalLeftPoint.y;
  if (first.position().y > start) {
    Lift(first, -step);
    Lift(second, step);
    if (first.position().y <= start) isLimited = true;
  } else if (first.position().y < start) {
    Lift(first, step);
    Lift(second, -step);
    if (first.position().y >= start) isLimited = true;
  }
}

void TruckleController::UpdateRopes() {
  auto hang = [](LineRenderer* rope, SceneObject* platform) {
    if (!rope || !platform) return;
    // Both ends are set from world positions, so the line must not be read relative to its own
    // object.
    rope->useWorldSpace = true;
    if (rope->positionCount() != 2) rope->points.resize(2);  // once: from then on the two ends move
    rope->SetPosition(0, rope->gameObject().position());
    rope->SetPosition(1, platform->position());
  };
  hang(leftRope.get(), firstPlatform.get());
  hang(rightRope.get(), secondPlatform.get());
}

INKBLADE_COMPONENT(TruckleController)
