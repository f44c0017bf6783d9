// World queries: rays and lines, box and circle casts, overlaps, and batches of short rays. Each query
// first pushes the transforms moved since the last one into Box2D, then walks the
// broad-phase itself so that a single pass finds both the shapes the ray crosses and those that hold
// its origin (Box2D's own ray cast skips those).
#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastBatch.h"

namespace engine {
namespace {

// One entry per fixture child, still in Box2D types, so a collider built from several shapes can
// appear more than once until SortInto reduces it. For rays the centroid equals the point; for
// shape casts it is where the cast shape's centre stands at the touch.
struct RawHit {
  Collider2D* collider;
  float fraction;  // of the cast length
  b2Vec2 point;
  b2Vec2 normal;
  b2Vec2 centroid;
};

bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// A fixture that maps to no collider is refused here, so code after a successful check may use
// ColliderOf without testing for null.
bool Accepts(const b2Fixture* f, LayerMask mask, bool triggers) {
  Collider2D* c = PhysicsWorld::ColliderOf(f);
  return c && (triggers || !f->IsSensor()) && mask.Contains(c->gameObject().layer());
}

// `searched` is the length actually cast; `asked` the distance the caller gave (fractions are of that
// when it is finite).
RaycastHit2D ToHit(const RawHit& raw, float searched, float asked) {
  RaycastHit2D hit;
  hit.point = FromB2(raw.point);
  hit.normal = FromB2(raw.normal);
  hit.distance = raw.fraction * searched;
  // A cast cut short to the world's reach still reports fractions of what was asked: asked 100,
  // searched 50, raw fraction 0.5 gives distance 25 and fraction 0.25. With an infinite request
  // the same hit gives 0.5, and a length of 0 gives 0 instead of a division by zero.
  float whole = std::isfinite(asked) ? asked : searched;
  hit.fraction = whole > 0 ? hit.distance / whole : 0;
  hit.centroid = FromB2(raw.centroid);
  hit.collider = raw.collider;
  hit.object = &raw.collider->gameObject();
  hit.rigidbody = raw.collider->attachedRigidbody();
  return hit;
}

// One hit per collider (the nearest), nearest first; ties keep creation order. `raw` is reordered.
void SortInto(std::vector<RawHit>& raw, float searched, float asked, std::vector<RaycastHit2D>& hits) {
  hits.clear();
  if (raw.size() <= 1) {  // the usual short ray: nothing to order
    for (const RawHit& r : raw) hits.push_back(ToHit(r, searched, asked));
    return;
  }
  // Groups the entries by collider with the nearest first, so that unique keeps the right one: (A,
  // 0.7), (B, 0.4), (A, 0.2) becomes A 0.2, A 0.7, B 0.4 and then A 0.2, B 0.4. The pointer order
  // does not show in the result, since the hits are sorted again below.
  std::sort(raw.begin(), raw.end(), [](const RawHit& x, const RawHit& y) {
    return x.collider != y.collider ? x.collider < y.collider : x.fraction < y.fraction;
  });
  raw.erase(std::unique(raw.begin(), raw.end(), [](auto& x, auto& y) { return x.collider == y.collider; }),
            raw.end());
  for (const RawHit& r : raw) hits.push_back(ToHit(r, searched, asked));
  // One hit per collider, so distance then serial is a total order: a plain sort, which needs no buffer.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
    return x.distance != y.distance ? x.distance < y.distance : x.collider->serial() < y.collider->serial();
  });
}

std::vector<RaycastHit2D> Sorted(std::vector<RawHit>& raw, float searched, float asked) {
  std::vector<RaycastHit2D> hits;
  hits.reserve(raw.size());
  SortInto(raw, searched, asked, hits);
  return hits;
}

// Buffers the queries reuse, so steady casting allocates nothing. Queries run no game code, so they never
// nest; between queries the buffers hold nothing that is read again.
struct Scratch {
  std::vector<RawHit> raw;
  // Shared by FirstRayHit and RaycastBatch::RaycastAll, so each use overwrites what the other left
  // here.
  std::vector<RaycastHit2D> hits;
  std::vector<b2FixtureProxy*> candidates;  // of the open RaycastBatch
  bool batchOpen = false;
};
// One set for the whole process and no lock around it, so queries have to run on one thread at a
// time.
Scratch& Buffers() {
  static Scratch scratch;
  return scratch;
}

