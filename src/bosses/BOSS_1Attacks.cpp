// The boss's ten special attacks. Each runs as a timed sequence and holds its flag while it runs; the
// attack order waits on the flags.
#include <algorithm>
#include <cmath>

#include "bosses/BOSS_1.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/Pool.h"
#include "engine/physics/Physics.h"
#include "engine/render/Effects.h"
#include "player/BulletSpawners.h"
#include "player/Projectile.h"
#include "world/ChasingStone.h"
#include "world/HazardHelpers.h"

using namespace engine;

namespace {
// False without a GameManager, which ends the super attack's loop rather than failing.
bool Playing() {
  return GameManager::Instance && GameManager::Instance->State == GameState::Playing;
}

Vec3 Flat(Vec2 p) {
  return {p.x, p.y, 0};
}

// Returns the target itself once it is within one step, so there is no overshoot, and the length
// test keeps the division away from zero. From (0, 0) to (3, 4) with a step of 1 the length is 5
// and the result is (0.6, 0.8).
Vec2 MoveTowards(Vec2 from, Vec2 to, float maxStep) {
  const Vec2 d = to - from;
  const float length = d.Length();
  return length <= maxStep || length <= 0 ? to : from + d * (maxStep / length);
}
}  // namespace

void BOSS_1::DeclareAttackFields(TypeBuilder<BOSS_1>& t) {
  t.Field("disappearSound", &BOSS_1::disappearSound);
  t.Field("disappearPointGroup", &BOSS_1::disappearPointGroup);
  t.Field("useTrack", &BOSS_1::useTrack);
  t.Field("ts_timeToLive", &BOSS_1::ts_timeToLive).Min(0);
  t.Field("Stone", &BOSS_1::Stone);
  t.Field("attackPoint", &BOSS_1::attackPoint);
  t.Field("speadBullet", &BOSS_1::speadBullet).Min(0);
  t.Field("throwSound", &BOSS_1::throwSound);
  t.Field("speedAttackSound", &BOSS_1::speedAttackSound);
  t.Field("speedAttackTime", &BOSS_1::speedAttackTime).Min(0);
  t.Field("Speed", &BOSS_1::Speed).Min(0);
  t.Field("speedAttackUseGhostFX", &BOSS_1::speedAttackUseGhostFX);
  t.Field("useWaveAnimation", &BOSS_1::useWaveAnimation);
  t.Field("SuperAttackBullet", &BOSS_1::SuperAttackBullet);
  t.Field("delayPerAttack", &BOSS_1::delayPerAttack).Min(0);
  t.Field("attackTimes", &BOSS_1::attackTimes).Min(0);
  t.Field("superAttackSound", &BOSS_1::superAttackSound);
  t.Field("numberBulletFA", &BOSS_1::numberBulletFA).Min(0);
  // FallingObjectSequence waits delayFA minus 0.1 seconds, so this minimum keeps the wait from
  // going negative.
  t.Field("delayFA", &BOSS_1::delayFA).Min(0.1);
  t.Field("speedFA", &BOSS_1::speedFA).Min(0);
  t.Field("spaceFA", &BOSS_1::spaceFA).Min(0);
  t.Field("distancePlayerHeadFA", &BOSS_1::distancePlayerHeadFA).Min(0);
  t.Field("soundBPrepareFA", &BOSS_1::soundBPrepareFA);
  t.Field("soundAttackFA", &BOSS_1::soundAttackFA);
  t.Field("fallingAttackBullet", &BOSS_1::fallingAttackBullet);
  t.Field("layerGround", &BOSS_1::layerGround);
  t.Field("flyPointGroup", &BOSS_1::flyPointGroup);
  // Must stay above zero: at speed 0 MoveTo would never arrive and isFlyingAttack would stay set.
  // The same holds for flyAttackSpeed.
  t.Field("fly_speed", &BOSS_1::fly_speed).Min(0.01);
  t.Field("waitingBeforeAttack", &BOSS_1::waitingBeforeAttack).Min(0);
  t.Field("flyAttackSpeed", &BOSS_1::flyAttackSpeed).Min(0.01);
  t.Field("flyingAttackDamage", &BOSS_1::flyingAttackDamage);
  t.Field("FlyingAttackBeginFX", &BOSS_1::FlyingAttackBeginFX);
  t.Field("FlyingAttackEndFX", &BOSS_1::FlyingAttackEndFX);
  t.Field("soundFlyingAttackPrepare", &BOSS_1::soundFlyingAttackPrepare);
  t.Field("soundFlyingAttackExplosion", &BOSS_1::soundFlyingAttackExplosion);
  t.Field("airAttackSound", &BOSS_1::airAttackSound);
  t.Field("spreadBullet", &BOSS_1::spreadBullet);
  t.Field("spreadBulletAttackSound", &BOSS_1::spreadBulletAttackSound);
  t.Field("TA_Trigger", &BOSS_1::TA_Trigger);
  t.Field("TA_twoDirection", &BOSS_1::TA_twoDirection);
  t.Field("TA_damagePerBullet", &BOSS_1::TA_damagePerBullet);
  t.Field("TA_bulletSpeed", &BOSS_1::TA_bulletSpeed).Min(0);
  t.Field("TA_Tornado", &BOSS_1::TA_Tornado);
  t.Field("TA_sound", &BOSS_1::TA_sound);
  t.Field("TA_numberOfTornado", &BOSS_1::TA_numberOfTornado).Min(0);
  t.Field("TA_timneDelayTornado", &BOSS_1::TA_timneDelayTornado).Min(0);
  t.Field("TA_earthQuakeFX", &BOSS_1::TA_earthQuakeFX);
  t.Field("BA_bullet", &BOSS_1::BA_bullet);
  t.Field("BA_startPoint", &BOSS_1::BA_startPoint);
  t.Field("BA_distance", &BOSS_1::BA_distance).Min(0);
  // At 0 the sweep in BoomerangSequence would never reach 180 degrees and the attack would not
  // end.
  t.Field("BA_bulletSpeed", &BOSS_1::BA_bulletSpeed).Min(0.01);
  t.Field("BA_soundBegin", &BOSS_1::BA_soundBegin);
  t.Field("BA_soundEnd", &BOSS_1::BA_soundEnd);
}

