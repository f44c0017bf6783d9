/*
 * Turns move and jump calls into one velocity and carries it out each frame through a
 * Controller2D. Input calls and outside pushes mostly leave state behind: Update smooths the
 * horizontal speed towards the input and adds gravity, then LateUpdate lets walls, camera edges
 * and holds alter the result before the move. The contacts found by that move drive the next
 * frame, since jumps, wall slides, landing effects and head bumps all read them. Start has to
 * derive gravity and the jump speeds before a jump can work, and both frame steps are skipped
 * while the character is frozen or held by a skill.
 */
#include "player/Player.h"

#include <cmath>
#include <set>
#include <string>

#include "camera/CameraFollow.h"
#include "core/DefaultValue.h"
#include "core/GameManager.h"
#include "core/LevelMapType.h"
#include "core/PlaySettings.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/Pool.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "player/PlayerContacts.h"

using namespace engine;

namespace {

constexpr float kWallProbeLength = 0.5f;
constexpr float kHeadProbeLength = 0.5f;
constexpr float kReleaseRecheckDelay = 0.2f;
constexpr float kFinishWalkAhead = 10;  // units past the camera's centre the character walks out to

/// Layer number of `name`; warns once per missing name.
std::optional<int> LayerNamed(const std::string& name) {
  auto layer = Layers::NameToLayer(name);
  static std::set<std::string> reported;
  if (!layer && reported.insert(name).second) Log::Warning("Player: there is no layer named '" + name + "'");
  return layer;
}

// Clamps downward speed only: with maxFall 0.5, a velocity.y of -5 becomes -0.5, while -0.2 or a
// rising 3 stays as it is. maxFall is a positive magnitude.
void LimitFallSpeed(Vec3& velocity, float maxFall) {
  if (velocity.y < -maxFall) velocity.y = -maxFall;
}

}  // namespace

