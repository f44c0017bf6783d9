/*
 * Aims and fires one ballistic shot for each accepted Shoot call. Shoot picks the aim point and
 * clears isAvailable; AimSequence then searches the arc, turns the barrel, and a frame later fires
 * with the launchAngle and force that the search left in the members. ReloadSequence sets
 * isAvailable again at the end, so two shots never overlap. PreviewMiss uses the same gravityScale
 * that Fire hands to the arrow, and the two must stay alike for the shot to follow its preview.
 */
#include "enemies/SmartProjectileAttack.h"

#include <cmath>
#include <limits>

#include "core/SoundManager.h"
#include "enemies/AttackPoint.h"
#include "engine/base/Time.h"
#include "engine/object/FieldCodec.h"
#include "engine/object/Object.h"
#include "engine/object/Pool.h"
#include "engine/physics/PhysicsSettings.h"
#include "player/ArrowProjectile.h"
#include "player/TemplateKinds.h"

using namespace engine;

namespace {
constexpr float kSettleBeforeReady = 0.1f;  // seconds after the reload before the barrel goes idle
constexpr float kIdleBeforeReady = 0.2f;    // seconds the idle barrel waits before it may shoot again
// Guards against arcs that never come down (no gravity) and searches that never stop improving.
constexpr int kPreviewPointsMax = 4000;
constexpr int kSearchStepsMax = 400;

// Nothing reads this constant: it exists so that its initialiser registers the names of both enums
// during static initialisation.
[[maybe_unused]] const bool kCannonEnums =
    DeclareEnum<ShootingType>({{"FixedAngle", ShootingType::FixedAngle}, {"FixedForce", ShootingType::FixedForce}}) &&
    DeclareEnum<ShootingTarget>(
        {{"FixedTarget", ShootingTarget::FixedTarget}, {"DetectedTarget", ShootingTarget::DetectedTarget}});

float AngleOf(Vec2 d) {
  return std::atan2(d.y, d.x) * kRad2Deg;
}
}  // namespace

void SmartProjectileAttack::Declare(TypeBuilder<SmartProjectileAttack>& t) {
  t.Field("shootingType", &SmartProjectileAttack::shootingType);
  t.Field("shootingTarget", &SmartProjectileAttack::shootingTarget);
  t.Field("arrow", &SmartProjectileAttack::arrow);
  t.Field("startFX", &SmartProjectileAttack::startFX);
  t.Field("shootRate", &SmartProjectileAttack::shootRate).Min(0);
  t.Field("gravityScale", &SmartProjectileAttack::gravityScale);
  t.Field("fixedTarget", &SmartProjectileAttack::fixedTarget);
  // With a step of 0 every preview point would be the launch point, and a search step of 0 would
  // end Search after its first candidate.
  t.Field("stepCheck", &SmartProjectileAttack::stepCheck).Min(0.001);
  t.Field("headPos", &SmartProjectileAttack::headPos);
  t.Field("cannonBody", &SmartProjectileAttack::cannonBody);
  t.Field("fixedAngle", &SmartProjectileAttack::fixedAngle);
  t.Field("stepForceCheck", &SmartProjectileAttack::stepForceCheck).Min(0.001);
  t.Field("force", &SmartProjectileAttack::force).Min(0);
  t.Field("stepAngleCheck", &SmartProjectileAttack::stepAngleCheck).Min(0.001);
  t.Field("soundShootVolume", &SmartProjectileAttack::soundShootVolume).Min(0);
  t.Field("soundShoot", &SmartProjectileAttack::soundShoot);
  t.Field("firePoint", &SmartProjectileAttack::firePoint);
}

std::string SmartProjectileAttack::DataProblem() const {
  return KindProblem<ArrowProjectile>("arrow", arrow, "ArrowProjectile");
}

void SmartProjectileAttack::Start() {
  anim = gameObject().GetComponent<Animator>();
}

bool SmartProjectileAttack::Shoot(SceneObject* target) {
  if (!isAvailable) return false;
  // A null target, or the FixedTarget setting, falls through to fixedTarget below. Returning false
  // there leaves isAvailable set, so the caller may try again at once.
  forceManualShoot = shootingTarget == ShootingTarget::DetectedTarget && target;
  Vec2 aim;
  if (forceManualShoot) {
    forceManualShootPoint = target->position().xy();
    aim = forceManualShootPoint;
  } else if (const SceneObject* fixed = fixedTarget.get()) {
    aim = fixed->position().xy();
  } else {
    return false;  // nothing to aim at
  }
  isTargetRight = gameObject().position().x < aim.x;
  isAvailable = false;
  // The aim point goes in by value, so a target that moves while the cannon aims is not followed.
  StartCoroutine(AimSequence(aim));
  return true;
}

Task SmartProjectileAttack::AimSequence(Vec2 aim) {
  co_await NextFrame();
  // Read once and used for both the search and the shot, so turning the barrel cannot shift the
  // launch point away from the one that was previewed.
  const Vec2 from = enemy_attack::PointOf2(firePoint, gameObject());
  Search(from, aim);
  TurnBarrel();
  co_await NextFrame();
  Fire(from);
  StartCoroutine(ReloadSequence());
}

