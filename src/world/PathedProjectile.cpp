/*
 * Moves a shot towards a fixed point each frame and ends it on arrival or, if breakable, when it
 * is hit; both ends go through Burst. Initialize must supply the destination and speed, since a
 * shot with the default speed of 0 does not move.
 */
#include "world/PathedProjectile.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"
#include "player/Player.h"
#include "world/HazardHelpers.h"

using namespace engine;

namespace {
// Compared with a squared distance, so it means 0.1 units.
constexpr float kArrivedSqr = 0.01f;
}

void PathedProjectile::Declare(TypeBuilder<PathedProjectile>& t) {
  t.Field("canBeKill", &PathedProjectile::canBeKill);
  t.Field("DestroyEffect", &PathedProjectile::DestroyEffect);
  t.Field("pointToGivePlayer", &PathedProjectile::pointToGivePlayer);
  t.Field("soundDestroy", &PathedProjectile::soundDestroy);
  t.Field("soundDestroyVolume", &PathedProjectile::soundDestroyVolume);
}

void PathedProjectile::Update() {
  Vec3 at = gameObject().position();
  Vec3 gap = _destination - at;
  float left = gap.Length(), step = _speed * Time::deltaTime();
  // Snapping to the destination prevents overshooting and also avoids dividing by a zero distance.
  // With 0.5 left and a step of 0.2, the shot covers 0.4 of the gap.
  gameObject().SetPosition(left <= step ? _destination : at + gap * (step / left));
  if ((_destination - gameObject().position()).SqrLength() <= kArrivedSqr) Burst();
}

void PathedProjectile::TakeDamage(int, Vec2, SceneObject* instigator, Vec3) {
  // A second hit on a shot already destroyed must not burst it or score again.
  if (!canBeKill || gameObject().IsDestroyed()) return;
  Burst();
  SoundManager::PlaySfx(soundDestroy, soundDestroyVolume);
  // Points for the player's own hits; a thrown weapon names the player as its owner once it can.
  Player* player = hazards::FindPlayer();
  if (pointToGivePlayer != 0 && player && instigator == &player->gameObject() && GameManager::Instance)
    GameManager::Instance->AddPoint(pointToGivePlayer);
}

void PathedProjectile::Burst() {
  hazards::InstantiateEffect(DestroyEffect, gameObject().position());
  Destroy(gameObject());
}

INKBLADE_COMPONENT(PathedProjectile)
