/*
 * Turns child objects into the points of a LineRenderer. Start finds or adds the renderer, sets it
 * up and collects the waypoints; DrawPoints then rebuilds the point list from them. With
 * updateOnPlay off the component removes itself after that one pass, otherwise Update repeats it
 * every frame.
 */
#include "world/DrawLineHelper.h"

#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"

using namespace engine;

namespace {
// Taken off each point's z: a waypoint at z 0 gives a line point at z -0.1.
constexpr float kTowardsViewer = 0.1f;
}

void DrawLineHelper::Declare(TypeBuilder<DrawLineHelper>& t) {
  t.Field("Paths", &DrawLineHelper::Paths);
  t.Field("lineWidth", &DrawLineHelper::lineWidth).Min(0);
  t.Field("lineMat", &DrawLineHelper::lineMat);
  t.Field("closeLine", &DrawLineHelper::closeLine);
  t.Field("lineRen", &DrawLineHelper::lineRen);
  t.Field("updateOnPlay", &DrawLineHelper::updateOnPlay);
}

void DrawLineHelper::Start() {
  if (!lineRen) lineRen = gameObject().GetComponent<LineRenderer>();
  if (!lineRen) lineRen = &gameObject().AddComponent<LineRenderer>();
  lineRen->useWorldSpace = true;
  lineRen->width = lineWidth;
  lineRen->loop = closeLine;
  if (lineMat) lineRen->sprite = lineMat;
  objectLocalWaypoints.clear();
  if (SceneObject* paths = Paths.get())
    for (SceneObject* child : paths->children())
      if (child->activeSelf()) objectLocalWaypoints.emplace_back(child);
  if (objectLocalWaypoints.size() > 1) DrawPoints();
  if (!updateOnPlay) Destroy(*this);  // the line stays as drawn
}

void DrawLineHelper::Update() {
  DrawPoints();
}

// Destroyed or inactive waypoints are skipped, so the line closes up over them. Children added or
// activated after Start are not picked up.
void DrawLineHelper::DrawPoints() {
  auto& points = lineRen->points;
  points.clear();
  for (const auto& ref : objectLocalWaypoints)
    if (SceneObject* p = ref.get(); p && p->activeInHierarchy()) {
      Vec3 at = p->position();
      points.push_back({at.x, at.y, at.z - kTowardsViewer});
    }
  // One point makes no line, so a lone survivor is dropped too.
  if (points.size() < 2) points.clear();
}

INKBLADE_COMPONENT(DrawLineHelper)
