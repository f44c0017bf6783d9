/*
 * Steps a position along a list of world points, one segment at a time: progress grows by time
 * travelled over segment length, easing bends it, and a blend of the two end points gives the
 * result. PlaceWaypoints has to run first, since Advance hands back its input while there are
 * fewer than two points.
 */
#include "world/WaypointPath.h"

#include <algorithm>
#include <cmath>

using namespace engine;

float Ease(float x, float easeAmount) {
  float a = easeAmount + 1;
  float rising = std::pow(x, a);
  float denominator = rising + std::pow(1 - x, a);
  // With x = 0.25 and easeAmount = 1 this is 0.0625 / (0.0625 + 0.5625) = 0.1, a slow start.
  return denominator > 0 ? rising / denominator : x;
}

void WaypointPath::PlaceWaypoints(Vec3 origin) {
  globalWaypoints.resize(localWaypoints.size());
  for (std::size_t i = 0; i < localWaypoints.size(); ++i) globalWaypoints[i] = localWaypoints[i] + origin;
}

int WaypointPath::ToIndex() const {
  int n = int(globalWaypoints.size());
  return n > 0 ? (fromWaypointIndex + 1) % n : 0;
}

Vec3 WaypointPath::Advance(Vec3 current, float dt, double now, bool& reachedPoint) {
  reachedPoint = false;
  int n = int(globalWaypoints.size());
  if (n < 2 || now < nextMoveTime) return current;
  // After the closing segment of a cyclic path the index equals n; this wraps it to 0.
  fromWaypointIndex %= n;
  const Vec3 from = globalWaypoints[std::size_t(fromWaypointIndex)];
  const Vec3 to = globalWaypoints[std::size_t(ToIndex())];
  float distance = Vec3::Distance(from, to);
  // Two points in the same place make a segment that is over at once.
  percentBetweenWaypoints = distance > 0 ? percentBetweenWaypoints + dt * speed / distance : 1;
  percentBetweenWaypoints = std::clamp(percentBetweenWaypoints, 0.0f, 1.0f);
  Vec3 position = Lerp(from, to, Ease(percentBetweenWaypoints, easeAmount));
  if (percentBetweenWaypoints >= 1) {
    percentBetweenWaypoints = 0;
    ++fromWaypointIndex;
    reachedPoint = true;
  }
  return position;
}

void WaypointPath::TurnAround() {
  fromWaypointIndex = 0;
  std::reverse(globalWaypoints.begin(), globalWaypoints.end());
}