// The names are plain text, separate from the C++ identifiers, so renaming a member does not
// rename its entry here.
void Player::Declare(TypeBuilder<Player>& t) {
  t.Field("ID", &Player::ID);
  t.Field("centerPoint", &Player::centerPoint);
  t.Field("moveSpeed", &Player::moveSpeed);
  t.Field("accelerationTimeAirborne", &Player::accelerationTimeAirborne);
  t.Field("accelerationTimeGrounded", &Player::accelerationTimeGrounded);
  t.Field("maxJumpHeight", &Player::maxJumpHeight);
  t.Field("minJumpHeight", &Player::minJumpHeight);
  t.Field("timeToJumpApex", &Player::timeToJumpApex);
  t.Field("numberOfJumpMax", &Player::numberOfJumpMax);
  t.Field("JumpEffect", &Player::JumpEffect);
  t.Field("landingFX", &Player::landingFX);
  t.Field("wallSlideJumpUp", &Player::wallSlideJumpUp);
  t.Field("wallJumpClimb", &Player::wallJumpClimb);
  t.Field("wallJumpOff", &Player::wallJumpOff);
  t.Field("wallLeap", &Player::wallLeap);
  t.Field("wallLayer", &Player::wallLayer);
  t.Field("wallSlideSpeedHold", &Player::wallSlideSpeedHold);
  t.Field("wallSlideSpeedNoHold", &Player::wallSlideSpeedNoHold);
  t.Field("wallSlideSpeedLookOtherSide", &Player::wallSlideSpeedLookOtherSide);
  t.Field("wallStickTime", &Player::wallStickTime);
  t.Field("checkWallUp", &Player::checkWallUp);
  t.Field("checkWallDown", &Player::checkWallDown);
  t.Field("allowSlideWall", &Player::allowSlideWall);
  t.Field("fb_useFallingDown", &Player::fb_useFallingDown);
  t.Field("fd_TimeToActive", &Player::fd_TimeToActive);
  t.Field("fd_timeIdle", &Player::fd_timeIdle);
  t.Field("fb_sound", &Player::fb_sound);
  t.Field("jumpSound", &Player::jumpSound);
  t.Field("jumpSoundVolume", &Player::jumpSoundVolume);
  t.Field("landSoundVolume", &Player::landSoundVolume);
  t.Field("wallSlideSoundVolume", &Player::wallSlideSoundVolume);
  t.Field("landSound", &Player::landSound);
  t.Field("wallSlideSound", &Player::wallSlideSound);
  t.Field("_eqTime", &Player::_eqTime);
  t.Field("_eqSpeed", &Player::_eqSpeed);
  t.Field("_eqSize", &Player::_eqSize);

  t.Field("maxHealth", &Player::maxHealth);
  t.Field("HurtEffect", &Player::HurtEffect);
  t.Field("respawnFX", &Player::respawnFX);
  t.Field("rateGetDmg", &Player::rateGetDmg);
  t.Field("knockbackForce", &Player::knockbackForce);
  t.Field("respawnSound", &Player::respawnSound);
  t.Field("hurtSound", &Player::hurtSound);
  t.Field("deadSound", &Player::deadSound);
  t.Field("hurtSoundVolume", &Player::hurtSoundVolume);
  t.Field("deadSoundVolume", &Player::deadSoundVolume);
  t.Field("blockHitFx", &Player::blockHitFx);
  t.Field("blockHitFxPos", &Player::blockHitFxPos);
  t.Field("blockSound", &Player::blockSound);
  t.Field("imageCharacterSprite", &Player::imageCharacterSprite);
  t.Field("godBlinkColor", &Player::godBlinkColor);

  DeclareAttacks(t);
  DeclareSkills(t);
  DeclareDash(t);

  t.Op("MoveLeft", &Player::MoveLeft);
  t.Op("MoveRight", &Player::MoveRight);
  t.Op("StopMove", &Player::StopMove);
  t.Op("FallDown", &Player::FallDown);
  t.Op("Jump", &Player::Jump);
  t.Op("JumpOff", &Player::JumpOff);
  t.Op("HoldingNormalBullet", &Player::HoldingNormalBullet);
  t.Op("MeleeAttack", &Player::MeleeAttack);
  t.Op("RangeAttack", &Player::RangeAttack);
  t.Op("UseShield", &Player::UseShield);
  t.Op("PausePlayer", &Player::PausePlayer);
  t.Op("Frozen", &Player::Frozen);
  t.Op("Flip", &Player::Flip);
  t.Op("ForceStanding", &Player::ForceStanding);
  // Jump and CountDownStick pass this same name to Invoke as text, so the strings have to stay in
  // step.
  t.Op("AllowCheckWall", &Player::AllowCheckWall);
  t.Op("Kill", &Player::Kill);
  t.Op("GameFinish", &Player::GameFinish);
}

// --- lifecycle ----------------------------------------------------------------------------------

void Player::Awake() {
  controller = gameObject().GetComponent<Controller2D>();
  anim = gameObject().GetComponent<Animator>();
  ghostSprite = gameObject().GetComponent<AfterImageTrail>();
  if (ghostSprite) ghostSprite->SetOn(false);
  allowMoving_ = true;
  // Update overwrites the controller's mask every frame, so the original is kept here to be put
  // back after a dash. A later change made directly to the controller's mask lasts only until the
  // next Update.
  if (controller)
    _collisionMaskStore = controller->collisionMask;
  else
    Log::Error("Player on '" + gameObject().Path() +
               "' needs a Controller2D on the same object; it will not move");
}

