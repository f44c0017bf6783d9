// Registration: colliders and bodies entering and leaving the Box2D world, and the fixtures made from
// collider shapes.
#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/object/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

b2BodyType ToBodyType(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

// Box2D refuses slivers: points closer than half a slop are welded and the area must be clearly > 0.
bool MakePolygon(const PhysicsShape& s, b2PolygonShape& out) {
  // Room for kMaxPoints points, so s.count must not exceed that.
  b2Vec2 unique[PhysicsShape::kMaxPoints];
  int n = 0;
  const float weld = 0.5f * b2_linearSlop;
  for (int i = 0; i < s.count; ++i) {
    b2Vec2 p = ToB2(s.points[i]);
    bool far = true;
    for (int j = 0; j < n && far; ++j) far = b2DistanceSquared(p, unique[j]) > weld * weld;
    // Of several points within the weld distance the first one stays, and the rest are dropped.
    if (far) unique[n++] = p;
  }
  if (n < 3) return false;
  float twiceArea = 0;
  // Sums the cross products of neighbouring corners: a unit square gives 2, twice its area. The
  // sign depends on the winding, so the check takes the absolute value and accepts both
  // directions.
  for (int i = 0; i < n; ++i) twiceArea += b2Cross(unique[i], unique[(i + 1) % n]);
  if (std::fabs(twiceArea) < 1e-6f) return false;
  out.Set(unique, n);
  return true;
}

// Box2D asserts on geometry that is not finite; a point this far out is a mistake in the data.
constexpr float kMaxCoordinate = 1e7f;

bool InReach(Vec2 p) {
  // Comparisons with NaN are false, so this refuses NaN as well as infinity.
  return std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate;
}

bool InReach(const PhysicsShape& s) {
  int points = s.kind == PhysicsShape::Kind::Circle ? 1 : s.kind == PhysicsShape::Kind::Edge ? 2 : s.count;
  for (int i = 0; i < points; ++i)
    if (!InReach(s.points[i])) return false;
  return s.kind != PhysicsShape::Kind::Circle || s.radius <= kMaxCoordinate;
}

}  // namespace

// --- registration -------------------------------------------------------------------------------

PhysicsWorld::Tracked& PhysicsWorld::Track(SceneObject& object) {
  // The reference returned points into a vector, so use it before the next Track or Untrack.
  auto it = trackedSlot_.find(&object);
  if (it != trackedSlot_.end()) return tracked_[it->second];
  trackedSlot_[&object] = tracked_.size();
  tracked_.push_back({&object, object.transformVersion(), {}, nullptr});
  return tracked_.back();
}

void PhysicsWorld::Untrack(SceneObject& object, Collider2D* c, Rigidbody2D* rb) {
  auto it = trackedSlot_.find(&object);
  if (it == trackedSlot_.end()) return;
  size_t slot = it->second;
  Tracked& t = tracked_[slot];
  if (c) std::erase(t.colliders, c);
  if (rb && t.rigidbody == rb) t.rigidbody = nullptr;
  // The entry stays while the object still has another collider or its body.
  if (!t.colliders.empty() || t.rigidbody) return;
  trackedSlot_.erase(it);
  // The last entry fills the gap, so its slot in the map must follow. Removing slot 1 of 4 moves
  // entry 3 to slot 1. When the removed entry is itself the last, there is nothing to move.
  if (slot + 1 != tracked_.size()) {
    tracked_[slot] = std::move(tracked_.back());
    trackedSlot_[tracked_[slot].object] = slot;
  }
  tracked_.pop_back();
}

void PhysicsWorld::Register(Collider2D& c) {
  if (c.registered_) return;
  world();
  c.registered_ = true;
  // Remembering the index lets Unregister remove the collider without a search.
  c.slot_ = int(colliders_.size());
  colliders_.push_back(&c);
  c.syncedLayer_ = c.gameObject().layer();
  Track(c.gameObject()).colliders.push_back(&c);
  Attach(c);
  CountNewProxies(c);
}

void PhysicsWorld::Unregister(Collider2D& c) {
  if (!c.registered_) return;
  if (Scene* scene = c.gameObject().scene(); scene && scene->clearing()) PrepareForTeardown();
  Detach(c);
  Untrack(c.gameObject(), &c, nullptr);
  // The last collider takes over this slot. If c is the last one, these lines only write it onto
  // itself, which is why slot_ is set to -1 afterwards and not before.
  Collider2D* last = colliders_.back();
  colliders_[c.slot_] = last;
  last->slot_ = c.slot_;
  colliders_.pop_back();
  c.registered_ = false;
  c.slot_ = -1;
  if (c.contactsStale_) {  // the list's order is part of no result: its pairs are sorted
    Collider2D* lastStale = staleColliders_.back();
    staleColliders_[c.staleSlot_] = lastStale;
    lastStale->staleSlot_ = c.staleSlot_;
    staleColliders_.pop_back();
    c.contactsStale_ = false;
    c.staleSlot_ = -1;
  }
  EndTriggerPairsOf(c);  // runs game code: last, with the physics consistent again
}