// --- disappear ---------------------------------------------------------------------------------------

void BOSS_1::DisappearShowAction() {
  StartCoroutine(DisappearSequence());
}

Task BOSS_1::DisappearSequence() {
  disapearing = true;
  SoundManager::PlaySfx(disappearSound);
  co_await WaitForSeconds(1);
  // The jump falls between the two one-second waits, so the flag is held for about two seconds.
  // Without marks the boss stays where it is.
  if (!disappearPoints.empty())
    gameObject().SetPosition(disappearPoints[Random::Range(0, int(disappearPoints.size()))]);
  SoundManager::PlaySfx(disappearSound);
  co_await WaitForSeconds(1);
  disapearing = false;
}

// --- throw stones ------------------------------------------------------------------------------------

void BOSS_1::ThrowStoneCoAction() {
  StartCoroutine(ThrowSequence());
}

// Only starts the throw and returns at once, holding no attack flag; AnimThrowAttack makes the
// stones. The rest of 0.2 to 1 second runs on by itself, even when FlyingSequence awaits this.
Task BOSS_1::ThrowSequence() {
  SoundManager::PlaySfx(throwSound);
  if (anim) anim->SetTrigger("Throw");
  StartCoroutine(IdleDelay(0.2f, 1));
  co_return;
}

void BOSS_1::AnimThrowAttack() {
  if (isDead || !Stone) return;
  const Vec2 from = PointOf(attackPoint);
  for (int i = 0; i < speadBullet; ++i) {
    // With useTrack the stones are stacked 0.5 units apart, so five of them span 2 units;
    // otherwise they all start at the same spot.
    const Vec3 at{from.x, from.y + float(i) * (useTrack ? 0.5f : 0.f), 0};
    SceneObject* stone = Instantiate(*Stone, at);
    if (!stone) continue;
    // The first argument counts down around zero: five stones get 2, 1, 0, -1, -2, and four get 2,
    // 1, 0, -1, as the halving is done in integers.
    if (auto* chasing = stone->GetComponent<ChasingStone>())
      chasing->Init(float(speadBullet / 2 - i), 0, useTrack);
    Destroy(*stone, ts_timeToLive);
  }
}

// --- speed attack ------------------------------------------------------------------------------------

void BOSS_1::SpeedAttackCoAction() {
  StartCoroutine(SpeedAttackSequence());
}