void Player::Start() {
  if (CameraFollow::Instance) CameraFollow::Instance->manualControl = true;
  FindAttacks();
  // Checked before the division below, where a zero time would give an infinite gravity.
  if (timeToJumpApex <= 0) {
    Log::Error("Player on '" + gameObject().Path() + "': field 'timeToJumpApex' must be above 0; using 0.4");
    timeToJumpApex = 0.4f;
  }
  // Solves constant-acceleration motion for the wanted heights. With height 3 and time 0.4,
  // gravity is -6 / 0.16 = -37.5 and the full jump starts at 37.5 * 0.4 = 15. A minimum height of
  // 1 gives sqrt(75), about 8.66. Changing the height or time fields afterwards has no effect on
  // these results.
  gravity = -2 * maxJumpHeight / (timeToJumpApex * timeToJumpApex);
  maxJumpVelocity = std::fabs(gravity) * timeToJumpApex;
  minJumpVelocity = std::sqrt(2 * std::fabs(gravity) * minJumpHeight);
  isFacingRight = gameObject().localScale().x > 0;
  health_ = maxHealth;
  numberOfJumpLeft = numberOfJumpMax;

  soundFx = &gameObject().AddComponent<AudioSource>();
  soundFx->loop = true;
  soundFx->playOnAwake = false;
  soundFx->clip = wallSlideSound;
  soundFx->volume = wallSlideSoundVolume;

  if (!anim) Log::Error("Player on '" + gameObject().Path() + "' has no Animator; its animation stays still");
  playerLayer_ = LayerNamed("Player");
  ignoreAllLayer_ = LayerNamed("IgnoreAll");
  platformLayer_ = LayerNamed("Platform");
  // Looked up directly rather than through LayerNamed, so a project without this layer gets no
  // warning from here.
  hidingZoneLayer_ = Layers::NameToLayer("HidingZone");
  StartGodSound();
}

// Death and dialogue are not part of this test: a dead or dialogue-held character still falls and
// collides, and LateUpdate deals with those cases itself.
bool Player::HeldThisFrame() const {
  return isFrozen_ || isSkillAWorking || isSkillHidingWorking;
}

// The controller check here also covers SetAnimationParameters and CheckBlock, which use the
// pointer without testing it.
void Player::Update() {
  if (HeldThisFrame() || !controller) return;
  const float dt = Time::deltaTime();
  const CollisionInfo& collisions = controller->collisions;

  // Runs before the velocity changes below, so the animator sees the speed and contacts left by
  // the previous frame.
  SetAnimationParameters();
  controller->collisionMask = isDogging_ ? doggeHitLayer : _collisionMaskStore;

  float targetVelocityX = (forceRunning ? 1.f : input.x) * moveSpeed * mulSpeedc;
  // Only the target becomes zero; the smoothing below still brings a running character to rest
  // gradually.
  if (isUsingShield) targetVelocityX = 0;
  velocity.x = SmoothDamp(velocity.x, targetVelocityX, velocityXSmoothing,
                          collisions.below ? accelerationTimeGrounded : accelerationTimeAirborne, dt);
  velocity.y += gravity * dt;

  // The flag makes landing a single event per ground contact. It starts false, so the first
  // contact after the level loads also plays the sound and the effect.
  if (collisions.below && !isPlayedLandSound) {
    isPlayedLandSound = true;
    SoundManager::PlaySfx(landSound, landSoundVolume);
    SpawnAtFeet(landingFX);
  } else if (!collisions.below) {
    isPlayedLandSound = false;
  }

  UpdateLayer();
  if (collisions.above) CheckBlock();
  if (isHoldNormalBullet && DefaultValue::Instance) RangeAttack(false);
}