void SmartProjectileAttack::Search(Vec2 from, Vec2 to) {
  const bool searchForce = shootingType == ShootingType::FixedAngle;
  // The fixed angle is given for a shot to the right; a target on the left gets its mirror image.
  float angle = searchForce ? (isTargetRight ? fixedAngle : 180 - fixedAngle) : AngleOf(to - from);
  // The search climbs from speed 1 and overwrites force; with a stepForceCheck of 0.5 it tries 1,
  // 1.5, 2 and so on, up to 200.5 at the step limit.
  if (searchForce) force = 1;
  float best = std::numeric_limits<float>::infinity();
  float bestAngle = angle, bestForce = force;
  for (int step = 0; step < kSearchStepsMax; ++step) {
    const float miss = PreviewMiss(from, to, angle, force);
    // Only a strictly smaller miss continues the search, so a tie or a NaN ends it too.
    if (!(miss < best)) break;
    best = miss;
    bestAngle = angle;
    bestForce = force;
    if (searchForce)
      force += stepForceCheck;
    else
      angle += isTargetRight ? stepAngleCheck : -stepAngleCheck;  // raises the arc on either side
  }
  // The last step made it worse: fire the best arc found.
  launchAngle = bestAngle;
  force = bestForce;
}

// The barrel's right vector along the launch angle, also on a cannon turned to face left.
void SmartProjectileAttack::TurnBarrel() {
  SceneObject* barrel = cannonBody.get();
  if (!barrel) return;
  const SceneObject* parent = barrel->parent();
  // Under an unmirrored parent turned by 30 degrees, a launch angle of 45 becomes a local 15.
  // Under a mirrored parent, 135 becomes a local 45.
  float local = launchAngle - (parent ? parent->worldRotationZ() : 0);
  if (parent && parent->IsMirrored()) local = 180 - launchAngle;
  const Vec3 e = barrel->localEulerAngles();
  barrel->SetLocalEulerAngles({e.x, e.y, local});
}

float SmartProjectileAttack::PreviewMiss(Vec2 from, Vec2 to, float angle, float speed) {
  const float dt = stepCheck * Time::fixedDeltaTime();
  const float g = PhysicsSettings::gravity().y * gravityScale;
  const Vec2 v{speed * std::cos(angle * kDeg2Rad), speed * std::sin(angle * kDeg2Rad)};
  float closest = std::numeric_limits<float>::infinity();
  // Starting at minus infinity keeps the launch point itself from counting as falling.
  float previousY = -std::numeric_limits<float>::infinity();
  for (int i = 0; i < kPreviewPointsMax; ++i) {
    // Time comes from the index, not from a running sum, so rounding does not build up along the
    // arc. With a stepCheck of 0.1 the 4000 points cover 400 physics steps.
    const float t = float(i) * dt;
    x1 = from.x + v.x * t;
    y1 = from.y + v.y * t + 0.5f * g * t * t;
    closest = std::min(closest, (Vec2{x1, y1} - to).Length());
    if (y1 < to.y && y1 < previousY) break;  // below the target and falling: it will not come back
    previousY = y1;
  }
  return closest;
}

void SmartProjectileAttack::Fire(Vec2 from) {
  if (anim) anim->SetTrigger("fire");
  SceneObject* shot = arrow ? Pool::Spawn(*arrow, {from.x, from.y, 0}, false) : nullptr;
  if (auto* flight = shot ? shot->GetComponent<ArrowProjectile>() : nullptr) {
    const Vec2 direction{std::cos(launchAngle * kDeg2Rad), std::sin(launchAngle * kDeg2Rad)};
    // The arrow gets its owner, direction, speed and gravity before SetActive(true). The
    // animation, sound and muzzle effect do not depend on a shot having been spawned.
    flight->Initialize(&gameObject(), direction, {0, 0}, false, false, -1, 0);
    flight->Init(direction * force, gravityScale);
    shot->SetActive(true);
    ++shotsFired;
  }
  SoundManager::PlaySfx(soundShoot, soundShootVolume);
  if (startFX) Instantiate(*startFX, enemy_attack::PointOf(headPos, gameObject()), startFX->root.rotation);
}

// Ready again no sooner than shootRate + 0.3 s after the shot.
Task SmartProjectileAttack::ReloadSequence() {
  isAvailable = false;
  lastShoot = float(Time::time());
  // With a shootRate of 1 the idle trigger comes about 1.1 seconds after the shot, and the cannon
  // is ready about 1.3 seconds after it.
  co_await WaitUntil([this] { return Time::time() >= lastShoot + shootRate + kSettleBeforeReady; });
  if (anim) anim->SetTrigger("idle");
  co_await WaitForSeconds(kIdleBeforeReady);
  isAvailable = true;
}

INKBLADE_COMPONENT(SmartProjectileAttack)
