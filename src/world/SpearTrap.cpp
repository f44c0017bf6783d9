/*
 * Builds a row of spears at Start with their colliders off, then checks a box for the player ten
 * times a second. The first find ends the checks and starts Fire, a coroutine that launches the
 * spears in turn by adding a Flight for each. Update moves the launched spears along their points,
 * so several can travel at once while Fire is still waiting to launch the next.
 */
#include "world/SpearTrap.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {
constexpr float kCheckRate = 0.1f;
constexpr int kWarningSpears = 2;  // the first two stick out and wait delayWarning after shooting

// Raises the two warning spears by 1 and 0.6 units, so that they show above the others.
Vec2 Lift(int index) {
  if (index == 0) return {0, 1};
  if (index == 1) return {0, 0.6f};
  return {0, 0};
}
}  // namespace

void SpearTrap::Declare(TypeBuilder<SpearTrap>& t) {
  t.Field("spearObj", &SpearTrap::spearObj);
  t.Field("numberOfSpear", &SpearTrap::numberOfSpear).Min(0).Max(64);
  t.Field("widthOfSpear", &SpearTrap::widthOfSpear);
  t.Field("arrangeToRight", &SpearTrap::arrangeToRight);
  t.Field("offset", &SpearTrap::offset);
  t.Field("localWaypoints0", &SpearTrap::localWaypoints0);
  t.Field("localWaypoints1", &SpearTrap::localWaypoints1);
  t.Field("localWaypoints", &SpearTrap::localWaypoints);
  t.Field("speed", &SpearTrap::speed).Min(0.01);
  t.Field("delayWarning", &SpearTrap::delayWarning).Min(0);
  t.Field("delayPerSpear", &SpearTrap::delayPerSpear).Min(0);
  t.Field("sound", &SpearTrap::sound);
  t.Field("checkSize", &SpearTrap::checkSize);
  t.Field("checkOffset", &SpearTrap::checkOffset);
  // CheckPlayer is started and cancelled by this name, so the strings must change together.
  t.Op("CheckPlayer", &SpearTrap::CheckPlayer);
}

void SpearTrap::Start() {
  spearList.clear();
  if (spearObj) {
    const Vec2 base = gameObject().position().xy();
    const Vec2 step{arrangeToRight ? widthOfSpear : -widthOfSpear, 0};
    for (int i = 0; i < numberOfSpear; ++i) {
      SceneObject* spear = Instantiate(*spearObj, &gameObject());
      // With the default width of 0.3 and the row running left, spear 2 stands 0.6 to the left of
      // the trap, plus `offset`.
      Vec2 at = base + step * float(i) + offset + Lift(i);
      spear->SetPosition({at.x, at.y, 0});
      // A waiting spear touches nothing; Fire switches its colliders on at launch.
      SetColliders(*spear, false);
      spearList.emplace_back(spear);
    }
  }
  InvokeRepeating("CheckPlayer", 0, kCheckRate);
}

void SpearTrap::CheckPlayer() {
  LayerMask players = GameManager::Instance ? GameManager::Instance->playerLayer : LayerMask{};
  Vec2 at = gameObject().position().xy() + checkOffset.xy();
  if (!Physics::BoxCast(at, checkSize, 0, {0, 0}, 0, players)) return;
  CancelInvoke("CheckPlayer");  // the trap fires once
  fired_ = true;
  StartCoroutine(Fire());
}

const std::vector<Vec3>& SpearTrap::PathOf(int index) const {
  if (index == 0) return localWaypoints0;
  if (index == 1) return localWaypoints1;
  return localWaypoints;
}

Task SpearTrap::Fire() {
  flights_.reserve(spearList.size());
  for (int i = 0; i < int(spearList.size()); ++i) {
    SoundManager::PlaySfx(sound);
    if (SceneObject* spear = spearList[size_t(i)].get()) {
      Flight flight{spear, {spear->position()}};
      // Path points are offsets from the spear's own start, not from the point before.
      for (Vec3 p : PathOf(i)) flight.points.push_back(flight.points.front() + p);
      flights_.push_back(std::move(flight));
      ++flying_;
      SetColliders(*spear, true);
    }
    // With the default settings the five spears leave at 0, 0.5, 1.0, 1.1 and 1.2 seconds.
    co_await WaitForSeconds(i < kWarningSpears ? delayWarning : delayPerSpear);
  }
}

void SpearTrap::Update() {
  if (flying_ == 0) return;
  const float step = speed * Time::deltaTime();
  for (Flight& f : flights_) {
    SceneObject* spear = f.spear.get();
    // This test comes before the one for a lost spear, so a spear destroyed after its flight is
    // not taken off flying_ a second time.
    if (f.next >= f.points.size()) continue;
    if (!spear) {
      f.next = f.points.size();
      --flying_;
      continue;
    }
    Vec3 to = f.points[f.next];
    Vec3 gap = to - spear->position();
    float left = gap.Length();
    // Landing on the point avoids overshooting it, and also catches a gap of zero before the
    // division below. What is left of the step is not carried over to the next point.
    if (left <= step) {
      spear->SetPosition(to);
      if (++f.next >= f.points.size()) --flying_;  // it stays at the end of its path
    } else {
      spear->SetPosition(spear->position() + gap * (step / left));
    }
  }
}

void SpearTrap::SetColliders(SceneObject& spear, bool on) {
  for (auto* collider : spear.GetComponentsInChildren<Collider2D>(true)) collider->SetEnabled(on);
}

INKBLADE_COMPONENT(SpearTrap)
