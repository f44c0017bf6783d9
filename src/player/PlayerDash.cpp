// The player's dash: a short, strictly horizontal burst that ignores gravity, passes through or hits what
// is in its way, damages what lies along its path and leaves an after-image trail. It ends after timeDogge
// seconds, at a wall ahead, or when the energy bar is empty; every way out refills the air jumps.
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/base/Time.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Effects.h"
#include "player/Player.h"

using namespace engine;

namespace {

[[maybe_unused]] const bool kDoggeTypeNames =
    DeclareEnum<DoggeType>({{"OverObject", DoggeType::OverObject}, {"HitObject", DoggeType::HitObject}});

constexpr float kWallAheadProbe = 10;     // units along the dash that a blocking wall is looked for
constexpr float kPathHeight = 0.5f;       // the damage line runs this far above the player's position
constexpr float kWallLeaveRecheck = 0.1f;  // seconds before a dash away from a wall may grab a wall again

}  // namespace

void Player::DeclareDash(TypeBuilder<Player>& t) {
  t.Field("speedDogge", &Player::speedDogge).Min(0);
  t.Field("timeDogge", &Player::timeDogge).Min(0);
  t.Field("doggeType", &Player::doggeType);
  t.Field("doggeHitLayer", &Player::doggeHitLayer);
  t.Field("useDoggeGhostFX", &Player::useDoggeGhostFX);
  t.Field("doggeCanMakeDamage", &Player::doggeCanMakeDamage);
  t.Field("doggeDamage", &Player::doggeDamage).Min(0);
  t.Field("doggeTargetLayer", &Player::doggeTargetLayer);
  t.Field("playEarthQuakeOnHitDogge", &Player::playEarthQuakeOnHitDogge);
  t.Field("unlimitedDogge", &Player::unlimitedDogge);
  t.Field("doggeConsume", &Player::doggeConsume).Min(0);
  t.Field("doggePowerBar", &Player::doggePowerBar).Min(0);
  t.Field("soundDogge", &Player::soundDogge);
  t.Op("Dogge", &Player::Dogge);
  t.Op("StopDogge", &Player::StopDogge);
}

bool Player::DashRefused() const {
  if (isDogging_ || isUsingShield || input.y == -1) return true;
  // From a wall slide only a dash away from the wall goes.
  return wallSliding && (input.x == 0 || input.x == float(wallDirX));
}

void Player::Dogge(bool /*isDoublePress*/) {
  if (DashRefused() || !controller) return;
  doggeDirection = input.x == 0 ? Vec2{isFacingRight ? 1.f : -1.f, 0} : Vec2{input.x, 0};
  if (doggePowerBar < kDashEnergyNeeded) return;

  const CollisionInfo& collisions = controller->collisions;
  if ((doggeDirection.x > 0 && collisions.right) || (doggeDirection.x < 0 && collisions.left)) {
    velocity.y = 0;  // the dash ends at this frame's end, against the wall
    numberOfJumpLeft = numberOfJumpMax;
  }

  SoundManager::PlaySfx(soundDogge);
  isDogging_ = true;
  allowGrapNextWall = true;
  if (wallSliding) {
    allowCheckWall = false;
    wallSliding = false;
    timeToWallUnstick = 0;
    Invoke("AllowCheckWall", kWallLeaveRecheck);
  }
  if (hidingZoneLayer_ && playerLayer_ && gameObject().layer() == *hidingZoneLayer_)
    gameObject().SetLayer(*playerLayer_);
  if (ghostSprite) ghostSprite->SetOn(useDoggeGhostFX);
  // Not cancelled by an earlier end: a second dash started before it fires is cut short.
  StartCoroutine(StopDoggeLater());
}

Task Player::StopDoggeLater() {
  co_await WaitForSeconds(timeDogge);
  StopDogge();
}

void Player::StopDogge() {
  EndDash({velocity.x, 0, 0});
}

void Player::EndDash(Vec3 newVelocity) {
  isDogging_ = false;
  velocity = newVelocity;
  if (ghostSprite) ghostSprite->SetOn(false);
  numberOfJumpLeft = numberOfJumpMax;
}

bool Player::DashMotion() {
  if (!isDogging_) return false;
  if (doggePowerBar <= 0) {
    EndDash({velocity.x, 0, 0});
    RememberDashStart();
    return true;
  }
  const CollisionInfo& collisions = controller->collisions;  // as of the previous move
  const bool blocked =
      (collisions.right && doggeDirection.x == 1) || (collisions.left && doggeDirection.x == -1);
  if (!blocked) {
    velocity = {speedDogge * doggeDirection.x, 0, 0};
    if (!unlimitedDogge) doggePowerBar -= doggeConsume * Time::deltaTime();
    return false;
  }
  StopAtWallAhead();
  EndDash({0, 0, 0});
  RememberDashStart();
  return true;
}

// Puts the leading side of the collision box flush against the ground-layer wall ahead.
void Player::StopAtWallAhead() {
  if (!GameManager::Instance || !controller->boxcollider) return;
  const Vec3 at = gameObject().position();
  auto hit = Physics::Raycast(at.xy(), doggeDirection, kWallAheadProbe, GameManager::Instance->groundLayer);
  if (!hit) return;
  const Rect box = controller->boxcollider->bounds();
  const float leadingOffset = doggeDirection.x == 1 ? box.max.x - at.x : box.min.x - at.x;
  gameObject().SetPosition({hit->point.x - leadingOffset, at.y, at.z});
}

void Player::DashDamage() {
  if (!isDogging_ || !doggeCanMakeDamage) return;
  const Vec3 at = gameObject().position();
  Physics::LinecastAll({lastPosX, at.y + kPathHeight}, {at.x + kPathHeight, at.y + kPathHeight},
                       doggeTargetLayer, dashHits_);
  for (const RaycastHit2D& hit : dashHits_) {
    if (!hit.object || hit.object == &gameObject()) continue;
    auto* target = hit.object->GetComponent<ICanTakeDamage>();
    if (!target) continue;
    target->TakeDamage(doggeDamage, {0, 0}, &gameObject(), {hit.point.x, hit.point.y, 0});
    if (playEarthQuakeOnHitDogge) CameraShake::Shake(_eqTime, _eqSpeed, _eqSize);
  }
}

void Player::RememberDashStart() {
  lastPosX = gameObject().position().x;
}