// --- rays ---------------------------------------------------------------------------------------

// One fixture against one ray: where the ray crosses it, or the ray's origin when the fixture holds it
// (Box2D's own ray cast skips a shape the ray starts in).
bool TestRay(const b2FixtureProxy& proxy, const b2RayCastInput& input, b2Vec2 direction, LayerMask mask,
             bool triggers, RawHit& hit) {
  b2Fixture* f = proxy.fixture;
  if (!Accepts(f, mask, triggers)) return false;
  Collider2D* c = PhysicsWorld::ColliderOf(f);
  b2RayCastOutput out;
  // The exact ray test comes first; a polygon or circle around the origin fails it and falls
  // through to the point test below.
  if (f->RayCast(&out, input, proxy.childIndex)) {
    b2Vec2 p = input.p1 + out.fraction * (input.p2 - input.p1);
    hit = {c, out.fraction, p, out.normal, p};
    return true;
  }
  // The box check is a cheap filter before the exact point test. A shape holding the origin counts
  // as hit at fraction 0 with the normal facing back along the ray, so a ray going (1, 0) reports
  // (-1, 0).
  if (b2TestOverlap(proxy.aabb, {input.p1, input.p1}) && f->TestPoint(input.p1)) {
    hit = {c, 0, input.p1, -direction, input.p1};
    return true;
  }
  return false;
}

struct RayWalker {
  const b2BroadPhase* bp;
  b2Vec2 direction;
  LayerMask mask;
  bool triggers, firstOnly;
  std::vector<RawHit>* hits;

  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    auto* proxy = static_cast<b2FixtureProxy*>(bp->GetUserData(proxyId));
    RawHit hit;
    if (!TestRay(*proxy, input, direction, mask, triggers, hit)) return -1;
    Record(hit);
    // Box2D reads this value as an order: negative means carry on with the ray unchanged, a
    // positive fraction shortens the ray to it, and 0 ends the walk. After a first hit at 0.6,
    // only the first 60% is searched further. The end points stay as they were, so later fractions
    // are still of the full ray.
    return firstOnly ? hit.fraction : -1;
  }
  void Record(const RawHit& h) {
    // With firstOnly the list never grows past one entry, which a strictly nearer hit replaces.
    if (firstOnly && !hits->empty()) {
      if (h.fraction < hits->front().fraction) hits->front() = h;
    } else {
      hits->push_back(h);
    }
  }
};

// Colliders holding a point (rays of no length).
struct PointWalker {
  const b2BroadPhase* bp;
  b2Vec2 point;
  LayerMask mask;
  bool triggers;
  std::vector<Collider2D*>* found;
  bool QueryCallback(int32 proxyId) {
    auto* proxy = static_cast<b2FixtureProxy*>(bp->GetUserData(proxyId));
    if (Accepts(proxy->fixture, mask, triggers) && proxy->fixture->TestPoint(point))
      found->push_back(PhysicsWorld::ColliderOf(proxy->fixture));
    // Returning true keeps the tree query going; false would end it at this proxy. A collider with
    // two shapes over the point is added twice, and the callers remove the repeats through
    // SortInto or Order.
    return true;
  }
};

// Neither syncs transforms nor checks the point: callers must have done both.
std::vector<Collider2D*> CollidersAt(Vec2 point, LayerMask mask) {
  PhysicsWorld& pw = PhysicsWorld::Get();
  std::vector<Collider2D*> found;
  PointWalker walker{&pw.broadPhase(), ToB2(point), mask, PhysicsSettings::queriesHitTriggers(), &found};
  // A box of no size is enough to find the candidates, because the tree returns every proxy whose
  // stored box covers the point. Those boxes are larger than the shapes, hence the exact TestPoint
  // in the walker.
  b2AABB box{ToB2(point), ToB2(point)};
  pw.broadPhase().Query(&walker, box);
  return found;
}

/// Fixtures a ray is tested against instead of the whole world's tree: those whose boxes overlap
/// `reachBox`, the part of the ray whose hits matter.
struct ShortList {
  const std::vector<b2FixtureProxy*>* proxies;
  b2AABB reachBox;
};

