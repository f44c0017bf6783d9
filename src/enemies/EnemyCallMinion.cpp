#include "enemies/EnemyCallMinion.h"

#include <algorithm>

#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {
constexpr float kRayAbove = 1;      // the ground ray starts this high over the caller's feet
constexpr float kRayLength = 10;
constexpr float kStandAbove = 0.1f;  // a minion appears this far over the ground it found
constexpr float kRetryDelay = 0.1f;

bool Alive(const ObjectRef& minion) {
  const SceneObject* o = minion.get();
  return o && !o->IsDestroyed() && o->activeInHierarchy();
}
}  // namespace

void EnemyCallMinion::Declare(TypeBuilder<EnemyCallMinion>& t) {
  t.Field("minion", &EnemyCallMinion::minion);
  t.Field("layerAsGround", &EnemyCallMinion::layerAsGround);
  t.Field("delayCallMin", &EnemyCallMinion::delayCallMin).Min(0);
  t.Field("delayCallMax", &EnemyCallMinion::delayCallMax).Min(0);
  t.Field("distanceMin", &EnemyCallMinion::distanceMin);
  t.Field("distanceMax", &EnemyCallMinion::distanceMax);
  t.Field("numberMinionMax", &EnemyCallMinion::numberMinionMax).Min(0);
  t.Op("CallFacingRight", &EnemyCallMinion::CallFacingRight);
  t.Op("CallFacingLeft", &EnemyCallMinion::CallFacingLeft);
}

void EnemyCallMinion::Start() {
  listEnemy.clear();
  listEnemy.reserve(std::size_t(std::max(numberMinionMax, 0)));
  DrawPause();
}

void EnemyCallMinion::DrawPause() {
  delaySpawn = Random::Range(std::min(delayCallMin, delayCallMax), std::max(delayCallMin, delayCallMax));
}

int EnemyCallMinion::numberEnemyLive() const {
  return int(std::count_if(listEnemy.begin(), listEnemy.end(), Alive));
}

bool EnemyCallMinion::CanCallMinion() {
  return !isSpawning && numberEnemyLive() < numberMinionMax && Time::time() >= lastCallTime + delaySpawn;
}

void EnemyCallMinion::CallMinion(bool isFacingRight) {
  if (!minion) return;
  isSpawning = true;
  const Vec3 here = gameObject().position();
  const float side = isFacingRight ? 1.f : -1.f;
  const float a = here.x + side * distanceMin, b = here.x + side * distanceMax;
  const float x = Random::Range(std::min(a, b), std::max(a, b));
  auto ground = Physics::Raycast({x, here.y + kRayAbove}, {0, -1}, kRayLength, layerAsGround);
  if (!ground) {
    Invoke(isFacingRight ? "CallFacingRight" : "CallFacingLeft", kRetryDelay);
    return;
  }
  // The dead are dropped from the list here, so it never outgrows the minions alive.
  std::erase_if(listEnemy, [](const ObjectRef& m) { return !Alive(m); });
  // A minion faces the way its caller does, so it comes out looking at what the caller is after.
  const Vec3 facing{0, isFacingRight ? 0.f : 180.f, 0};
  if (SceneObject* called = Instantiate(*minion, {ground->point.x, ground->point.y + kStandAbove, 0}, facing)) {
    listEnemy.emplace_back(called);
    ++minionsCalled;
  }
  isSpawning = false;
  lastCallTime = float(Time::time());
  DrawPause();
}

INKBLADE_COMPONENT(EnemyCallMinion)