void Player::LateUpdate() {
  if (HeldThisFrame() || !controller) return;
  const float dt = Time::deltaTime();
  // A true result has already closed the frame, so the move, the camera follow and the contact
  // handling below must not run again.
  if (DashMotion()) return;

  if (!isDead) CheckWall();
  // Has to follow CheckWall. When the stick time runs out, CountDownStick clears wallSliding, and
  // so the push away from the wall survives this line.
  if (wallSliding && !isDogging_) velocity.x = 0;

  const RaycastOrigins& origins = controller->raycastOrigins;  // as of the previous move
  CameraFollow* camera = CameraFollow::Instance.get();
  // Blocks only motion that leads further out, so a character already past an edge can still walk
  // back in.
  if (camera && ((origins.bottomLeft.x < camera->_min.x && velocity.x < 0) ||
                 (camera->_max.x < origins.bottomRight.x && velocity.x > 0)))
    velocity.x = 0;
  if (forceStannding || !allowMoving_) velocity.x = 0;

  GameManager* game = GameManager::Instance.get();
  if (game && game->State == GameState::Playing && camera && origins.bottomLeft.y < camera->_min.y)
    game->GameOver(false);

  bool bossFight = LevelMapType::Instance && LevelMapType::Instance->levelType == LEVELTYPE::BossFight;
  // Comes after the clamps above so that it overrides them: with the camera at x 50, the character
  // walks right at moveSpeed until it reaches x 60.
  if (game && game->State == GameState::Finish && !bossFight) {
    Camera* view = Camera::main();
    if (view && gameObject().position().x < view->gameObject().position().x + kFinishWalkAhead)
      velocity.x = moveSpeed;
  }

  // With no input, a side contact is answered by a slow push of 1 unit per second away from it. If
  // both sides touch, the second test wins and the push goes right.
  if (!wallSliding && input.x == 0) {
    if (controller->collisions.right) velocity.x = -1;
    if (controller->collisions.left) velocity.x = 1;
  }

  controller->Move(velocity * dt, MoveInput(), false);
  if (!isDead && camera) camera->DoFollowPlayer();

  // Must follow the move, because it reads the contacts that move has just produced.
  GroundAndCeiling(dt);
  DashDamage();
  RememberDashStart();
}

// Resets the per-jump and per-wall state on every grounded frame, not only on the landing frame,
// and measures falls while in the air.
void Player::GroundAndCeiling(float dt) {
  const CollisionInfo& collisions = controller->collisions;
  if (collisions.above) velocity.y = 0;
  secondsOffGround_ = collisions.below ? 0 : secondsOffGround_ + dt;
  if (collisions.below) jumpedSinceGrounded_ = false;
  if (collisions.below) {
    // Without this, the gravity added by Update would pile up while standing and the character
    // would drop at high speed from the next ledge.
    velocity.y = 0;
    timeToWallUnstick = 0;
    // Zero on the ground means that walking off a ledge grants no air jumps; Jump fills the count
    // at take-off.
    numberOfJumpLeft = 0;
    allowGrapNextWall = false;
    allowCheckWall = firstContactWall = true;
    CheckBelow();
    // The fall time is tested before it is cleared. Clearing it on the next line keeps the shake
    // from repeating on each grounded frame.
    if (fb_useFallingDown && fd_timeCounter >= fd_TimeToActive) DoIdleAndShake();
    fd_timeCounter = 0;
    // Last on purpose: the jump sets velocity.y and numberOfJumpLeft, which the resets above would
    // otherwise wipe out.
    JumpOnLandingIfBuffered();
  } else if (fb_useFallingDown) {
    // Rising, sliding or dashing restarts the count, so only an unbroken fall makes a heavy
    // landing. With a threshold of 1, falling 0.6 s, gripping a wall and falling 0.6 s more stays
    // light.
    if (velocity.y < 0 && !wallSliding && !isDogging_)
      fd_timeCounter += dt;
    else
      fd_timeCounter = 0;
  }
}

// Caches the parameter ids under the controller they came from; swapping the animator's controller
// triggers a fresh lookup. The caller must have checked that anim is set.
const Player::AnimIds& Player::FrameAnimIds() {
  if (animIds_.controller == anim->controller) return animIds_;
  using Type = AnimatorController::ParameterType;
  animIds_ = {anim->controller,
              anim->ParameterId("speed", Type::Float),
              anim->ParameterId("height_speed", Type::Float),
              anim->ParameterId("isGrounded", Type::Bool),
              anim->ParameterId("isWall", Type::Bool),
              anim->ParameterId("isDogging", Type::Bool),
              anim->ParameterId("isUsingShield", Type::Bool)};
  return animIds_;
}