// The ray's hits into `out`, nearest first. With a short list, hits beyond its reach box may be missing.
void CastRay(Vec2 origin, Vec2 direction, float distance, LayerMask mask, bool firstOnly,
             const ShortList* shortList, std::vector<RaycastHit2D>& out) {
  // Expects the transforms to be synced already, as each caller does. The output is emptied before
  // the input is checked, so a bad ray leaves no old hits behind.
  PhysicsWorld& pw = PhysicsWorld::Get();
  out.clear();
  // An infinite distance is allowed and is cut down below; only NaN is refused.
  if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) return;
  Vec2 unit = direction.Normalized();
  // The world's reach is at least 1 unit when it holds anything: shorter rays need not ask for it.
  float length = std::max(distance, 0.0f);
  // A distance of 0.5 in a world with bounds is used as it is, while 30 or infinity is limited by
  // MaxCastLength. This has to happen before the end point is computed, which an infinite length
  // would spoil. The negated comparison also sends infinity down this path.
  if (!(length <= 1) || !pw.HasBounds()) length = std::min(length, pw.MaxCastLength(origin));
  std::vector<RawHit>& raw = Buffers().raw;
  raw.clear();
  if (unit == Vec2{} || !(length > 0)) {  // no length: what holds the origin
    for (Collider2D* c : CollidersAt(origin, mask))
      raw.push_back({c, 0, ToB2(origin), ToB2(-unit), ToB2(origin)});
    // All distances are 0 here, so the serial decides the order and firstOnly keeps the collider
    // created earliest.
    SortInto(raw, 0, 0, out);
    raw.clear();
    if (firstOnly && out.size() > 1) out.resize(1);
    return;
  }
  b2RayCastInput input;
  input.p1 = ToB2(origin);
  input.p2 = ToB2(origin + unit * length);
  input.maxFraction = 1;
  RayWalker walker{&pw.broadPhase(), ToB2(unit), mask, PhysicsSettings::queriesHitTriggers(),
                   firstOnly,        &raw};
  // The short list replaces the tree walk. Each proxy's own box is compared with the reach box
  // before the exact test, but that test still uses the full ray, so fractions mean the same on
  // both paths.
  if (shortList) {
    RawHit hit;
    for (const b2FixtureProxy* proxy : *shortList->proxies)
      if (b2TestOverlap(proxy->aabb, shortList->reachBox) &&
          TestRay(*proxy, input, walker.direction, mask, walker.triggers, hit))
        walker.Record(hit);
  } else {
    pw.broadPhase().RayCast(&walker, input);
  }
  SortInto(raw, length, distance, out);
  // Leaves the scratch list empty but keeps its capacity for the next ray.
  raw.clear();
}

std::vector<RaycastHit2D> CastRay(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                  bool firstOnly) {
  PhysicsWorld::Get().SyncTransforms();
  std::vector<RaycastHit2D> hits;
  CastRay(origin, direction, distance, mask, firstOnly, nullptr, hits);
  return hits;
}

std::optional<RaycastHit2D> FirstRayHit(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
  PhysicsWorld::Get().SyncTransforms();
  std::vector<RaycastHit2D>& hits = Buffers().hits;
  CastRay(origin, direction, distance, mask, true, nullptr, hits);
  std::optional<RaycastHit2D> first;
  // The hit is copied out before the shared buffer is cleared, so the result does not depend on
  // later queries.
  if (!hits.empty()) first = hits.front();
  hits.clear();
  return first;
}

// --- shape casts --------------------------------------------------------------------------------

struct Candidate {
  b2Fixture* fixture;
  int child;
  // Never later than the real touch, since the boxes enclose the shapes. CastShape relies on this
  // to stop early.
  float enter;  // where the swept bounds first meet the fixture's box, 0..1
};

