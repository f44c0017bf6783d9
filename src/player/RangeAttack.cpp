/*
 * Turns a throw request into flying darts in two steps. Fire checks the rate, the template and the
 * ammunition, takes payment at once and queues the throw in pending_; Update launches queued
 * throws once their time has come. Launch works out direction and start point for the whole fan,
 * and LaunchOne takes each dart from the pool and prepares it. The dart counts live in
 * GlobalValue, so a throw changes state shared beyond this component.
 */
#include "player/RangeAttack.h"

#include "core/DefaultValue.h"
#include "core/GameManager.h"
#include "core/GlobalValue.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/Pool.h"
#include "engine/object/SceneObject.h"
#include "player/Player.h"
#include "player/Projectile.h"
#include "player/TemplateKinds.h"

using namespace engine;

namespace {
constexpr float kFanStep = 0.1f;  // the y offset between neighbouring darts of a fan
// Both the reserved room and the limit tested in Fire, so the queue never outgrows its storage.
constexpr std::size_t kPendingThrows = 8;

bool UnlimitedDarts() {
  return DefaultValue::Instance && DefaultValue::Instance->defaultBulletMax;
}
}  // namespace

void RangeAttack::Declare(TypeBuilder<RangeAttack>& t) {
  t.Field("FirePoint", &RangeAttack::FirePoint);
  t.Field("standToFire", &RangeAttack::standToFire);
  t.Field("standTime", &RangeAttack::standTime).Min(0);
  t.Field("fireDelay", &RangeAttack::fireDelay).Min(0);
  t.Field("fireRate", &RangeAttack::fireRate).Min(0);
  t.Field("inverseDirection", &RangeAttack::inverseDirection);
  t.Field("bulletSpeed", &RangeAttack::bulletSpeed);
  t.Field("normalSpeadBullet", &RangeAttack::normalSpeadBullet).Min(0);
  t.Field("Projectile", &RangeAttack::Projectile);
  t.Field("normalDamage", &RangeAttack::normalDamage);
  t.Field("useTrack", &RangeAttack::useTrack);
  t.Field("speadBullet", &RangeAttack::speadBullet).Min(0);
  t.Field("ProjectilePower", &RangeAttack::ProjectilePower);
  t.Field("powerDamage", &RangeAttack::powerDamage);
  t.Field("soundAttack", &RangeAttack::soundAttack);
}

std::string RangeAttack::DataProblem() const {
  // Inside this class the field Projectile hides the type of that name, so the type is written
  // ::Projectile.
  return FirstProblem({KindProblem<::Projectile>("Projectile", Projectile, "Projectile"),
                       KindProblem<::Projectile>("ProjectilePower", ProjectilePower, "Projectile")});
}

void RangeAttack::Awake() {
  pending_.reserve(kPendingThrows);
}

void RangeAttack::Start() {
  player_ = gameObject().GetComponent<::Player>();
  extraDamage = int(GlobalValue::UpgradeItemPower("dart"));
  if (!Projectile)
    Log::Error("RangeAttack on '" + gameObject().Path() +
               "': field 'Projectile' is not set; no normal darts");
}

bool RangeAttack::MayThrowNormal() const {
  return UnlimitedDarts() || GlobalValue::Bullets() > 0 ||
         (GameManager::Instance && GameManager::Instance->hideGUI);
}

// Every refusal comes before a count is lowered, so a false return costs no dart.
bool RangeAttack::Fire(bool power) {
  const double now = Time::time();
  // Because of the <=, even a fireRate of 0 allows only one throw at the same scene time.
  if (now <= nextFire || pending_.size() >= kPendingThrows) return false;
  if (!(power ? ProjectilePower : Projectile)) return false;  // reported at the start
  if (power) {
    if (GlobalValue::powerBullet() < 1) return false;
    GlobalValue::SetPowerBullet(GlobalValue::powerBullet() - 1);
  } else {
    if (!MayThrowNormal()) return false;
    if (!UnlimitedDarts()) GlobalValue::SetBullets(GlobalValue::Bullets() - 1);
  }
  nextFire = now + fireRate;
  pending_.push_back({now + fireDelay, power});
  // Without a delay the darts leave within this call instead of waiting for the next Update.
  if (fireDelay <= 0) Update();
  return true;
}

void RangeAttack::Update() {
  if (pending_.empty()) return;
  const double now = Time::time();
  // Launch in the order thrown; erasing from a vector of at most a few keeps its storage.
  while (!pending_.empty() && pending_.front().at <= now + 1e-9) {
    // Copied out first, since the erase invalidates references to the front entry.
    const bool power = pending_.front().power;
    pending_.erase(pending_.begin());
    Launch(power);
  }
}

void RangeAttack::Launch(bool power) {
  const bool sliding = player_ && player_->wallSliding;
  Vec2 direction{gameObject().localScale().x > 0 ? 1.f : -1.f, 0};
  // Either condition turns the throw once; both together do not cancel out.
  if (inverseDirection || sliding) direction.x = -direction.x;  // away from the wall
  SceneObject* point = FirePoint.get();
  Vec3 start = (point ? point : &gameObject())->position();
  // While sliding, the darts keep the height of FirePoint but start at the thrower's own x.
  if (sliding) start.x = gameObject().position().x;
  start.z = 0;

  const int darts = power ? speadBullet : normalSpeadBullet;
  for (int i = 0; i < darts; ++i) {
    // The steps accumulate: +0.1, -0.2, +0.3, -0.4 bring y to 0.1, -0.1, 0.2, -0.2 in turn.
    direction.y += float(i) * kFanStep * (i % 2 == 1 ? 1.f : -1.f);
    LaunchOne(power ? ProjectilePower : Projectile, start, direction, power);
  }
  SoundManager::PlaySfx(soundAttack);
}

void RangeAttack::LaunchOne(Template dart, Vec3 at, Vec2 direction, bool power) {
  SceneObject* shot = Pool::Spawn(*dart, at, false);
  auto* bullet = shot ? shot->GetComponent<::Projectile>() : nullptr;
  if (!bullet) {
    Log::Error("RangeAttack on '" + gameObject().Path() + "': the dart template has no Projectile");
    return;
  }
  // The upgrade adds to both kinds: 30 with an upgrade of 5 gives 35.
  const int damage = (power ? powerDamage : normalDamage) + extraDamage;
  // Must precede SetActive, so that owner, speed and angle are set when activation runs OnEnable.
  // Only power darts can home.
  bullet->Initialize(&gameObject(), direction, {0, 0}, power, power && useTrack, damage, bulletSpeed);
  shot->SetActive(true);
}

INKBLADE_COMPONENT(RangeAttack)
