/*
 * Runs a hazard through a cycle of waiting, warning, falling, breaking and coming back. Update
 * waits until the player stands on it or passes below, then Work starts the Warning coroutine,
 * which shakes it and sets isMoving when the delay is over. From then on Update moves it down its
 * path each frame, carries along whatever stands on it, and calls Break on landing. Break only
 * hides it, and RespawnPos puts it back at its start, ready to be set off again. While isStop is
 * set, both the warning and the fall stand still.
 */
#include "world/StandFallingSpikedObject.h"

#include <algorithm>
#include <cmath>

#include "core/SoundManager.h"
#include "engine/base/Time.h"
#include "engine/object/FieldCodec.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/WorldRenderer.h"
#include "world/HazardHelpers.h"

using namespace engine;

namespace {
[[maybe_unused]] const bool kRespawnNames = DeclareEnum<StandFallingSpikedObject::RespawnType>(
    {{"PlayerDead", StandFallingSpikedObject::RespawnType::PlayerDead},
     {"AfterTime", StandFallingSpikedObject::RespawnType::AfterTime}});

constexpr float kFallLength = 100;  // the path runs this far below the start
constexpr float kGroundProbeDrop = 1;
constexpr float kGroundProbeRadius = 0.2f;
// Twice the skin width, because the ray origins lie inside the edge by the skin width; a shorter
// ray might not get past it.
constexpr float kPassengerReach = RaycastController::skinWidth * 2;  // what stands on the top edge

float Ease(float x, float amount) {
  float a = amount + 1;
  float up = std::pow(x, a);
  return up / (up + std::pow(1 - x, a));
}
}  // namespace

void StandFallingSpikedObject::Declare(TypeBuilder<StandFallingSpikedObject>& t) {
  t.Inherit<RaycastController>();
  t.Field("respawnType", &StandFallingSpikedObject::respawnType);
  t.Field("delayRespawn", &StandFallingSpikedObject::delayRespawn).Min(0);
  t.Field("passengerMask", &StandFallingSpikedObject::passengerMask);
  t.Field("speed", &StandFallingSpikedObject::speed).Min(0.01);
  t.Field("cyclic", &StandFallingSpikedObject::cyclic);
  t.Field("waitTime", &StandFallingSpikedObject::waitTime).Min(0);
  t.Field("easeAmount", &StandFallingSpikedObject::easeAmount).Min(0);
  t.Field("isLoop", &StandFallingSpikedObject::isLoop);
  t.Field("destroyFX", &StandFallingSpikedObject::destroyFX);
  t.Field("fallingDelay", &StandFallingSpikedObject::fallingDelay).Min(0);
  t.Field("detectPlayerDistanceX", &StandFallingSpikedObject::detectPlayerDistanceX);
  t.Field("detectPlayerDistanceY", &StandFallingSpikedObject::detectPlayerDistanceY);
  t.Field("soundFalling", &StandFallingSpikedObject::soundFalling);
  t.Field("soundDestroy", &StandFallingSpikedObject::soundDestroy);
  // Work passes this name to Invoke, so the two strings must stay the same.
  t.Op("RespawnPos", &StandFallingSpikedObject::RespawnPos);
}

void StandFallingSpikedObject::Start() {
  RaycastController::Start();
  // The place it starts from is kept because RespawnPos returns it there and builds the path from
  // it anew.
  oriPos = gameObject().position();
  globalWaypoints = {oriPos, oriPos - Vec3{0, kFallLength, 0}};
  player_ = hazards::FindPlayer();
  anim_ = gameObject().GetComponentInChildren<Animator>();
  passengers_.reserve(size_t(std::max(verticalRayCount, 2)));
  landingLayers_.clear();
  for (const char* name : {"Ground", "Platform"})  // the ground first; a platform only where there is none
    if (auto layer = Layers::NameToLayer(name)) landingLayers_.push_back(LayerMask::Of(*layer));
}

void StandFallingSpikedObject::Update() {
  Player* player = player_.get();
  if (!isWorked) {
    if (player && PlayerStartsIt(*player)) Work();
    return;
  }
  // isWorked without isMoving is the warning phase, when it shakes but does not yet fall.
  if (!isMoving || isStop || broken_) return;

  // Having ground below is not enough: the object the player stands on must be this one.
  const bool standing = player && player->controller && player->controller->collisions.below &&
                        player->controller->collisions.ClosestHitObject() == &gameObject();
  if (standing)
    rider_.Board(gameObject());
  else
    rider_.Leave();
  // Riders are looked for before the move, while they still touch the top edge; after it, a fast
  // fall could leave them beyond the short rays.
  FindOtherPassengers();
  const Vec3 step = PathStep();
  gameObject().Translate(step);
  // The player is carried through rider_, and the others by the same step as the object itself.
  if (player && rider_.carrier()) rider_.Follow(player->gameObject());
  for (const auto& passenger : passengers_)
    if (SceneObject* p = passenger.get()) p->Translate(step);
  // Checked after the move, so it breaks in the same frame in which it comes close enough to the
  // ground.
  if (ReachedGround()) Break();
}

void StandFallingSpikedObject::FindOtherPassengers() {
  passengers_.clear();
  if (passengerMask.value == 0) return;
  // The object moves between frames, so the ray origins have to be taken afresh.
  UpdateRaycastOrigins();
  const SceneObject* player = player_ ? &player_->gameObject() : nullptr;
  for (int i = 0; i < verticalRayCount; ++i) {
    Vec2 origin = raycastOrigins.topLeft + Vec2{verticalRaySpacing * float(i), 0};
    auto hit = Physics::Raycast(origin, {0, 1}, kPassengerReach, passengerMask);
    // The player is left out because rider_ already carries it; counting it here would move it
    // twice.
    if (!hit || !hit->object || hit->object == player || hit->object == &gameObject()) continue;
    bool known = false;
    // A wide passenger is met by several rays. Each object is listed once, or it would be moved
    // once for every ray that hit it.
    for (const auto& p : passengers_) known = known || p.get() == hit->object;
    if (!known) passengers_.emplace_back(hit->object);
  }
}