void Player::SetAnimationParameters() {
  if (!anim) return;
  const AnimIds& ids = FrameAnimIds();
  anim->SetFloat(ids.speed, std::fabs(velocity.x));
  anim->SetFloat(ids.heightSpeed, velocity.y);
  anim->SetBool(ids.isGrounded, controller->collisions.below);
  anim->SetBool(ids.isWall, wallSliding);
  anim->SetBool(ids.isDogging, isDogging_);
  anim->SetBool(ids.isUsingShield, isUsingShield);
}

// Leaves the layer alone during god mode, blinking or when not playing, so a layer set for those
// states is not overwritten each frame. A HitObject dash or a missing layer name leaves the
// optional empty, which also means no change.
void Player::UpdateLayer() {
  if (GodMode || isBlinking || !isPlaying_) return;
  std::optional<int> layer;
  if (!isDogging_)
    layer = playerLayer_;
  else if (doggeType == DoggeType::OverObject)
    layer = ignoreAllLayer_;
  if (layer) gameObject().SetLayer(*layer);
}

// --- input --------------------------------------------------------------------------------------

void Player::MoveLeft() {
  if (!isPlaying_) return;
  input = {-1, 0};
  if (isFacingRight) Flip();
}

void Player::MoveRight() {
  if (!isPlaying_) return;
  input = {1, 0};
  if (!isFacingRight) Flip();
}

// Not gated by isPlaying_, unlike the move calls, so a release always clears the direction.
void Player::StopMove() {
  input = {0, 0};
}

void Player::FallDown() {
  input = {0, -1};
}

// Tries a wall jump, then a ground jump, then an air jump, and finally remembers the press for the
// landing if that assist is on.
void Player::Jump() {
  if (!isPlaying_ || forceStannding || !controller) return;

  if (wallSliding) {
    // Keeps CheckWall from gripping the same wall again while the character is still touching it;
    // the delayed AllowCheckWall lifts the block. wallSliding must be cleared before the branches
    // below, because Flip does nothing while it is set.
    allowCheckWall = false;
    wallSliding = false;
    // A wall jump leaves no air jumps, as the next press in the air counts down from zero.
    numberOfJumpLeft = 0;
    timeToWallUnstick = 0;
    const float away = float(-wallDirX);
    // The climb keeps facing the wall, so it does not flip. With wallSlideJumpUp off, a push into
    // the wall falls through to the last branch and becomes a leap.
    if (input.x == float(wallDirX) && wallSlideJumpUp) {
      velocity = {away * wallJumpClimb.x, wallJumpClimb.y, 0};
      Invoke("AllowCheckWall", 0.35f);
    } else if (input.x == 0) {
      velocity = {away * wallJumpOff.x, wallJumpOff.y, 0};
      Flip();
      Invoke("AllowCheckWall", 0.1f);
    } else {
      velocity = {away * wallLeap.x, wallLeap.y, 0};
      Flip();
      // Lets the next wall be gripped without pushing towards it; the permission lasts until the
      // ground is touched.
      allowGrapNextWall = true;
      Invoke("AllowCheckWall", 0.05f);
    }
    PlayJumpSound();
    return;
  }

  if (controller->collisions.below || LedgeGraceAllowsJump()) {
    velocity.y = maxJumpVelocity;
    SpawnAtFeet(JumpEffect);
    PlayJumpSound();
    numberOfJumpLeft = numberOfJumpMax;
    jumpedSinceGrounded_ = true;
    bufferedJumpAt_ = -1;
    return;
  }

  // Counts down before testing, so the ground jump uses up one of the total. With numberOfJumpMax
  // 2, take-off sets 2, the first air press leaves 1 and jumps, and the second leaves 0 and is
  // refused.
  numberOfJumpLeft -= 1;
  if (numberOfJumpLeft < 1) {
    if (PlaySettings::Current().jumpBuffer) {
      bufferedJumpAt_ = Time::time();
      bufferedJumpHeld_ = true;
    }
    return;
  }
  AnimTrigger("doubleJump");
  velocity.y = minJumpVelocity;
  SpawnAtFeet(JumpEffect);
  PlayJumpSound();
}