// Entry of the segment start + t * move, t in [0, 1], into the box; false when it misses.
bool SegmentEntersBox(b2Vec2 start, b2Vec2 move, const b2AABB& box, float& enter) {
  // Narrows the range of t axis by axis. From (0, 5) moving (10, -10) into a box spanning x 4..6
  // and y 0..2, x gives 0.4..0.6 and y gives 0.3..0.5, which leaves 0.4..0.5 and an entry of 0.4.
  // A start inside the box leaves lo at 0.
  float lo = 0, hi = 1;
  for (int axis = 0; axis < 2; ++axis) {
    float s = axis ? start.y : start.x, m = axis ? move.y : move.x;
    float minB = axis ? box.lowerBound.y : box.lowerBound.x,
          maxB = axis ? box.upperBound.y : box.upperBound.x;
    // With almost no movement on this axis the division below would blow up; the start then has to
    // lie between the two sides already.
    if (std::fabs(m) < 1e-12f) {
      if (s < minB || s > maxB) return false;
      continue;
    }
    float t1 = (minB - s) / m, t2 = (maxB - s) / m;
    // Moving towards negative coordinates meets the upper side first, so the two times arrive
    // swapped.
    if (t1 > t2) std::swap(t1, t2);
    lo = std::max(lo, t1);
    hi = std::min(hi, t2);
    if (lo > hi) return false;
  }
  enter = lo;
  return true;
}

struct SweepGatherer {
  const b2BroadPhase* bp;
  LayerMask mask;
  bool triggers;
  b2Vec2 start, move, halfExtent;
  std::vector<Candidate>* out;
  bool QueryCallback(int32 proxyId) {
    auto* proxy = static_cast<b2FixtureProxy*>(bp->GetUserData(proxyId));
    if (!Accepts(proxy->fixture, mask, triggers)) return true;
    // Growing the target's box by the caster's half extents lets the caster shrink to its centre,
    // so a segment test replaces a moving box test. It also drops proxies in the corners of the
    // swept box that a diagonal move never comes near.
    b2AABB grown = proxy->aabb;
    grown.lowerBound -= halfExtent;
    grown.upperBound += halfExtent;
    float enter = 0;
    if (SegmentEntersBox(start, move, grown, enter))
      out->push_back({proxy->fixture, proxy->childIndex, enter});
    return true;
  }
};

// Conservative advancement: the distance between two convex shapes under a straight move is convex
// in time, so stepping to where its tangent reaches zero never passes the first touch.
bool Sweep(const DistanceShape& target, const b2Transform& xfTarget, const DistanceShape& caster,
           b2Vec2 start, b2Vec2 move, RawHit& hit) {
  b2DistanceInput input;
  input.proxyA = target.proxy;
  input.proxyB = caster.proxy;
  input.transformA = xfTarget;
  // The angle stays 0 throughout: a box's rotation is already in its vertices, and the shape
  // slides without turning.
  input.transformB.Set(start, 0);
  // Distances are measured between the shapes without their radii, which are subtracted by hand
  // below. This keeps a usable direction between the two witness points even when the rounded
  // surfaces touch.
  input.useRadii = false;
  b2SimplexCache cache;
  // Must be zero before the first call; later rounds reuse the cache so that b2Distance starts
  // from the previous answer.
  cache.count = 0;
  float radii = target.radius + caster.radius;
  float t = 0;
  b2Vec2 normal(0, 0), reported(0, 0);
  for (int i = 0; i < 40; ++i) {
    input.transformB.p = start + t * move;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &input);
    float gap = out.distance - radii;
    if (out.distance > 1e-6f) normal = (1.0f / out.distance) * (out.pointB - out.pointA);
    // Witness points of nearly touching shapes give a noisy direction; keep the last clear one.
    if (out.distance > 1e-3f || reported.LengthSquared() == 0) reported = normal;
    if (gap <= kTouchGap) {
      if (i == 0) return false;  // overlapping at the start: the caller reports that
      hit.fraction = t;
      hit.normal = reported;
      // The witness point lies on the target without its radius, so it is moved outwards along the
      // normal, which points from the target to the caster.
      hit.point = out.pointA + target.radius * reported;
      hit.centroid = input.transformB.p;
      return true;
    }
    float closing = -b2Dot(move, normal);
    // Moving apart or sliding past: as the distance is convex in time, it will not start to shrink
    // later, so there is no touch to find.
    if (closing <= 1e-9f) return false;
    // The step is the time needed to close the gap at the present speed. With a gap of 2 and a
    // move of (10, 0) straight at the target, closing is 10 and t advances by 0.2.
    t += gap / closing;
    if (t > 1) return false;
  }
  return false;
}