Task BOSS_1::SpeedAttackSequence() {
  SoundManager::PlaySfx(speedAttackSound);
  // Opens the punch in TryPunch for a boss set to OnlySpeedAttack, for as long as the rush lasts.
  isAttackSpeed = true;
  // Multiplies the walking speed in Walk: with speed 1 and Speed 5 the boss aims at 5 units per
  // second. It has to go back to 1 below or the boss would stay fast.
  mulSpeed = Speed;
  if (speedAttackUseGhostFX) SetGhost(true);
  co_await WaitForSeconds(speedAttackTime);
  mulSpeed = 1;
  isAttackSpeed = false;
  SetGhost(false);
}

// --- super attack: flame columns under the player ------------------------------------------------------

void BOSS_1::SuperAttackCoAction() {
  StartCoroutine(SuperAttackSequence());
}

Task BOSS_1::SuperAttackSequence() {
  isSuperAttacking = true;
  // The game state is checked before each shot, so a level that ends meanwhile stops the series at
  // the next round. Five shots at 1.5 seconds keep the flag set for 7.5 seconds.
  for (superAttackCurrentBulletNumber = 0; superAttackCurrentBulletNumber < attackTimes && Playing();
       ++superAttackCurrentBulletNumber) {
    // Placed at the position stored in the template, not at the boss.
    if (SuperAttackBullet) Instantiate(*SuperAttackBullet, SuperAttackBullet->root.position);
    if (useWaveAnimation && anim) anim->SetTrigger("SuperAttack");
    SoundManager::PlaySfx(superAttackSound);
    co_await WaitForSeconds(delayPerAttack);
  }
  isSuperAttacking = false;
}

// --- falling objects: a row of shots dropping from above the player ------------------------------------

void BOSS_1::FallingObjectAttackCoAction() {
  StartCoroutine(FallingObjectSequence());
}

Task BOSS_1::FallingObjectSequence() {
  isFallingObjectAttack_ = true;
  const Player* player = ThePlayer();
  // Read before the wait, so the row falls where the player stood when the attack began and can be
  // dodged.
  const Vec2 p = player ? player->gameObject().position().xy() : gameObject().position().xy();
  float h = distancePlayerHeadFA;
  // Looks for a ceiling, starting one unit above the player's position. The distance is measured
  // from the player, not from the start of the ray: a ceiling 3 units up gives 3, which is below
  // 5, so the row is placed at 2.4, just under it.
  if (auto hit = Physics::Raycast(p + Vec2{0, 1}, {0, 1}, 100, layerGround)) {
    const float d = Vec2::Distance(p, hit->point);
    if (d < distancePlayerHeadFA) h = d - 0.6f;
  }
  const Vec2 centre = p + Vec2{0, h};
  if (anim) anim->SetTrigger("fallingAttack");
  SoundManager::PlaySfx(soundBPrepareFA);
  co_await WaitForSeconds(delayFA - 0.1f);
  if (fallingAttackBullet)
    for (int i = 0; i < numberBulletFA; ++i) {
      // Centres the row on the player: four shots with a spacing of 2 land at offsets -3, -1, 1
      // and 3.
      const float x = centre.x + (float(i) - float(numberBulletFA - 1) / 2) * spaceFA;
      // Spawned inactive so that Initialize has set owner, direction and speed before the shot
      // goes live.
      SceneObject* shot = Pool::Spawn(*fallingAttackBullet, {x, centre.y, 0}, false);
      if (auto* bullet = shot ? shot->GetComponent<Projectile>() : nullptr) {
        bullet->Initialize(&gameObject(), {0, -1}, {0, 0}, false, false, -1, speedFA);
        shot->SetActive(true);
      }
    }
  if (anim) anim->SetTrigger("fallingAttackB");
  SoundManager::PlaySfx(soundAttackFA);
  // The flag is held for one more second after the volley, which keeps the boss standing and the
  // attack order waiting.
  co_await WaitForSeconds(1);
  isFallingObjectAttack_ = false;
}

// --- flying: hover at a point, then dive, throw stones or fire a ring ----------------------------------

void BOSS_1::FlyingAttackCoAction(bool throwStone, bool throwSpreadBullet) {
  StartCoroutine(FlyingSequence(throwStone, throwSpreadBullet));
}

