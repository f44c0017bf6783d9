/*
 * Looks for a target on one side of an enemy and returns the object hit. CheckTarget stores the
 * direction, then either overlaps a circle or box or casts a fan of lines. For the fan, AimFan
 * must run first: it fills in checkPoint and limitUp, which FanLineEnd and FanMayHoldTarget read
 * without checking. CheckTargetManual uses the same fan with its own reach and ignores walls.
 */
#include "enemies/CheckTargetHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/Physics.h"

using namespace engine;

[[maybe_unused]] static const bool kCheckTargetTypes = DeclareEnum<CheckTargetHelper::CheckTargetType>(
    {{"LookAHead", CheckTargetHelper::CheckTargetType::LookAHead},
     {"Circle", CheckTargetHelper::CheckTargetType::Circle},
     {"Box", CheckTargetHelper::CheckTargetType::Box}});

void CheckTargetHelper::Declare(TypeBuilder<CheckTargetHelper>& t) {
  t.Field("checkTargetType", &CheckTargetHelper::checkTargetType);
  t.Field("targetLayer", &CheckTargetHelper::targetLayer);
  t.Field("checkPoint", &CheckTargetHelper::checkPoint);
  t.Field("detectDistance", &CheckTargetHelper::detectDistance).Min(0);
  t.Field("width", &CheckTargetHelper::width).Min(0);
  t.Field("numberLineCheck", &CheckTargetHelper::numberLineCheck);
  t.Field("blockTheViewLayer", &CheckTargetHelper::blockTheViewLayer);
  t.Field("radius", &CheckTargetHelper::radius).Min(0);
  t.Field("circleOffset", &CheckTargetHelper::circleOffset);
  t.Field("size", &CheckTargetHelper::size);
  t.Field("boxOffset", &CheckTargetHelper::boxOffset);
}

std::string CheckTargetHelper::DataProblem() const {
  if (checkTargetType != CheckTargetType::LookAHead || numberLineCheck >= 1) return {};
  return "CheckTargetHelper.numberLineCheck: a LookAHead sensor needs at least 1, found " +
         std::to_string(numberLineCheck);
}

// Stores this object as checkPoint when none is set, so later code can dereference checkPoint
// directly.
SceneObject* CheckTargetHelper::Origin() {
  if (!checkPoint) checkPoint = &gameObject();
  return checkPoint.get();
}

SceneObject* CheckTargetHelper::CheckTarget(int direction) {
  dir = direction;
  switch (checkTargetType) {
    case CheckTargetType::LookAHead:
      return LookAhead();
    case CheckTargetType::Circle:
    case CheckTargetType::Box:
      return Overlap();
  }
  return nullptr;
}

SceneObject* CheckTargetHelper::Overlap() {
  const Vec3 o = Origin()->position();
  const Vec2 at{o.x, o.y};
  std::optional<RaycastHit2D> hit;
  if (checkTargetType == CheckTargetType::Box) {
    // Taking the absolute value first makes the sign depend on dir alone: an offset of 2 or -2
    // becomes -2 when looking left. The field itself is overwritten, so its original sign is lost.
    boxOffset.x = std::fabs(boxOffset.x) * float(dir);
    // A cast of zero length tests only the area at its start, which makes it an overlap check that
    // still returns a hit.
    hit = Physics::BoxCast(at + boxOffset, size, 0, {0, 0}, 0, targetLayer);
  } else {
    circleOffset.x = std::fabs(circleOffset.x) * float(dir);
    hit = Physics::CircleCast(at + circleOffset, radius, {0, 0}, 0, targetLayer);
  }
  return hit ? hit->object : nullptr;
}

bool CheckTargetHelper::AimFan(float distance) {
  if (numberLineCheck < 1) {
    if (!warnedNoLines_)
      Log::Warning(gameObject().Path() + ": " + DataProblem() + "; the sensor sees nothing");
    warnedNoLines_ = true;
    return false;
  }
  // With the origin at (0, 0), no rotation, distance 5, width 5 and direction 1, limitUp is (5,
  // 2.5). With 5 intervals, FanLineEnd then steps down from it to heights 2.5, 1.5, 0.5, -0.5,
  // -1.5 and -2.5.
  const Vec3 o = Origin()->position();
  const Vec2 up = Origin()->LocalToWorld().ApplyVector({0, 1}).Normalized();
  const float ahead = dir == 1 ? distance : -distance;
  limitUp = {o.x + ahead + up.x * width * 0.5f, o.y + up.y * width * 0.5f, o.z};
  return true;
}

// Line 0 is the top of the fan, line numberLineCheck its bottom.
Vec2 CheckTargetHelper::FanLineEnd(int line) const {
  const Vec2 up = checkPoint->LocalToWorld().ApplyVector({0, 1}).Normalized();
  const float down = width * float(line) / float(numberLineCheck);
  return Vec2{limitUp.x, limitUp.y} - up * down;
}

// One box query around the whole fan spares its line casts while no target is near, which is most of the
// time.
bool CheckTargetHelper::FanMayHoldTarget() const {
  const Vec3 o = checkPoint->position();
  // The fan is a triangle from the origin to its top and bottom ends, so a box around these three
  // points holds every line; with no target in it, no line can hit one.
  const Vec2 top = FanLineEnd(0), bottom = FanLineEnd(numberLineCheck);
  const Vec2 lo{std::min({o.x, top.x, bottom.x}), std::min({o.y, top.y, bottom.y})};
  const Vec2 hi{std::max({o.x, top.x, bottom.x}), std::max({o.y, top.y, bottom.y})};
  constexpr float kMargin = 0.02f;  // keeps a flat fan's box a box
  const Vec2 size = hi - lo + Vec2{kMargin, kMargin};
  return Physics::OverlapBox((lo + hi) * 0.5f, size, 0, targetLayer) != nullptr;
}

SceneObject* CheckTargetHelper::LookAhead() {
  if (!AimFan(detectDistance) || !FanMayHoldTarget()) return nullptr;
  const Vec3 o3 = checkPoint->position();
  const Vec2 o{o3.x, o3.y};
  SceneObject* found = nullptr;
  for (int i = 0; i <= numberLineCheck; ++i) {
    auto target = Physics::Linecast(o, FanLineEnd(i), targetLayer);
    // The second cast stops at the target's hit point, so a wall behind the target does not hide
    // it. A later visible hit replaces an earlier one, while a blocked line leaves found as it
    // was.
    if (target && !Physics::Linecast(o, target->point, blockTheViewLayer)) found = target->object;
  }
  return found;
}

bool CheckTargetHelper::CheckTargetManual(int direction, float customDistance) {
  dir = direction;
  if (!AimFan(customDistance) || !FanMayHoldTarget()) return false;
  const Vec3 o3 = checkPoint->position();
  // One hit is enough here, so the loop stops at the first line that touches a target.
  for (int i = 0; i <= numberLineCheck; ++i)
    if (Physics::Linecast({o3.x, o3.y}, FanLineEnd(i), targetLayer)) return true;
  return false;
}

INKBLADE_COMPONENT(CheckTargetHelper)