std::vector<RaycastHit2D> CastShape(const b2Shape& shape, Vec2 centre, Vec2 direction, float distance,
                                    LayerMask mask, bool firstOnly) {
  PhysicsWorld& pw = PhysicsWorld::Get();
  pw.SyncTransforms();
  if (!Finite(centre) || !Finite(direction) || std::isnan(distance)) return {};
  Vec2 unit = direction.Normalized();
  b2AABB startBox;
  shape.ComputeAABB(&startBox, b2Transform(ToB2(centre), b2Rot(0)), 0);
  b2Vec2 halfExtent = startBox.GetExtents();
  float reach = pw.MaxCastLength(centre);
  if (reach <= 0) return {};
  // A zero direction or distance leaves a move of zero, which turns the cast into an overlap test
  // at the start. An infinite distance is cut to the reach plus the shape's half diagonal, such as
  // 5 for half extents of 3 and 4.
  float length = unit == Vec2{} ? 0 : std::min(std::max(distance, 0.0f), reach + halfExtent.Length());
  b2Vec2 start = ToB2(centre), move = ToB2(unit * length);

  std::vector<Candidate> candidates;
  b2AABB swept = startBox;
  // Covers the whole move, since the box slides in a straight line between its two end positions.
  swept.Combine({startBox.lowerBound + move, startBox.upperBound + move});
  SweepGatherer gather{&pw.broadPhase(), mask,       PhysicsSettings::queriesHitTriggers(), start, move,
                       halfExtent,       &candidates};
  pw.broadPhase().Query(&gather, swept);
  std::sort(candidates.begin(), candidates.end(), [](auto& x, auto& y) { return x.enter < y.enter; });

  DistanceShape caster;
  caster.Set(shape, 0);
  std::vector<RawHit> raw;
  for (const Candidate& cand : candidates) {
    // Candidates are sorted by entry, so once the best hit is at 0.3, one entering at 0.45 cannot
    // beat it, and neither can those after it.
    if (firstOnly && !raw.empty() && cand.enter > raw.front().fraction) break;
    DistanceShape target;
    target.Set(*cand.fixture->GetShape(), cand.child);
    const b2Transform& xf = cand.fixture->GetBody()->GetTransform();
    Collider2D* c = PhysicsWorld::ColliderOf(cand.fixture);
    // Filled in for a shape that overlaps at the start: fraction 0, normal against the move, and
    // the centre as the point. Sweep overwrites these values when it finds a later touch.
    RawHit hit{c, 0, start, -ToB2(unit), start};
    // The overlap test must come before Sweep, which returns false for shapes already touching at
    // the start.
    bool touches = ShapeGap(target, xf, caster, b2Transform(start, b2Rot(0))) <= kTouchGap ||
                   Sweep(target, xf, caster, start, move, hit);
    if (!touches) continue;
    if (!firstOnly || raw.empty())
      raw.push_back(hit);
    else if (hit.fraction < raw.front().fraction)
      raw.front() = hit;
  }
  return Sorted(raw, length, distance);
}

std::optional<RaycastHit2D> First(std::vector<RaycastHit2D> hits) {
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

b2PolygonShape QueryBox(Vec2 size, float angle) {
  // Negative sizes count as positive, and the tiny minimum keeps the box from collapsing to a
  // line: size (-2, 0) gives half extents of 1 and 0.00001. The angle comes in degrees and is
  // built into the vertices, so callers place the box with no rotation.
  b2PolygonShape box;
  box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, 1e-5f), std::max(std::fabs(size.y) * 0.5f, 1e-5f),
               b2Vec2(0, 0), angle * kDeg2Rad);
  return box;
}

b2CircleShape QueryCircle(float radius) {
  b2CircleShape circle;
  // A negative radius becomes 0, which makes the query a point.
  circle.m_radius = std::max(radius, 0.0f);
  return circle;
}

// --- overlaps -----------------------------------------------------------------------------------

struct OverlapWalker {
  const b2BroadPhase* bp;
  LayerMask mask;
  bool triggers;
  const b2AABB* box;
  const DistanceShape* shape;
  b2Transform xf;
  std::vector<Collider2D*>* found;
  bool QueryCallback(int32 proxyId) {
    auto* proxy = static_cast<b2FixtureProxy*>(bp->GetUserData(proxyId));
    // The tree's boxes are padded, so the proxy's own tighter box is checked before the costlier
    // gap between the shapes is computed.
    if (!Accepts(proxy->fixture, mask, triggers) || !b2TestOverlap(*box, proxy->aabb)) return true;
    DistanceShape other;
    other.Set(*proxy->fixture->GetShape(), proxy->childIndex);
    if (ShapeGap(*shape, xf, other, proxy->fixture->GetBody()->GetTransform()) <= kTouchGap)
      found->push_back(PhysicsWorld::ColliderOf(proxy->fixture));
    return true;
  }
};

