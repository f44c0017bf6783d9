/*
 * Moves a flying enemy around the point where it started and handles its stings, hits and death.
 * Update runs two independent motions, FlyAcross on x and Bob on y, each measured from start_.
 * TakeDamage lowers currentHealth, reports the fraction to the health bar and calls Die below 1.
 * Die sets isDead_, which shuts off flight, stings and further hits; after that only LateUpdate
 * moves the body, and only for FALLOUT.
 */
#include "enemies/SimpleFlyingEnemy.h"

#include <algorithm>
#include <cmath>

#include "core/SoundManager.h"
#include "enemies/EnemyCompanions.h"
#include "enemies/EnemyForce.h"
#include "enemies/HealthBarEnemyNew.h"
#include "engine/base/Layers.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/Pool.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "player/Player.h"

using namespace engine;

namespace {
constexpr float kBobTurnWithin = 0.1f;  // units from the bob's target where it heads the other way
constexpr float kFallOutJump = 8;       // units/s
constexpr float kRemoveAfter = 1;       // seconds

bool Hiding(const Player& player) {
  // Looked up once, on the first call. If no such layer exists, the result is empty and nobody
  // counts as hiding.
  static const std::optional<int> hiding = Layers::NameToLayer("HidingZone");
  return hiding && player.gameObject().layer() == *hiding;
}
}  // namespace

void SimpleFlyingEnemy::Declare(TypeBuilder<SimpleFlyingEnemy>& t) {
  t.Field("dieBehavior", &SimpleFlyingEnemy::dieBehavior);
  t.Field("minX", &SimpleFlyingEnemy::minX).Min(0);
  t.Field("maxX", &SimpleFlyingEnemy::maxX).Min(0);
  t.Field("minY", &SimpleFlyingEnemy::minY).Min(0);
  t.Field("maxY", &SimpleFlyingEnemy::maxY).Min(0);
  t.Field("speedX", &SimpleFlyingEnemy::speedX).Min(0);
  t.Field("speedY", &SimpleFlyingEnemy::speedY).Min(0);
  t.Field("isMovingRight", &SimpleFlyingEnemy::isMovingRight);
  t.Field("isMovingTop", &SimpleFlyingEnemy::isMovingTop);
  t.Field("health", &SimpleFlyingEnemy::health).Min(1);
  t.Field("healthBarOffset", &SimpleFlyingEnemy::healthBarOffset);
  t.Field("DestroyEffect", &SimpleFlyingEnemy::DestroyEffect);
  t.Field("soundHit", &SimpleFlyingEnemy::soundHit);
  t.Field("soundDead", &SimpleFlyingEnemy::soundDead);
  t.Field("makeDamage", &SimpleFlyingEnemy::makeDamage).Min(0);
  t.Field("rateDamage", &SimpleFlyingEnemy::rateDamage).Min(0);
  t.Op("DestroyObject", &SimpleFlyingEnemy::DestroyObject);
}

void SimpleFlyingEnemy::Start() {
  start_ = gameObject().position();
  currentHealth = health;
  healthBar_ = HealthBarEnemyNew::CreateFor(gameObject(), healthBarOffset);
}

void SimpleFlyingEnemy::Update() {
  if (isDead_ || isStop) return;
  const float dt = Time::deltaTime();
  FlyAcross(dt);
  Bob(dt);
}

// Turns at either end of its stretch, facing its way by a half turn about the vertical axis.
void SimpleFlyingEnemy::FlyAcross(float dt) {
  SceneObject& o = gameObject();
  Vec3 p = o.position();
  // With start x 10 and both reaches 3, it turns left at 13 and right at 7. The test comes before
  // the step, so it can pass an end by up to one frame's travel.
  if (isMovingRight && p.x >= start_.x + maxX) isMovingRight = false;
  if (!isMovingRight && p.x <= start_.x - minX) isMovingRight = true;
  p.x += (isMovingRight ? speedX : -speedX) * dt;
  o.SetPosition(p);
  Vec3 angles = o.localEulerAngles();
  angles.y = isMovingRight ? 180.f : 0.f;  // the art faces left
  o.SetLocalEulerAngles(angles);
}

void SimpleFlyingEnemy::Bob(float dt) {
  SceneObject& o = gameObject();
  Vec3 p = o.position();
  const float target = isMovingTop ? start_.y + maxY : start_.y - minY;
  // Covers a share of what is left: at speedY 3 and a 0.02 s frame, 6% of the gap, so it slows as
  // it nears the target. The clamp to 1 keeps a long frame from overshooting.
  p.y += (target - p.y) * std::clamp(speedY * dt, 0.f, 1.f);
  // The shrinking steps may never land exactly on the target, so being close enough has to count
  // as arrival.
  if (std::fabs(target - p.y) < kBobTurnWithin) isMovingTop = !isMovingTop;
  o.SetPosition(p);
}

void SimpleFlyingEnemy::LateUpdate() {
  if (isDead_ && dieBehavior == DIEBEHAVIOR::FALLOUT) FallOutStep(velocity_, gameObject());
}

void SimpleFlyingEnemy::OnTriggerStay2D(Collider2D& other) {
  if (isDead_) return;
  Player* player = other.gameObject().GetComponent<Player>();
  if (!player || !player->isPlaying() || player->GodMode || Hiding(*player)) return;
  // lastSting_ starts far in the past, so the first touch stings at once.
  if (Time::time() - lastSting_ < rateDamage) return;
  lastSting_ = Time::time();
  player->TakeDamage(makeDamage, {0, 0}, &gameObject(), gameObject().position());
}

void SimpleFlyingEnemy::TakeDamage(int damage, Vec2, SceneObject*, Vec3) {
  if (isDead_) return;
  currentHealth -= damage;
  // The casts avoid integer division: 30 of 100 gives 0.3, not 0. A fraction of 0 makes the bar
  // destroy itself.
  if (healthBar_) healthBar_->UpdateValue(float(std::max(currentHealth, 0)) / float(health));
  SoundManager::PlaySfx(soundHit);
  if (currentHealth < 1) Die();
}

void SimpleFlyingEnemy::Die() {
  isDead_ = true;
  SoundManager::PlaySfx(soundDead);
  SceneObject& o = gameObject();
  if (auto* loot = o.GetComponent<ISpawnItem>()) loot->SpawnItem();
  switch (dieBehavior) {
    case DIEBEHAVIOR::BLOWUP:
      if (DestroyEffect) Pool::Spawn(*DestroyEffect, o.position());
      Destroy(o);
      // Returns instead of breaking, so no delayed DestroyObject is scheduled for an object
      // already being destroyed.
      return;
    case DIEBEHAVIOR::FALLOUT:
      for (auto* c : o.GetComponentsInChildren<Collider2D>(true)) c->SetEnabled(false);
      velocity_ = {0, kFallOutJump, 0};
      break;
    // The body stays where it died until DestroyObject runs, since Update no longer moves it.
    case DIEBEHAVIOR::NORMAL:
      break;
  }
  Invoke("DestroyObject", kRemoveAfter);
}

void SimpleFlyingEnemy::DestroyObject() {
  Destroy(gameObject());
}

void SimpleFlyingEnemy::IOnStopMovingOn() {
  if (auto* animator = gameObject().GetComponent<Animator>()) animator->SetEnabled(false);
  isStop = true;
}

void SimpleFlyingEnemy::IOnStopMovingOff() {
  if (auto* animator = gameObject().GetComponent<Animator>()) animator->SetEnabled(true);
  isStop = false;
}

INKBLADE_COMPONENT(SimpleFlyingEnemy)
