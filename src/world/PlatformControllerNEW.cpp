/*
 * Carries riders along a path of waypoints, or keeps to another object. Start fixes the route and
 * the starting pose, then schedules Play, which clears isStop; until then the platform is held.
 * From then on LateUpdate works out a step each frame and applies it only when nothing holds the
 * platform. OnPassengerFound and OnPointReached change the flags that LateUpdate and Look read,
 * and IOnRespawn puts a one-way trip back to the state that Start left.
 */
#include "world/PlatformControllerNEW.h"

#include <cmath>

#include "engine/base/Time.h"
#include "engine/object/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {
// How long Look stays off after the platform turns round at an end.
constexpr float kLookAgainDelay = 0.1f;
}  // namespace

void PlatformControllerNEW::Declare(TypeBuilder<PlatformControllerNEW>& t) {
  DeclarePlatformFields(t);
  t.Field("moveWhenPlayer", &PlatformControllerNEW::moveWhenPlayer);
  t.Field("autoMove", &PlatformControllerNEW::autoMove);
  t.Field("isLoop", &PlatformControllerNEW::isLoop);
  t.Field("lookAtNextPoint", &PlatformControllerNEW::lookAtNextPoint);
  t.Field("lookAtOffset", &PlatformControllerNEW::lookAtOffset);
  t.Field("speedLook", &PlatformControllerNEW::speedLook);
  t.Field("followTarget", &PlatformControllerNEW::followTarget);
  t.Field("delayStart", &PlatformControllerNEW::delayStart).Min(0);
  t.Field("Paths", &PlatformControllerNEW::Paths);
  t.Field("soundEndPoint", &PlatformControllerNEW::soundEndPoint);
  t.Field("ASource", &PlatformControllerNEW::ASource);
  t.Field("drawLine", &PlatformControllerNEW::drawLine);
  t.Field("lineWidth", &PlatformControllerNEW::lineWidth).Min(0);
  t.Field("lineMat", &PlatformControllerNEW::lineMat);
  t.Field("offsetLineZ", &PlatformControllerNEW::offsetLineZ);
  // These names match the strings given to Invoke and CancelInvoke, so a rename has to change both
  // places.
  t.Op("Play", &PlatformControllerNEW::Play);
  t.Op("AllowLookAgain", &PlatformControllerNEW::AllowLookAgain);
}

void PlatformControllerNEW::Start() {
  RaycastController::Start();
  startPosition_ = gameObject().position();
  startEuler_ = gameObject().localEulerAngles();
  // Kept because OnPassengerFound clears moveWhenPlayer; IOnRespawn needs the configured value to
  // make the platform wait for a rider again.
  startMoveWhenPlayer_ = moveWhenPlayer;
  allowMoving_ = autoMove;
  // The order matters: points from Paths must be in localWaypoints before PlaceWaypoints runs, and
  // the end points and the line then read globalWaypoints.
  TakeWaypointsFromPaths();
  PlaceWaypoints(gameObject().position());
  if (!globalWaypoints.empty()) {
    firstPoint = globalWaypoints.front();
    lastPoint = globalWaypoints.back();
  }
  if (drawLine) DrawPathLine();
  Invoke("Play", delayStart);
}

void PlatformControllerNEW::TakeWaypointsFromPaths() {
  SceneObject* paths = Paths.get();
  if (!paths) return;
  std::vector<Vec3> points;
  for (SceneObject* child : paths->children())
    if (child->activeSelf()) points.push_back(child->localPosition());
  // With fewer than two active children the waypoints already set in localWaypoints stay in use.
  // The child positions are relative to Paths, so the place of Paths itself is not read.
  if (points.size() > 1) localWaypoints = std::move(points);
}

void PlatformControllerNEW::DrawPathLine() {
  auto& line = gameObject().AddComponent<LineRenderer>();
  line.width = lineWidth;
  line.sprite = lineMat;
  line.loop = cyclic;
  if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) {  // just behind the platform
    line.sortingLayer = sprite->sortingLayer;
    line.sortingOrder = sprite->sortingOrder - 1;
  }
  std::vector<Vec3> points;
  for (Vec3 p : globalWaypoints) points.push_back({p.x, p.y, offsetLineZ});
  line.SetPositions(std::move(points));
}

// An empty result means the data is fine. Paths and followTarget count as soon as they are named;
// the number of children under Paths is not checked here.
std::string PlatformControllerNEW::DataProblem() const {
  if (localWaypoints.size() >= 2 || Paths.hasPath || followTarget.hasPath || !autoMove) return {};
  return "PlatformControllerNEW.localWaypoints: a trip needs at least 2 points, found " +
         std::to_string(localWaypoints.size()) + " (or set 'Paths' or 'followTarget')";
}

