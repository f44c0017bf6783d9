/*
 * Checks a box each frame for someone standing on one platform and reports only the changes to the
 * controller. The detected flag remembers the last report, so each PlayerStandOn is followed by
 * one PlayerLeave before the next.
 */
#include "world/TruckleTrigger.h"

#include "core/GameManager.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Physics.h"
#include "player/Player.h"
#include "world/SimpleGravityObject.h"

using namespace engine;

namespace {
// The constant exists only so that the enum's names are declared during static initialisation.
[[maybe_unused]] const bool kPosNames = DeclareEnum<TruckleTrigger::TRUCKLEPOS>(
    {{"LEFT", TruckleTrigger::TRUCKLEPOS::LEFT}, {"RIGHT", TruckleTrigger::TRUCKLEPOS::RIGHT}});
}  // namespace

void TruckleTrigger::Declare(TypeBuilder<TruckleTrigger>& t) {
  t.Field("detectLayer", &TruckleTrigger::detectLayer);
  t.Field("pos", &TruckleTrigger::pos);
  t.Field("truckleController", &TruckleTrigger::truckleController);
  t.Field("checkSize", &TruckleTrigger::checkSize);
  t.Field("offset", &TruckleTrigger::offset);
}

void TruckleTrigger::Update() {
  TruckleController* controller = truckleController.get();
  if (!controller) return;
  Vec2 centre = gameObject().position().xy() + offset;
  // With no direction and no distance the cast is a plain overlap test at this spot.
  auto hit = Physics::BoxCast(centre, checkSize, 0, {0, 0}, 0, detectLayer);
  bool isObject = hit && hit->object && hit->object->GetComponent<SimpleGravityObject>();
  Player* player = GameManager::Instance ? GameManager::Instance->Player.get() : nullptr;
  bool playerOnTop =
      player && player->isGrounded() && player->gameObject().position().y > gameObject().position().y;
  // A hit alone is not enough: a player jumping through the box or passing below does not count.
  bool found = hit && (playerOnTop || isObject);
  if (found && !detected) {
    controller->PlayerStandOn(pos == TRUCKLEPOS::RIGHT, isObject);
    detected = true;
  } else if (!found && detected) {
    controller->PlayerLeave();
    detected = false;
  }
}

INKBLADE_COMPONENT(TruckleTrigger)