// Caps only a rise faster than the short jump: 15 drops to about 8.66 with the default heights,
// while a slower rise or a fall is left alone.
void Player::JumpOff() {
  bufferedJumpHeld_ = false;
  if (velocity.y > minJumpVelocity) velocity.y = minJumpVelocity;
}

// The velocity test also denies the grace to a character thrown upwards, for example by a spring,
// whose push would otherwise be replaced by a jump.
bool Player::LedgeGraceAllowsJump() const {
  // Walked off, not jumped off: the grace is for a press a moment late, not for a second jump.
  return PlaySettings::Current().ledgeGrace && !jumpedSinceGrounded_ && velocity.y <= 0 &&
         secondsOffGround_ <= PlaySettings::kLedgeGraceTime;
}

void Player::JumpOnLandingIfBuffered() {
  if (bufferedJumpAt_ < 0) return;
  // The small tolerance keeps a press exactly at the limit from being lost to rounding.
  const bool inTime = Time::time() - bufferedJumpAt_ <= PlaySettings::kJumpBufferTime + 1e-6;
  // Cleared before the checks, so one press leads to at most one landing jump, and an expired
  // press is dropped.
  bufferedJumpAt_ = -1;
  if (!inTime || !PlaySettings::Current().jumpBuffer) return;
  Jump();
  if (!bufferedJumpHeld_) JumpOff();  // let go before landing: the short jump
}

void Player::HoldingNormalBullet(bool hold) {
  isHoldNormalBullet = hold;
}

// --- called by the world ------------------------------------------------------------------------

void Player::SetForce(Vec2 force, bool springPush) {
  if (springPush) {
    fd_timeCounter = 0;
    numberOfJumpLeft = numberOfJumpMax;
  } else if (isBlinking || GodMode) {
    return;
  }
  velocity = {force.x, force.y, 0};
}

void Player::AddForce(Vec2 force) {
  velocity += Vec3{force.x, force.y, 0};
}

// The input is cleared in both directions because the move calls are ignored during the pause;
// motion resumes only with a new move call.
void Player::PausePlayer(bool pause) {
  isPlaying_ = !pause;
  input = {0, 0};
}

// Velocity is cleared on freezing and on thawing, so the character starts again from rest instead
// of resuming an old jump.
void Player::Frozen(bool is_enable) {
  input = {0, 0};
  velocity = {0, 0, 0};
  isFrozen_ = is_enable;
  if (anim) anim->SetEnabled(!is_enable);
}

// Mirrors the object through its x scale and reads the facing back from the sign, the same rule
// Start uses, so the two cannot drift apart.
void Player::Flip() {
  if (wallSliding || forceStannding || isUsingShield) return;
  Vec3 scale = gameObject().localScale();
  scale.x = -scale.x;
  gameObject().SetLocalScale(scale);
  isFacingRight = scale.x > 0;
}

void Player::ForceStanding(float delay) {
  // Stopping the earlier wait keeps it from releasing the hold too soon. Delays do not add up: 1 s
  // requested at time 0 and again at 0.5 ends at 1.5.
  if (ForceStandingCoDo) StopCoroutine(ForceStandingCoDo);
  ForceStandingCoDo = StartCoroutine(ForceStandingSequence(delay));
}

Task Player::ForceStandingSequence(float delay) {
  input.x = 0;
  velocity.x = 0;
  forceStannding = true;
  co_await WaitForSeconds(delay);
  forceStannding = false;
  ForceStandingCoDo = {};
}

void Player::AllowCheckWall() {
  allowCheckWall = firstContactWall = true;
}

void Player::IPlay() {
  isPlaying_ = true;
  forceRunning = LevelMapType::Instance && LevelMapType::Instance->controllerType == CONTROLLER::RUNNER;
}

void Player::ISuccess() {
  // Left on, the runner's target speed would carry the character beyond the point where
  // LateUpdate's finish walk stops.
  forceRunning = false;
}