Task BOSS_1::MoveTo(Vec2 target, float unitsPerSecond, bool facePlayer) {
  // Ends within 0.1 units of the target rather than exactly on it, and returns without a frame's
  // delay if the boss is already there. The position is written directly, so the controller's
  // collisions do not stop the flight.
  while (Vec2::Distance(gameObject().position().xy(), target) > 0.1f) {
    if (facePlayer) LookAtPlayer();
    const Vec2 p = MoveTowards(gameObject().position().xy(), target, unitsPerSecond * Time::deltaTime());
    gameObject().SetPosition(Flat(p));
    co_await NextFrame();
  }
}

Task BOSS_1::FlyingSequence(bool throwStone, bool throwSpreadBullet) {
  // Set before the first move: it makes LateUpdate drop the velocity, so gravity does not work
  // against MoveTo.
  isFlyingAttack = true;
  if (anim) anim->SetBool("isFlying", true);
  if (!flyPoints.empty()) {
    const Vec3 point = flyPoints[Random::Range(0, int(flyPoints.size()))];
    co_await MoveTo(point.xy(), fly_speed, true);
  }
  // Both arguments false means the dive. If both are true the ring wins and no stones are thrown.
  if (throwSpreadBullet || throwStone) {
    co_await WaitForSeconds(Random::Range(0.5f, 2.f));
    LookAtPlayer();
    if (throwSpreadBullet) {
      if (anim) anim->SetTrigger("SkillSpread");
    } else {
      co_await ThrowSequence();
    }
    // ThrowSequence and the trigger return at once, so this pause is what gives the animation time
    // to reach its event while the boss still hovers.
    co_await WaitForSeconds(Random::Range(0.5f, 1.f));
  } else {
    co_await Dive();
  }
  // Done here rather than in Dive, which may leave early, so the animator does not stay in a
  // flying state.
  if (anim) {
    anim->SetBool("isFlying", false);
    anim->SetBool("isFlyingAttack", false);
  }
  // Lets the fall back to the ground start from rest.
  velocity = {0, 0, 0};
  isFlyingAttack = isFlyingAttackPrepare = false;
}

void BOSS_1::AnimSpreadAttack() {
  SoundManager::PlaySfx(spreadBulletAttackSound, 0.7f);
  // Fires from wherever the boss is when the event comes, not from attackPoint.
  if (spreadBullet) Pool::Spawn(*spreadBullet, gameObject().position());
}

// The dive ends where the line to the player meets the ground, or at the player's centre.
Task BOSS_1::Dive() {
  isFlyingAttackPrepare = true;
  SoundManager::PlaySfx(soundFlyingAttackPrepare, 0.7f);
  const Vec2 from = PointOf(centerPoint);
  hazards::InstantiateEffect(FlyingAttackBeginFX, Flat(from));
  co_await WaitForSeconds(waitingBeforeAttack);
  // Fetched only after the warning time, as the player may have gone or died meanwhile. Leaving
  // here is enough, because FlyingSequence clears the flags and the animator.
  Player* player = ThePlayer();
  if (!player || !player->isPlaying() || !GameManager::Instance) co_return;
  LookAtPlayer();
  // Read again, since turning to the player can shift a centre point that hangs on the boss.
  const Vec2 start = PointOf(centerPoint);
  const Vec2 aim = player->centerPoint ? player->centerPoint->position().xy() : player->gameObject().position().xy();
  const Vec2 toPlayer = aim - start;
  targetFlyingAttack = aim;
  // A zero vector has no direction to cast along; the dive then aims at the player's centre
  // itself.
  if (toPlayer.Length() > 0)
    if (auto hit = Physics::Raycast(start, toPlayer.Normalized(), 100, GameManager::Instance->groundLayer))
      targetFlyingAttack = hit->point;
  SoundManager::PlaySfx(airAttackSound);
  if (anim) anim->SetBool("isFlyingAttack", true);
  // The target is fixed before the dive and the facing is not updated, so a player who moves away
  // can escape it.
  co_await MoveTo(targetFlyingAttack, flyAttackSpeed, false);
  hazards::InstantiateEffect(FlyingAttackEndFX, gameObject().position());
  SoundManager::PlaySfx(soundFlyingAttackExplosion);
  // Taken after the landing: the blast reaches one unit around the body's centre there, whether or
  // not the player was on the diving line.
  const Vec2 blast = PointOf(centerPoint);
  if (Collider2D* hit = PlayerIn(blast, 1))
    if (auto* p = hit->gameObject().GetComponentInParent<Player>())
      p->TakeDamage(flyingAttackDamage, {0, 3}, &gameObject(), Flat(blast));
}