// Once per scene teardown, at its first collider to leave.
void PhysicsWorld::PrepareForTeardown() {
  if (pairsIndexed_) return;
  // Box2D searches its list of proxies moved since the last step for every proxy it destroys, and the
  // moving things of a level fill that list: it is emptied first, by finding their new pairs now rather
  // than at the next step (only Box2D's own contact list learns of them; contacts begin in a step).
  const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
  IndexPairsBySecond();
}

// Keeps the registration, list slot and tracking, and makes only the fixtures and the body link
// anew. Attach looks up the body again, so the collider may end up on a different one.
void PhysicsWorld::Rebuild(Collider2D& c) {
  if (!c.registered_) return;
  Detach(c);
  Attach(c);
}

Rigidbody2D* PhysicsWorld::BodyFor(const SceneObject& object) const {
  // Starts at the object itself and climbs, so the nearest body wins over one further up.
  for (const SceneObject* o = &object; o; o = o->parent())
    if (auto it = bodyOf_.find(o); it != bodyOf_.end()) return it->second;
  return nullptr;
}

void PhysicsWorld::Attach(Collider2D& c) {
  MarkContactsStale(c);
  Affine2 toWorld = c.gameObject().LocalToWorld();
  Rigidbody2D* rb = BodyFor(c.gameObject());
  c.body_ = rb;
  if (rb) {
    BodyFrame frame = FrameOf(rb->gameObject().LocalToWorld());
    // Expresses the collider in the body's frame: a body at (10, 0) and a collider at (12, 1),
    // both unrotated, give an offset of (2, 1). Whatever the frame does not hold, such as scale,
    // stays in the matrix and goes into the shapes.
    BuildFixtures(c, *rb->body_, FrameToAffine(frame).Inverse() * toWorld);
    // Must come before RefreshMass, which adds up the shapes of the attached colliders.
    rb->attached_.push_back(&c);
    RefreshMass(*rb);
    return;
  }
  BodyFrame frame = FrameOf(toWorld);
  // Its shapes are then refused as out of reach too.
  if (!InReach(frame.position) || !std::isfinite(frame.angle)) frame = {};
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = ToB2(frame.position);
  def.angle = frame.angle;
  // A collider with no body above it gets a static one of its own, which Detach destroys.
  c.ownBody_ = world_->CreateBody(&def);
  BuildFixtures(c, *c.ownBody_, FrameToAffine(frame).Inverse() * toWorld);
}

void PhysicsWorld::Detach(Collider2D& c) {
  // Fixtures go first, while the body that holds them still exists. Each step checks what is
  // there, so detaching twice does no harm.
  DestroyFixtures(c);
  if (c.ownBody_) {
    world_->DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
  }
  if (Rigidbody2D* rb = c.body_) {
    c.body_ = nullptr;
    std::erase(rb->attached_, &c);
    RefreshMass(*rb);
  }
}

void PhysicsWorld::BuildFixtures(Collider2D& c, b2Body& body, const Affine2& toBody) {
  c.placed_ = toBody;
  shapeScratch_.clear();
  c.BuildShapes(toBody, shapeScratch_);
  b2FixtureDef def;
  def.friction = c.friction_;
  def.restitution = c.bounciness_;
  def.isSensor = c.isTrigger_;
  // The link by which queries get from a fixture back to its collider.
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  b2PolygonShape polygon;
  b2CircleShape circle;
  b2EdgeShape edge;
  for (const PhysicsShape& s : shapeScratch_) {
    if (!InReach(s)) {
      c.WarnOnce("a shape lies beyond 1e7 units or is not a finite number; it is left out");
      continue;
    }
    switch (s.kind) {
      case PhysicsShape::Kind::Polygon:
        // Here continue goes on to the next shape, so a degenerate one is left out without a
        // fixture or a warning.
        if (!MakePolygon(s, polygon)) continue;
        def.shape = &polygon;
        break;
      case PhysicsShape::Kind::Circle:
        // Written as a negation so that a NaN radius is refused too; the edge length below is
        // tested the same way.
        if (!(s.radius > 0.5f * b2_linearSlop)) continue;
        circle.m_p = ToB2(s.points[0]);
        circle.m_radius = s.radius;
        def.shape = &circle;
        break;
      case PhysicsShape::Kind::Edge:
        if (!(b2Distance(ToB2(s.points[0]), ToB2(s.points[1])) > b2_linearSlop)) continue;
        edge.SetTwoSided(ToB2(s.points[0]), ToB2(s.points[1]));
        def.shape = &edge;
        break;
    }
    // Box2D copies the shape, so the three local shapes and the definition can be reused for the
    // next one.
    c.fixtures_.push_back(body.CreateFixture(&def));
  }
  ExpandBounds(body);
}

