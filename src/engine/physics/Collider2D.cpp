/*
 * Turns the settings of box, circle, polygon and edge colliders into convex PhysicsShape pieces
 * and tells the physics world when they change. BuildShapes places local points through whatever
 * transform it is handed; bounds and OverlapPoint pass the object's local-to-world placement.
 * Setters store the value first and then call ShapeChanged, which asks for a rebuild only while
 * the collider is registered, so a value set earlier simply waits in its field.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/ConvexParts.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

uint64_t g_nextSerial = 1;

// How much a placement stretches lengths at most: the longer of its two axis images.
float MaxStretch(const Affine2& m) {
  // With (a, b) = (3, 4) and (c, d) = (0, 2) the lengths are 5 and 2, so the result is 5.
  return std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
}

// Side of `p` relative to the directed edge a->b: positive on the left.
float Side(Vec2 a, Vec2 b, Vec2 p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// A point is outside once it has edges on both sides of it. Testing for mixed signs rather than
// one fixed sign works for either winding, which matters because a mirrored placement reverses the
// corners. A point on an edge gives 0, sets neither flag there and can still count as inside.
bool ConvexContains(const PhysicsShape& s, Vec2 p) {
  bool anyLeft = false, anyRight = false;
  for (int i = 0; i < s.count; ++i) {
    float side = Side(s.points[i], s.points[(i + 1) % s.count], p);
    anyLeft = anyLeft || side > 0;
    anyRight = anyRight || side < 0;
  }
  return !(anyLeft && anyRight);
}

}  // namespace

// --- Collider2D --------------------------------------------------------------------------------

Collider2D::Collider2D() : serial_(g_nextSerial++) {}

// Keeps the physics from holding a pointer to a collider destroyed while still registered.
Collider2D::~Collider2D() {
  if (registered_) PhysicsWorld::Get().Unregister(*this);
}

void Collider2D::OnEnable() {
  PhysicsWorld::Get().Register(*this);
}
void Collider2D::OnDisable() {
  PhysicsWorld::Get().Unregister(*this);
}

void Collider2D::ShapeChanged() {
  if (registered_) PhysicsWorld::Get().Rebuild(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
  friction_ = friction;
  ShapeChanged();
}

void Collider2D::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  ShapeChanged();
}

Rect Collider2D::bounds() const {
  Affine2 toWorld = gameObject().LocalToWorld();
  // One buffer serves all colliders, so BuildShapes must not call bounds() and calls must not
  // overlap across threads.
  static std::vector<PhysicsShape> shapes;  // reused: movers ask for their bounds every frame
  shapes.clear();
  BuildShapes(toWorld, shapes);
  // A polygon that cannot be cut or an edge chain with under 2 points has no pieces; its box
  // shrinks to the placed offset.
  if (shapes.empty()) {
    Vec2 c = toWorld.Apply(offset_);
    return {c, c};
  }
  // Starts inside out, so the first point sets both ends.
  Rect r{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
  for (const PhysicsShape& s : shapes) {
    // A circle's only point is its centre: at x = 2 with radius 0.5 the box spans 1.5 to 2.5.
    float grow = s.kind == PhysicsShape::Kind::Circle ? s.radius : 0;
    for (int i = 0; i < s.count; ++i) {
      r.min = {std::min(r.min.x, s.points[i].x - grow), std::min(r.min.y, s.points[i].y - grow)};
      r.max = {std::max(r.max.x, s.points[i].x + grow), std::max(r.max.y, s.points[i].y + grow)};
    }
  }
  return r;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // While registered, the body kept by the physics is the answer, nullptr included; otherwise the
  // parents are searched on each call.
  if (registered_) return body_;
  return gameObject().GetComponentInParent<Rigidbody2D>();
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  std::vector<PhysicsShape> shapes;
  BuildShapes(gameObject().LocalToWorld(), shapes);
  // Edge pieces match neither test, so an edge collider contains no points.
  for (const PhysicsShape& s : shapes) {
    if (s.kind == PhysicsShape::Kind::Circle && (worldPoint - s.points[0]).SqrLength() <= s.radius * s.radius)
      return true;
    if (s.kind == PhysicsShape::Kind::Polygon && ConvexContains(s, worldPoint)) return true;
  }
  return false;
}

void Collider2D::WarnOnce(const std::string& problem) const {
  // The flag is per collider, not per message: after one report, a different problem stays silent
  // too.
  if (warned_) return;
  warned_ = true;
  std::string typeName = type() ? type()->name : "Collider2D";
  Log::Error(typeName + " on '" + (object() ? gameObject().Path() : std::string("?")) + "': " + problem);
}

// --- BoxCollider2D -----------------------------------------------------------------------------

void BoxCollider2D::SetSize(Vec2 size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::BuildShapes(const Affine2& toSpace, std::vector<PhysicsShape>& out) const {
  // Size (2, 1) with offset (1, 0) gives corners from (0, -0.5) to (2, 0.5). Placing each corner
  // separately keeps rotation and skew exact.
  Vec2 h = size_ * 0.5f, o = offset();
  PhysicsShape s;
  s.kind = PhysicsShape::Kind::Polygon;
  s.count = 4;
  s.points[0] = toSpace.Apply({o.x - h.x, o.y - h.y});
  s.points[1] = toSpace.Apply({o.x + h.x, o.y - h.y});
  s.points[2] = toSpace.Apply({o.x + h.x, o.y + h.y});
  s.points[3] = toSpace.Apply({o.x - h.x, o.y + h.y});
  out.push_back(s);
}

void BoxCollider2D::Declare(TypeBuilder<BoxCollider2D>& t) {
  DeclareCommon(t);
  t.Field("size", &BoxCollider2D::size_);
}

// --- CircleCollider2D --------------------------------------------------------------------------

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::BuildShapes(const Affine2& toSpace, std::vector<PhysicsShape>& out) const {
  PhysicsShape s;
  s.kind = PhysicsShape::Kind::Circle;
  s.count = 1;
  s.points[0] = toSpace.Apply(offset());
  // The sign of the radius is dropped: -0.5 under a stretch of 2 gives 1.
  s.radius = std::fabs(radius_) * MaxStretch(toSpace);
  out.push_back(s);
}

void CircleCollider2D::Declare(TypeBuilder<CircleCollider2D>& t) {
  DeclareCommon(t);
  t.Field("radius", &CircleCollider2D::radius_);
}

// --- PolygonCollider2D -------------------------------------------------------------------------

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

const std::vector<std::vector<Vec2>>& PolygonCollider2D::Pieces() const {
  // Comparing the points themselves catches changes written straight to the declared field, past
  // SetPoints. The flag is still needed: before the first cut piecesOf_ is empty and would match
  // an empty outline, skipping the warning. A failed cut is cached as well, so it is not retried
  // until the points change.
  if (piecesValid_ && piecesOf_ == points_) return pieces_;
  piecesOf_ = points_;
  piecesValid_ = true;
  pieces_ = ConvexParts(points_, PhysicsShape::kMaxPoints);
  if (pieces_.empty())
    WarnOnce(
        "points do not make a simple polygon (at least 3 distinct corners, no crossing edges); "
        "the collider has no shape");
  return pieces_;
}

void PolygonCollider2D::BuildShapes(const Affine2& toSpace, std::vector<PhysicsShape>& out) const {
  Vec2 o = offset();
  for (const auto& piece : Pieces()) {
    PhysicsShape s;
    s.kind = PhysicsShape::Kind::Polygon;
    // Pieces are cut to this limit already; the clamp guards the fixed-size array. The offset is
    // added here, after the cut, so changing it keeps the cached pieces.
    s.count = std::min<int>(int(piece.size()), PhysicsShape::kMaxPoints);
    for (int i = 0; i < s.count; ++i) s.points[i] = toSpace.Apply(piece[i] + o);
    out.push_back(s);
  }
}

void PolygonCollider2D::Declare(TypeBuilder<PolygonCollider2D>& t) {
  DeclareCommon(t);
  t.Field("points", &PolygonCollider2D::points_);
}

// --- EdgeCollider2D ----------------------------------------------------------------------------

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void EdgeCollider2D::BuildShapes(const Affine2& toSpace, std::vector<PhysicsShape>& out) const {
  if (points_.size() < 2) {
    WarnOnce("needs at least 2 points; the collider has no shape");
    return;
  }
  Vec2 o = offset();
  // The chain is not closed: 3 points give 2 segments, and none joins the last point to the first.
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    PhysicsShape s;
    s.kind = PhysicsShape::Kind::Edge;
    s.count = 2;
    s.points[0] = toSpace.Apply(points_[i] + o);
    s.points[1] = toSpace.Apply(points_[i + 1] + o);
    out.push_back(s);
  }
}

void EdgeCollider2D::Declare(TypeBuilder<EdgeCollider2D>& t) {
  DeclareCommon(t);
  t.Field("points", &EdgeCollider2D::points_);
}

}  // namespace engine

INKBLADE_COMPONENT(engine::BoxCollider2D)
INKBLADE_COMPONENT(engine::CircleCollider2D)
INKBLADE_COMPONENT(engine::PolygonCollider2D)
INKBLADE_COMPONENT(engine::EdgeCollider2D)