// True in two cases: the player stands on this object, or is within both distances and lower than
// it. A player above it who is not standing on it does not set it off.
bool StandFallingSpikedObject::PlayerStartsIt(const Player& player) const {
  const Controller2D* controller = player.controller;
  if (controller && controller->collisions.below &&
      controller->collisions.ClosestHitObject() == &gameObject())
    return true;
  Vec3 me = gameObject().position(), them = player.gameObject().position();
  return std::abs(me.x - them.x) <= detectPlayerDistanceX &&
         std::abs(me.y - them.y) <= detectPlayerDistanceY && me.y > them.y;
}

void StandFallingSpikedObject::Work() {
  if (isWorked) return;
  StartCoroutine(Warning());
  // The time runs from the moment it is set off, not from when it breaks, so the warning and the
  // fall are part of delayRespawn.
  if (respawnType == RespawnType::AfterTime) Invoke("RespawnPos", delayRespawn);
}

Task StandFallingSpikedObject::Warning() {
  // Set before the first wait, so that Update does not start a second warning while this one runs.
  isWorked = true;
  while (isStop) co_await NextFrame();
  AnimTrigger("shake");
  float left = fallingDelay;
  // Counted frame by frame rather than with one long wait, so that time spent with isStop set does
  // not use up the delay.
  while (left > 0) {
    co_await NextFrame();
    if (!isStop) left -= Time::deltaTime();
  }
  isMoving = true;
  SoundManager::PlaySfx(soundFalling);
}

// Returns the move for this frame, which Update applies to the object and its passengers alike.
// Progress is kept as a share of the leg: over 100 units at speed 10, a frame of 0.02 s adds
// 0.002, or 0.2 units when easeAmount is 0.
Vec3 StandFallingSpikedObject::PathStep() {
  if (Time::time() < nextMoveTime || globalWaypoints.size() < 2) return {};
  const size_t count = globalWaypoints.size();
  size_t from = size_t(fromWaypointIndex) % count, to = (from + 1) % count;
  float distance = Vec3::Distance(globalWaypoints[from], globalWaypoints[to]);
  percentBetweenWaypoints =
      std::clamp(percentBetweenWaypoints + Time::deltaTime() * speed / distance, 0.f, 1.f);
  Vec3 target = globalWaypoints[from] +
                (globalWaypoints[to] - globalWaypoints[from]) * Ease(percentBetweenWaypoints, easeAmount);
  if (percentBetweenWaypoints >= 1) {
    if (cyclic || isLoop) {
      percentBetweenWaypoints = 0;
      fromWaypointIndex = int(to);
      if (!cyclic && to == 0) std::reverse(globalWaypoints.begin(), globalWaypoints.end());
      nextMoveTime = float(Time::time()) + waitTime;
    } else {
      isMoving = false;  // at the end of its fall with nothing below: it stays there
    }
  }
  // Measured from where the object really is, so any shift from the path is made good in the next
  // step.
  return target - gameObject().position();
}

bool StandFallingSpikedObject::ReachedGround() const {
  // The probe is a small circle centred 1 unit lower: for an object at height 5 it covers heights
  // 3.8 to 4.2.
  Vec2 probe = gameObject().position().xy() - Vec2{0, kGroundProbeDrop};
  for (LayerMask layer : landingLayers_) {
    auto hits = Physics::CircleCastAll(probe, kGroundProbeRadius, {0, 0}, 0, layer);
    if (hits.empty()) continue;
    for (const auto& hit : hits)
      if (hit.object && !hit.object->GetComponent<StandFallingSpikedObject>()) return true;
    // The first layer with any hit settles the matter, and later layers are not tried.
    return false;
  }
  return false;
}

void StandFallingSpikedObject::Break() {
  if (destroyFX) Instantiate(*destroyFX, gameObject().position());
  SoundManager::PlaySfx(soundDestroy);
  // isWorked stays true, so Update does not set it off again while it is hidden.
  StopAllCoroutines();
  rider_.Leave();
  isMoving = false;
  // Hidden rather than switched off, so it still hears the respawn and its timed respawn still comes.
  SetShown(false);
}

// Can come at any stage, even in mid-fall, so it resets the place, the path progress and the flags
// together.
void StandFallingSpikedObject::RespawnPos() {
  // A warning still running would otherwise set isMoving later and drop the object that was just
  // put back.
  StopAllCoroutines();
  gameObject().SetPosition(oriPos);
  percentBetweenWaypoints = 0;
  fromWaypointIndex = 0;
  globalWaypoints = {oriPos, oriPos - Vec3{0, kFallLength, 0}};
  isWorked = isMoving = false;
  rider_.Leave();
  AnimTrigger("reset");
  SetShown(true);
}

// Colliders follow the renderers, so a hidden object cannot be stood on or touched. Showing it
// enables each one found, whatever its state was before.
void StandFallingSpikedObject::SetShown(bool shown) {
  broken_ = !shown;
  for (auto* renderer : gameObject().GetComponentsInChildren<Renderer>(true)) renderer->SetEnabled(shown);
  for (auto* collider : gameObject().GetComponentsInChildren<Collider2D>(true)) collider->SetEnabled(shown);
}

void StandFallingSpikedObject::AnimTrigger(const char* name) {
  if (anim_) anim_->SetTrigger(name);
}

INKBLADE_COMPONENT(StandFallingSpikedObject)