void PhysicsWorld::DestroyFixtures(Collider2D& c) {
  for (b2Fixture* f : c.fixtures_) f->GetBody()->DestroyFixture(f);
  c.fixtures_.clear();
}

void PhysicsWorld::Register(Rigidbody2D& rb) {
  if (rb.body_) return;
  SceneObject& object = rb.gameObject();
  // The second component keeps a null body_, so its later Unregister and ApplyBodySettings return
  // at once.
  if (bodyOf_.count(&object)) {
    Log::Warning("'" + object.Path() + "' has more than one Rigidbody2D; only the first one simulates");
    return;
  }
  world();
  BodyFrame frame = FrameOf(object.LocalToWorld());
  b2BodyDef def;
  def.type = ToBodyType(rb.bodyType_);
  def.position = ToB2(frame.position);
  def.angle = frame.angle;
  def.linearVelocity = ToB2(rb.velocity_);
  def.angularVelocity = rb.angularVelocity_ * kDeg2Rad;
  def.gravityScale = rb.gravityScale_;
  def.linearDamping = rb.drag_;
  def.angularDamping = rb.angularDrag_;
  def.fixedRotation = rb.freezeRotation_;
  rb.body_ = world_->CreateBody(&def);
  rb.frame_ = frame;
  bodies_.push_back(&rb);
  bodyOf_[&object] = &rb;
  Track(object).rigidbody = &rb;
  RefreshMass(rb);
  ExpandBounds(*rb.body_);
  // Colliders already enabled below this object now move with the body.
  for (Collider2D* c : object.GetComponentsInChildren<Collider2D>())
    if (c->registered_ && BodyFor(c->gameObject()) != c->body_) Rebuild(*c);
}

void PhysicsWorld::Unregister(Rigidbody2D& rb) {
  if (!rb.body_) return;
  // Saved before the body is destroyed, so that registering again carries on with the same motion.
  rb.velocity_ = FromB2(rb.body_->GetLinearVelocity());
  rb.angularVelocity_ = rb.body_->GetAngularVelocity() * kRad2Deg;
  SceneObject& object = rb.gameObject();
  // Has to precede the Attach calls below, which would otherwise find this body again instead of
  // one further up or none.
  bodyOf_.erase(&object);
  Untrack(object, nullptr, &rb);
  std::erase(bodies_, &rb);
  // A copy, because Detach erases from rb.attached_ during the loop.
  std::vector<Collider2D*> attached = rb.attached_;
  for (Collider2D* c : attached) Detach(*c);
  world_->DestroyBody(rb.body_);
  rb.body_ = nullptr;
  rb.attached_.clear();
  rb.hasMoveTarget_ = rb.hasRotationTarget_ = false;
  for (Collider2D* c : attached)
    if (c->registered_) Attach(*c);
}

void PhysicsWorld::ApplyBodySettings(Rigidbody2D& rb) {
  if (!rb.body_) return;
  rb.body_->SetType(ToBodyType(rb.bodyType_));
  rb.body_->SetFixedRotation(rb.freezeRotation_);
  // Comes after the two setters, since Box2D recomputes the mass in both. A body that has just
  // become dynamic also gets its densities here, as RefreshMass skips the other types.
  RefreshMass(rb);
  rb.body_->SetAwake(true);
}

void PhysicsWorld::RefreshMass(Rigidbody2D& rb) {
  b2Body* body = rb.body_;
  if (!body || body->GetType() != b2_dynamicBody) return;
  float area = 0;
  for (Collider2D* c : rb.attached_)
    for (b2Fixture* f : c->fixtures_) {
      if (f->IsSensor()) continue;
      b2MassData unit;
      // At density 1 the mass of a shape equals its area.
      f->GetShape()->ComputeMass(&unit, 1);
      area += unit.mass;
    }
  float mass = std::max(rb.mass_, 1e-4f);
  // Spreads the body's mass by area: mass 6 over areas 1 and 2 gives density 2, so the shapes
  // weigh 2 and 4. Sensors weigh nothing, and edges have no area.
  for (Collider2D* c : rb.attached_)
    for (b2Fixture* f : c->fixtures_) f->SetDensity(f->IsSensor() || area <= 0 ? 0 : mass / area);
  if (area > 0) {
    // Changing densities does not update the body by itself; this call derives mass, centre and
    // inertia from them.
    body->ResetMassData();
    return;
  }
  b2MassData data;  // no solid shape: a point mass that does not turn
  data.mass = mass;
  data.center = b2Vec2_zero;
  data.I = 0;
  body->SetMassData(&data);
}

}  // namespace engine
