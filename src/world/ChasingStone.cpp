/*
 * Moves a stone at a speed picked once in Start, either straight along direction or homing on the
 * player. Init may aim it and set the radar; Start then fills in only what is still undecided.
 * Update homes while isChasingPlayer, isUseRadar and a living player reference all hold, and
 * otherwise flies straight.
 */
#include "world/ChasingStone.h"

#include "core/SoundManager.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"
#include "world/HazardHelpers.h"

using namespace engine;

namespace {
constexpr float kArrived = 0.1f;
constexpr float kDestroyVolume = 0.7f;
}  // namespace

void ChasingStone::Declare(TypeBuilder<ChasingStone>& t) {
  t.Field("speedMin", &ChasingStone::speedMin).Min(0);
  t.Field("speedMax", &ChasingStone::speedMax).Min(0);
  t.Field("direction", &ChasingStone::direction);
  t.Field("ExplosionFx", &ChasingStone::ExplosionFx);
  t.Field("destroySound", &ChasingStone::destroySound);
  t.Field("isUseRadar", &ChasingStone::isUseRadar);
  t.Field("isChasingPlayer", &ChasingStone::isChasingPlayer);
}

Vec2 ChasingStone::Towards(Vec2 target) const {
  Vec2 gap = target - gameObject().position().xy();
  // A target practically at the stone's own position has no usable direction, so the zero vector
  // is returned instead of normalizing a near-zero gap.
  return gap.Length() < 1e-5f ? Vec2{} : gap.Normalized();
}

// The vertical offset comes first: Init(1, 0, false) aims one unit above the player.
void ChasingStone::Init(float YOffset, float XOffset, bool _isUseRadar) {
  if (!player) player = hazards::FindPlayer();
  if (player) direction = Towards(player->gameObject().position().xy() + Vec2{XOffset, YOffset});
  isUseRadar = _isUseRadar;
}

void ChasingStone::Start() {
  if (!player) player = hazards::FindPlayer();
  // Only a zero direction is replaced, so an aim from Init or from data is kept.
  if (direction == Vec2{} && player) direction = Towards(player->gameObject().position().xy());
  speed = Random::Range(speedMin, speedMax);
}

void ChasingStone::Update() {
  const float step = speed * Time::deltaTime();
  Player* target = player.get();
  if (isChasingPlayer && isUseRadar && target) {
    Vec2 me = gameObject().position().xy(), goal = target->gameObject().position().xy();
    Vec2 gap = goal - me;
    float left = gap.Length();
    // With a gap of 0.5 and a step of 0.06, the stone covers 0.12 of the gap. A gap no longer than
    // the step lands on the goal, which prevents overshooting and also a division by zero.
    Vec2 next = left <= step ? goal : me + gap * (step / left);
    gameObject().SetPosition({next.x, next.y, 0});
    // Reaching the player ends the homing for good; later frames move the stone along its stored
    // direction.
    if (Vec2::Distance(next, goal) < kArrived) isChasingPlayer = false;
  } else {
    gameObject().Translate({direction.x * step, direction.y * step, 0});
  }
}

void ChasingStone::TakeDamage(int, Vec2, SceneObject*, Vec3) {
  hazards::InstantiateEffect(ExplosionFx, gameObject().position());
  SoundManager::PlaySfx(destroySound, kDestroyVolume);
  Destroy(gameObject());
}

INKBLADE_COMPONENT(ChasingStone)
