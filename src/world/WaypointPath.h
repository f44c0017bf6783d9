#pragma once
// A trip along world waypoints at a steady speed with easing and a pause at every point reached. The
// movers that follow waypoints (carrying platforms, plain path followers) share it and decide for
// themselves what happens at the end of the path.
#include <vector>

#include "engine/base/Math.h"

/// x^a / (x^a + (1 - x)^a) with a = easeAmount + 1: linear for 0, slow at both ends above.
float Ease(float x, float easeAmount);

struct WaypointPath {
  /// Path points relative to the mover's position at its first frame.
  std::vector<engine::Vec3> localWaypoints;
  float speed = 0;      ///< units per second along a segment
  bool cyclic = false;  ///< after the last point go on to the first; otherwise run back along the path
  float waitTime = 0;   ///< seconds of pause at each reached point
  float easeAmount = 0;

  std::vector<engine::Vec3> globalWaypoints;
  int fromWaypointIndex = 0;
  float percentBetweenWaypoints = 0;
  double nextMoveTime = 0;

  /// globalWaypoints = localWaypoints + origin.
  void PlaceWaypoints(engine::Vec3 origin);
  /// Moves along the current segment by `dt` seconds (nothing before nextMoveTime). Returns the new
  /// position; `reachedPoint` tells that the segment ended, in which case fromWaypointIndex has moved on
  /// and the caller applies its end-of-path rule before the wait starts.
  engine::Vec3 Advance(engine::Vec3 current, float dt, double now, bool& reachedPoint);
  /// Reverses the path and starts over from its (new) first point.
  void TurnAround();
  int ToIndex() const;
  bool LastSegmentDone() const { return fromWaypointIndex >= int(globalWaypoints.size()) - 1; }
};