void PlatformControllerNEW::Play() {
  if (isManualControl) return;
  isStop = false;
  // The two waits add up: with delayStart 2 and waitTime 1, Play runs after 2 seconds and
  // nextMoveTime lies 1 second later.
  nextMoveTime = Time::time() + waitTime;
}

Vec3 PlatformControllerNEW::CalculatePlatformMovement() {
  // The step is the whole gap to the target, so speed and waypoints play no part.
  if (SceneObject* target = followTarget.get()) return target->position() - gameObject().position();
  Vec3 v = PlatformController::CalculatePlatformMovement();
  // Refreshed after the base call, which may have moved on to another segment; Look needs the
  // matching pair of indices.
  toWaypointIndex = ToIndex();
  return v;
}

void PlatformControllerNEW::OnPassengerFound() {
  isStanding = true;
  moveWhenPlayer = false;  // once ridden it moves like any other
}

void PlatformControllerNEW::OnPointReached() {
  if (!LastSegmentDone()) return;
  // Tested before cyclic, so a closed path with isLoop off also ends after one round. Disabling
  // the component stops further movement until IOnRespawn enables it again.
  if (!isLoop) {
    isFinishedWays_ = true;
    SetEnabled(false);  // it stays at its last point
    return;
  }
  if (cyclic) return;
  if (AudioSource* source = ASource.get()) source->PlayOneShot(soundEndPoint, 1);
  TurnAround();
  // Look is held off while the direction changes, until the delayed AllowLookAgain clears the
  // flag.
  lookTempStop = true;
  isReverseMoving = !isReverseMoving;
  Invoke("AllowLookAgain", kLookAgainDelay);
}

void PlatformControllerNEW::LateUpdate() {
  if (!allowMoving_) return;
  UpdateRaycastOrigins();
  // The step is calculated even while the platform is held, because finding a rider depends on it.
  // Putting the old percentage back afterwards keeps the platform from losing distance it never
  // travelled.
  oldPercent = percentBetweenWaypoints;
  // Must be cleared before the passenger search and read after it, so it tells about this frame
  // only.
  isStanding = false;
  Vec3 v = CalculatePlatformMovement();
  CalculatePassengerMovement(v);
  if (!isStop && (!moveWhenPlayer || isStanding)) {
    // Passengers are handled in two passes, one before and one after the platform's own move; the
    // argument tells which pass is running.
    MovePassengers(true);
    gameObject().Translate(v);
    MovePassengers(false);
  } else {
    percentBetweenWaypoints = oldPercent;
  }
  passengerMovement.clear();
  if (lookAtNextPoint) Look();
}

void PlatformControllerNEW::Look() {
  int n = int(globalWaypoints.size());
  if (lookTempStop || fromWaypointIndex < 0 || fromWaypointIndex >= n || toWaypointIndex >= n) return;
  Vec3 from = globalWaypoints[std::size_t(fromWaypointIndex)];
  Vec3 to = globalWaypoints[std::size_t(toWaypointIndex)];
  Vec2 d = (to - from).xy();
  // Two waypoints at the same place give no direction, so the current angle is kept.
  if (d.SqrLength() < 1e-10f) return;
  // Turned towards the facing along the segment (backwards on the way back) the short way round; with a
  // turning factor below 1 it eases there over a few frames instead of drifting off it.
  float facing = std::atan2(d.y, d.x) / kDeg2Rad + (isReverseMoving ? 180.f : 0.f) + lookAtOffset;
  Vec3 euler = gameObject().localEulerAngles();
  // The remainder brings the difference into -180..180. For a facing of 170 and a current angle of
  // -170, 340 becomes -20; with speedLook 0.5 the platform turns by -10 this frame.
  float turn = std::remainder(facing - euler.z, 360.f);
  euler.z += turn * Clamp01(speedLook);
  gameObject().SetLocalEulerAngles(euler);
}

void PlatformControllerNEW::IOnRespawn() {
  if (isLoop) return;
  // A one-way platform starts its trip over from the first point, as it was when the level began.
  gameObject().SetPosition(startPosition_);
  gameObject().SetLocalEulerAngles(startEuler_);
  // A one-way trip does not go through TurnAround, so resetting the segment and the percentage is
  // enough to restart it.
  fromWaypointIndex = 0;
  percentBetweenWaypoints = 0;
  isFinishedWays_ = false;
  moveWhenPlayer = startMoveWhenPlayer_;
  allowMoving_ = autoMove;
  // Under a lever, isStop keeps the lever's setting; otherwise the platform is held until the new
  // Play call.
  if (!isManualControl) isStop = true;
  SetEnabled(true);
  // A Play still pending from an earlier start would otherwise set the platform off before the new
  // delay is over.
  CancelInvoke("Play");
  Invoke("Play", delayStart);
}

INKBLADE_COMPONENT(PlatformControllerNEW)