// In creation order, each collider once.
void Order(std::vector<Collider2D*>& found) {
  // Sorting by serial puts repeats of a collider side by side, which unique needs to remove them.
  std::sort(found.begin(), found.end(),
            [](Collider2D* a, Collider2D* b) { return a->serial() < b->serial(); });
  found.erase(std::unique(found.begin(), found.end()), found.end());
}

void OverlapShape(const b2Shape& shape, Vec2 centre, LayerMask mask, std::vector<Collider2D*>& found) {
  // Cleared before the centre is checked, so a list the caller reuses comes back empty for a bad
  // centre.
  found.clear();
  PhysicsWorld& pw = PhysicsWorld::Get();
  pw.SyncTransforms();
  if (!Finite(centre)) return;
  b2Transform xf(ToB2(centre), b2Rot(0));
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  DistanceShape query;
  query.Set(shape, 0);
  OverlapWalker walker{
      &pw.broadPhase(), mask, PhysicsSettings::queriesHitTriggers(), &box, &query, xf, &found};
  pw.broadPhase().Query(&walker, box);
  Order(found);
}

std::vector<Collider2D*> OverlapShape(const b2Shape& shape, Vec2 centre, LayerMask mask) {
  std::vector<Collider2D*> found;
  OverlapShape(shape, centre, mask, found);
  return found;
}

// Lists from Order start with the collider created earliest, so that is the one the single-result
// overlaps return.
Collider2D* FirstOf(const std::vector<Collider2D*>& found) {
  return found.empty() ? nullptr : found.front();
}

}  // namespace

// --- Physics ------------------------------------------------------------------------------------

std::optional<RaycastHit2D> Physics::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
  return FirstRayHit(origin, direction, distance, mask);
}

std::vector<RaycastHit2D> Physics::RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
  return CastRay(origin, direction, distance, mask, false);
}

std::optional<RaycastHit2D> Physics::Linecast(Vec2 start, Vec2 end, LayerMask mask) {
  // The difference is normalized in CastRay and its length passed as the distance, so fractions
  // run from 0 at the start to 1 at the end. Equal end points give the colliders holding that
  // point.
  return FirstRayHit(start, end - start, (end - start).Length(), mask);
}

std::vector<RaycastHit2D> Physics::LinecastAll(Vec2 start, Vec2 end, LayerMask mask) {
  return CastRay(start, end - start, (end - start).Length(), mask, false);
}

void Physics::LinecastAll(Vec2 start, Vec2 end, LayerMask mask, std::vector<RaycastHit2D>& hits) {
  PhysicsWorld::Get().SyncTransforms();
  CastRay(start, end - start, (end - start).Length(), mask, false, nullptr, hits);
}

std::optional<RaycastHit2D> Physics::BoxCast(Vec2 centre, Vec2 size, float angle, Vec2 direction,
                                             float distance, LayerMask mask) {
  return First(CastShape(QueryBox(size, angle), centre, direction, distance, mask, true));
}

std::vector<RaycastHit2D> Physics::BoxCastAll(Vec2 centre, Vec2 size, float angle, Vec2 direction,
                                              float distance, LayerMask mask) {
  return CastShape(QueryBox(size, angle), centre, direction, distance, mask, false);
}

std::optional<RaycastHit2D> Physics::CircleCast(Vec2 centre, float radius, Vec2 direction, float distance,
                                                LayerMask mask) {
  return First(CastShape(QueryCircle(radius), centre, direction, distance, mask, true));
}

std::vector<RaycastHit2D> Physics::CircleCastAll(Vec2 centre, float radius, Vec2 direction, float distance,
                                                 LayerMask mask) {
  return CastShape(QueryCircle(radius), centre, direction, distance, mask, false);
}

Collider2D* Physics::OverlapPoint(Vec2 point, LayerMask mask) {
  return FirstOf(OverlapPointAll(point, mask));
}