void Player::IGameOver() {
  Kill();
}

void Player::IOnRespawn() {
  isUsingShield = false;
}

// --- walls, ground and head -----------------------------------------------------------------------

void Player::CheckWall() {
  wallSliding = false;
  // A moving wall carries its rider between checks; the slide below boards it again when it still holds.
  wallRide_.Follow(gameObject());
  wallRide_.Leave();
  if (isDogging_) return;
  if (SceneObject* last = controller->collisions.ClosestHitObject())
    if (FindComponentOfType(*last, WorldTypes().bridge) ||
        FindComponentOfType(*last, WorldTypes().simpleGravityObject))
      return;
  if (!allowCheckWall) return;

  const CollisionInfo& collisions = controller->collisions;
  wallDirX = collisions.left ? -1 : (collisions.right ? 1 : 0);
  bool mayStart = false;
  // Start conditions matter only while no stick time is left. A slide in progress has a positive
  // timer and continues without them, which lets the player release or reverse the direction on
  // the wall.
  if (wallDirX != 0 && timeToWallUnstick <= 0) {
    bool wallOnFacingSide = (wallDirX == -1 && !isFacingRight) || (wallDirX == 1 && isFacingRight);
    bool pushing = input.x == float(wallDirX) || allowGrapNextWall;
    mayStart = allowSlideWall && wallOnFacingSide && pushing && !collisions.below && velocity.y < 0 &&
               firstContactWall;
  }

  if (wallDirX != 0 && (timeToWallUnstick > 0 || mayStart)) {
    if (!SlideOnWall()) return;
  } else if (soundFx && soundFx->isPlaying()) {
    soundFx->Stop();
  }

  // Once the side the controller faces has no contact, the wall is gone, and the next one counts
  // as a first contact.
  if ((!collisions.left && collisions.faceDir == -1) || (!collisions.right && collisions.faceDir == 1)) {
    wallSliding = false;
    allowCheckWall = firstContactWall = true;
  }
}

// Both probes must hit within half a unit, so the character does not hang from an edge with only
// its upper or lower body against the wall. The tags are read from the object the upper probe hit.
bool Player::SlideOnWall() {
  SceneObject* up = checkWallUp.get();
  SceneObject* down = checkWallDown.get();
  if ((!up || !down) && !reportedMissingWallPoints_) {
    Log::Error("Player on '" + gameObject().Path() +
               "': fields 'checkWallUp' and 'checkWallDown' must name "
               "objects; it cannot slide on walls");
    reportedMissingWallPoints_ = true;
  }
  const Vec2 towardsWall{float(wallDirX), 0};
  std::optional<RaycastHit2D> hitUp, hitDown;
  if (up && down) {
    hitUp = Physics::Raycast(up->position().xy(), towardsWall, kWallProbeLength, wallLayer);
    hitDown = Physics::Raycast(down->position().xy(), towardsWall, kWallProbeLength, wallLayer);
  }
  // Missing probe points end up here as well, since their hits stay empty, and are handled like a
  // wall that has ended.
  if (!hitUp || !hitDown || !hitUp->object) {
    wallSliding = false;
    allowCheckWall = firstContactWall = true;
    timeToWallUnstick = 0;
    return true;
  }

  SceneObject& wall = *hitUp->object;
  isSlidingStickWall = wall.CompareTag("StickWall");
  wallSliding = true;
  if (wall.CompareTag("NoSliding")) {
    wallSliding = false;
    return false;
  }
  wallRide_.Board(wall);  // rides moving walls
  firstContactWall = false;
  if (soundFx && !soundFx->isPlaying()) soundFx->Play();

  // The first frame of contact only starts the timer; braking and counting down begin on the next
  // one.
  if (timeToWallUnstick <= 0) {
    timeToWallUnstick = wallStickTime;
    return true;
  }
  velocityXSmoothing = 0;
  if (input.x == float(wallDirX)) {
    if (CountDownStick()) velocity.x = -2.f * float(wallDirX);
    // Acts only on a fall faster than the hold speed: with 0.15, a velocity.y of -0.6 becomes
    // -0.15, or 0 on a "StickWall".
    if (velocity.y < -wallSlideSpeedHold) velocity.y = isSlidingStickWall ? 0 : -wallSlideSpeedHold;
  } else if (input.x == 0) {
    if (CountDownStick()) velocity.x = float(-wallDirX);
    LimitFallSpeed(velocity, wallSlideSpeedNoHold);
  } else {
    // Refilling the timer each frame keeps the character on the wall while the player pushes away,
    // leaving time to press jump for a leap.
    timeToWallUnstick = wallStickTime;
    LimitFallSpeed(velocity, wallSlideSpeedLookOtherSide);
  }
  return true;
}