// --- tornado -----------------------------------------------------------------------------------------

void BOSS_1::TORNADOAttackCoAction() {
  StartCoroutine(TornadoSequence());
}

Task BOSS_1::TornadoSequence() {
  // Raised before the trigger, so the boss already stands still while the animation leads up to
  // its event. The loop below then waits for AnimTornatoAttack to set TA_allowSpawn.
  isTornadoAttacking = true;
  if (anim) anim->SetTrigger(TA_Trigger);
  while (!TA_allowSpawn) co_await NextFrame();
  for (int i = 0; i < TA_numberOfTornado; ++i) {
    if (TA_Tornado) {
      // Kept inactive until Init has passed on direction, damage and speed.
      SceneObject* tornado = Pool::Spawn(*TA_Tornado, gameObject().position(), false);
      if (auto* bullets = tornado ? tornado->GetComponent<TornadoBullet>() : nullptr)
        bullets->Init(TA_twoDirection, TA_damagePerBullet, TA_bulletSpeed);
      if (tornado) tornado->SetActive(true);
    }
    // Also waits after the last tornado. One tornado with a delay of 1 therefore holds the boss
    // for 2 seconds after the event.
    co_await WaitForSeconds(TA_timneDelayTornado);
  }
  co_await WaitForSeconds(1);
  // TA_allowSpawn has to be cleared too, or the next tornado attack would spawn without waiting
  // for its animation.
  isTornadoAttacking = TA_allowSpawn = false;
}

void BOSS_1::AnimTornatoAttack() {
  // A death during the swing must neither release the tornadoes nor shake the camera.
  if (isDead) return;
  TA_allowSpawn = true;
  if (TA_earthQuakeFX) CameraShake::Shake(0.3f, 60, 0.3f);
  SoundManager::PlaySfx(TA_sound);
}

// --- boomerang: thrown out along the facing and back to the hand ----------------------------------------

void BOSS_1::BoomerangAttackCoAction() {
  StartCoroutine(BoomerangSequence());
}

void BOSS_1::AnimBoomerang() {
  allowThrowObject = true;
}

Task BOSS_1::BoomerangSequence() {
  while (SkillAStopsTime()) co_await NextFrame();
  // Raised only once skill A is over, so the throw does not begin while the boss is frozen.
  isBoomerangeAttacking = true;
  if (anim) anim->SetBool("boomerangAttack", true);
  velocity.x = 0;
  // Drops an event left over from an earlier animation; otherwise the weapon would leave the hand
  // before this swing reaches its frame.
  allowThrowObject = false;
  while (!allowThrowObject) co_await NextFrame();
  allowThrowObject = false;
  SoundManager::PlaySfx(BA_soundBegin);
  const Vec2 start = PointOf(BA_startPoint);
  if (BA_bullet) _BA_bullet.Set(Instantiate(*BA_bullet, Flat(start)));
  // The far point is fixed at the throw and does not move with the hand afterwards.
  const Vec2 target = start + Vec2{isFacingRight() ? BA_distance : -BA_distance, 0};
  // One sweep of 0 to 180 degrees is the whole trip, so 90 degrees per second take 2 seconds. The
  // attack lasts this long even when there is no weapon to move.
  for (float a = 0; a < 180;) {
    co_await NextFrame();
    // The angle stands still while skill A works, so the weapon hangs in the air and later goes on
    // from there.
    if (SkillAStopsTime()) continue;
    a += BA_bulletSpeed * Time::deltaTime();
    // The hand is read each frame, so the weapon comes back to where it is now and not to where it
    // was thrown from.
    const Vec2 s = PointOf(BA_startPoint);
    // The sine gives the way out and back: with a reach of 8 it is 4 units out at 30 degrees, 8 at
    // 90 and back at 180. The last step can pass 180, where the sine turns negative; the clamp
    // keeps the weapon from going behind the hand.
    const float k = std::clamp(std::sin(a * kDeg2Rad), 0.f, 1.f);
    if (SceneObject* b = _BA_bullet.get()) b->SetPosition(Flat(s + (target - s) * k));
  }
  // The weapon goes before the flag is cleared, so it is gone by the time the attack order sees
  // this attack as over.
  RemoveBoomerang();
  isBoomerangeAttacking = false;
  if (anim) anim->SetBool("boomerangAttack", false);
  SoundManager::PlaySfx(BA_soundEnd);
  velocity.x = 0;
}