std::vector<Collider2D*> Physics::OverlapPointAll(Vec2 point, LayerMask mask) {
  PhysicsWorld::Get().SyncTransforms();
  if (!Finite(point)) return {};
  std::vector<Collider2D*> found = CollidersAt(point, mask);
  Order(found);
  return found;
}

Collider2D* Physics::OverlapCircle(Vec2 centre, float radius, LayerMask mask) {
  return FirstOf(OverlapCircleAll(centre, radius, mask));
}

std::vector<Collider2D*> Physics::OverlapCircleAll(Vec2 centre, float radius, LayerMask mask) {
  return OverlapShape(QueryCircle(radius), centre, mask);
}

void Physics::OverlapCircleAll(Vec2 centre, float radius, LayerMask mask, std::vector<Collider2D*>& found) {
  OverlapShape(QueryCircle(radius), centre, mask, found);
}

Collider2D* Physics::OverlapBox(Vec2 centre, Vec2 size, float angle, LayerMask mask) {
  return FirstOf(OverlapBoxAll(centre, size, angle, mask));
}

std::vector<Collider2D*> Physics::OverlapBoxAll(Vec2 centre, Vec2 size, float angle, LayerMask mask) {
  return OverlapShape(QueryBox(size, angle), centre, mask);
}

// --- RaycastBatch -------------------------------------------------------------------------------

namespace {

struct ProxyGatherer {
  const b2BroadPhase* bp;
  LayerMask mask;
  bool triggers;
  std::vector<b2FixtureProxy*>* out;
  bool QueryCallback(int32 proxyId) {
    auto* proxy = static_cast<b2FixtureProxy*>(bp->GetUserData(proxyId));
    // Keeps Box2D's own proxy pointers, which are valid only while their fixtures exist.
    if (Accepts(proxy->fixture, mask, triggers)) out->push_back(proxy);
    return true;
  }
};

b2AABB ToAABB(const Rect& r) {
  return {ToB2(r.min), ToB2(r.max)};
}

}  // namespace

RaycastBatch::RaycastBatch(Rect region, LayerMask mask) : region_(region), mask_(mask) {
  assert(!Buffers().batchOpen && "one RaycastBatch at a time");
  Buffers().batchOpen = true;
  // Has to come before Gather, or the list would be built from old positions.
  PhysicsWorld::Get().SyncTransforms();
  Gather();
}

RaycastBatch::~RaycastBatch() {
  Buffers().candidates.clear();
  Buffers().hits.clear();
  Buffers().batchOpen = false;
}

void RaycastBatch::Gather() {
  PhysicsWorld& pw = PhysicsWorld::Get();
  Buffers().candidates.clear();
  ProxyGatherer gather{&pw.broadPhase(), mask_, PhysicsSettings::queriesHitTriggers(), &Buffers().candidates};
  pw.broadPhase().Query(&gather, ToAABB(region_));
}

// The returned list is the shared buffer: it holds until the next call here, the next Raycast or
// Linecast, or the end of the batch. Copy the hits to keep them longer.
const std::vector<RaycastHit2D>& RaycastBatch::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                          float reach) {
  std::vector<RaycastHit2D>& hits = Buffers().hits;
  if (PhysicsWorld::Get().SyncTransforms()) Gather();  // something moved after all: the list is stale
  Vec2 unit = direction.Normalized();
  // Only the part up to reach has to be complete. With distance 20 and reach 3 the box spans the
  // first 3 units, yet the ray tested is 20 long, so hits further on may or may not appear.
  Vec2 end = origin + unit * std::min(std::max(reach, 0.0f), std::max(distance, 0.0f));
  Rect reachBox{{std::min(origin.x, end.x), std::min(origin.y, end.y)},
                {std::max(origin.x, end.x), std::max(origin.y, end.y)}};
  // The gathered list knows only the region, so a ray whose reach box leaves it, or whose end is
  // not finite, goes through the whole tree instead.
  bool inside = Finite(end) && region_.Contains(reachBox.min) && region_.Contains(reachBox.max);
  ShortList list{&Buffers().candidates, ToAABB(reachBox)};
  CastRay(origin, direction, distance, mask_, false, inside ? &list : nullptr, hits);
  return hits;
}

}  // namespace engine