bool Player::CountDownStick() {
  timeToWallUnstick -= Time::deltaTime();
  if (timeToWallUnstick > 0) return false;
  // Cleared before Flip, which refuses to turn a sliding character. With 0.25 s of stick time and
  // frames of 0.1 s, the timer reads 0.15, 0.05, -0.05, and the third call lets go.
  wallSliding = false;
  Invoke("AllowCheckWall", kReleaseRecheckDelay);
  Flip();
  return true;
}

// Runs on every grounded frame, so a StandOnEvent handler is called repeatedly while the player
// stands there.
void Player::CheckBelow() {
  SceneObject* below = controller->collisions.ClosestHitObject();
  if (!below) return;
  if (auto* standOn = below->GetComponent<IStandOnEvent>()) standOn->StandOnEvent(&gameObject());
}

// Casts up from the middle and both corners of the collider's top edge, so a block touched only by
// a corner still reacts. Without a "Platform" layer there are no head bumps.
void Player::CheckBlock() {
  if (!controller->boxcollider) return;
  const std::optional<int>& platform = platformLayer_;
  if (!platform) return;
  Rect box = controller->boxcollider->bounds();
  const Vec2 starts[3] = {{box.Center().x, box.max.y}, {box.min.x, box.max.y}, {box.max.x, box.max.y}};
  for (Vec2 start : starts) {
    auto hit = Physics::Raycast(start, {0, 1}, kHeadProbeLength, LayerMask::Of(*platform));
    if (!hit || !hit->object) continue;
    for (auto* bumped : hit->object->GetComponents<IHeadBump>()) bumped->BoxHit();
  }
}

void Player::DoIdleAndShake() {
  AnimTrigger("sitDown");
  SoundManager::PlaySfx(fb_sound);
  CameraShake::Shake(_eqTime, _eqSpeed, _eqSize);
  ForceStanding(fd_timeIdle);
}

// --- helpers ------------------------------------------------------------------------------------

void Player::PlayJumpSound() {
  SoundManager::PlaySfx(jumpSound, jumpSoundVolume);
}

void Player::SpawnAtFeet(Template effect) {
  if (effect) Pool::Spawn(*effect, gameObject().position());
}

// The lookup happens once, on the first call, and its result is kept, so a type registered later
// would stay unknown here.
const Player::ReactsTo& Player::WorldTypes() {
  static const ReactsTo types{TypeRegistry::Find("Bridge"), TypeRegistry::Find("SimpleGravityObject")};
  return types;
}

// Compares type pointers exactly, so a component of a derived type does not match. The object
// keeps ownership of the result.
Component* Player::FindComponentOfType(SceneObject& object, const ComponentType* type) {
  if (!type) return nullptr;
  for (const auto& c : object.components())
    if (c->type() == type) return c.get();
  return nullptr;
}

void Player::AnimBool(std::string_view name, bool value) {
  if (anim) anim->SetBool(std::string(name), value);
}

void Player::AnimFloat(std::string_view name, float value) {
  if (anim) anim->SetFloat(std::string(name), value);
}

void Player::AnimTrigger(std::string_view name) {
  if (anim) anim->SetTrigger(std::string(name));
}

INKBLADE_COMPONENT(Player)
