/*
 * Keeps a Box2D world in step with the scene's colliders and rigidbodies. A registered collider
 * puts its fixtures on the nearest rigidbody at or above its object, or on a static body of its
 * own when there is none. Simulate pushes changed transforms into Box2D, steps, writes the moved
 * bodies back to the scene, and only then finds trigger pairs and delivers events. Transform
 * versions in tracked_ tell which objects the scene has changed, and frame_ holds the last pose on
 * which a rigidbody and its object agreed.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/PhysicsWorld.h"

namespace engine {
namespace {

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Dynamic: break;
  }
  return b2_dynamicBody;
}

// The tolerance grows with the values: 1e-5 around zero, about 0.01 around 1000. It absorbs the
// rounding of matrix products, which would otherwise make SyncTracked rebuild fixtures that have
// not really changed.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f * (1 + std::max(std::fabs(a), std::fabs(b))); }

bool Near(const Affine2& m, const Affine2& n) {
  return Near(m.a, n.a) && Near(m.b, n.b) && Near(m.c, n.c) && Near(m.d, n.d) && Near(m.tx, n.tx) && Near(m.ty, n.ty);
}

// Positions compare exactly: any move, however small, is pushed to Box2D.
bool SameFrame(const BodyFrame& f, b2Vec2 position, float angle) {
  // The remainder makes angles a full turn apart equal, such as 359 and -1 degrees.
  float turn = std::remainder(f.angle - angle, 2 * b2_pi);
  return f.position.x == position.x && f.position.y == position.y && std::fabs(turn) <= 1e-6f;
}

// Box2D refuses slivers: points closer than half a slop are welded and the area must be clearly > 0.
bool MakePolygon(const PhysicsShape& s, b2PolygonShape& out) {
  // The shape may hold at most kMaxPoints points, the size of this array.
  b2Vec2 unique[PhysicsShape::kMaxPoints];
  int n = 0;
  const float weld = 0.5f * b2_linearSlop;
  for (int i = 0; i < s.count; ++i) {
    b2Vec2 p = ToB2(s.points[i]);
    bool far = true;
    for (int j = 0; j < n && far; ++j) far = b2DistanceSquared(p, unique[j]) > weld * weld;
    if (far) unique[n++] = p;
  }
  if (n < 3) return false;
  float twiceArea = 0;
  // Shoelace sum around the ring, with the modulo closing it from the last point to the first. Its
  // sign depends on the winding, so only the magnitude is tested.
  for (int i = 0; i < n; ++i) twiceArea += b2Cross(unique[i], unique[(i + 1) % n]);
  if (std::fabs(twiceArea) < 1e-6f) return false;
  out.Set(unique, n);
  return true;
}

}  // namespace

BodyFrame FrameOf(const Affine2& m) {
  // The angle of the local y axis: for a mirrored object (negative x scale, or turned about y) this
  // is still the angle it was rotated by about z.
  float angle = std::fabs(m.c) + std::fabs(m.d) > 1e-12f ? std::atan2(-m.c, m.d) : std::atan2(m.b, m.a);
  // Scale and mirroring are not part of the frame; they reach Box2D through the shapes, by way of
  // the toBody matrix. If the y axis has been scaled to nothing, the x axis supplies the angle.
  return {{m.tx, m.ty}, angle};
}

Affine2 FrameToAffine(const BodyFrame& f) {
  // A pure rotation and translation, so it can always be inverted. Multiplying that inverse by an
  // object's world matrix leaves what a Box2D body cannot hold: scale, mirroring and the offset
  // from the body.
  float cs = std::cos(f.angle), sn = std::sin(f.angle);
  return {cs, sn, -sn, cs, f.position.x, f.position.y};
}

PhysicsWorld& PhysicsWorld::Get() {
  // Never destroyed: components still unregister while static objects are torn down after main.
  static union Storage {
    PhysicsWorld world;
    Storage() : world() {}
    // A union does not destroy its members on its own, and this empty destructor leaves it that
    // way.
    ~Storage() {}
  } storage;
  return storage.world;
}

b2World& PhysicsWorld::world() {
  // Created on first use. Storing the settings version here spares the first ApplySettings a
  // needless refilter.
  if (!world_) {
    world_ = std::make_unique<b2World>(ToB2(PhysicsSettings::gravity()));
    world_->SetContactListener(this);
    world_->SetContactFilter(this);
    settingsVersion_ = PhysicsSettings::version();
  }
  return *world_;
}

// --- registration -------------------------------------------------------------------------------

PhysicsWorld::Tracked& PhysicsWorld::Track(SceneObject& object) {
  // The returned reference points into a vector and lasts only until the next Track or Untrack
  // that changes it.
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
  if (!t.colliders.empty() || t.rigidbody) return;
  trackedSlot_.erase(it);
  // The last entry fills the gap, and its slot in the map must follow it. With five entries,
  // removing slot 1 moves entry 4 there.
  if (slot + 1 != tracked_.size()) {
    tracked_[slot] = std::move(tracked_.back());
    trackedSlot_[tracked_[slot].object] = slot;
  }
  tracked_.pop_back();
}

void PhysicsWorld::Register(Collider2D& c) {
  if (c.registered_) return;
  // Attach uses world_ directly, so the world must exist before it runs.
  world();
  c.registered_ = true;
  c.slot_ = int(colliders_.size());
  colliders_.push_back(&c);
  c.syncedLayer_ = c.gameObject().layer();
  Track(c.gameObject()).colliders.push_back(&c);
  Attach(c);
}

void PhysicsWorld::Unregister(Collider2D& c) {
  if (!c.registered_) return;
  Detach(c);
  Untrack(c.gameObject(), &c, nullptr);
  // Removal by swapping with the last collider, which scrambles the order of colliders_. If c is
  // itself the last, it is written over itself, so its slot_ may be cleared only afterwards.
  Collider2D* last = colliders_.back();
  colliders_[c.slot_] = last;
  last->slot_ = c.slot_;
  colliders_.pop_back();
  c.registered_ = false;
  c.slot_ = -1;
  EndTriggerPairsOf(c);  // runs game code: last, with the physics consistent again
}

void PhysicsWorld::Rebuild(Collider2D& c) {
  if (!c.registered_) return;
  // Attach looks up the body afresh, which is how a re-parented collider changes bodies.
  // Registration, slot and tracking stay as they are.
  Detach(c);
  Attach(c);
}

Rigidbody2D* PhysicsWorld::BodyFor(const SceneObject& object) const {
  // The walk begins at the object itself and stops at the first hit, so a nested rigidbody takes
  // precedence over one further up.
  for (const SceneObject* o = &object; o; o = o->parent())
    if (auto it = bodyOf_.find(o); it != bodyOf_.end()) return it->second;
  return nullptr;
}

void PhysicsWorld::Attach(Collider2D& c) {
  Affine2 toWorld = c.gameObject().LocalToWorld();
  Rigidbody2D* rb = BodyFor(c.gameObject());
  c.body_ = rb;
  if (rb) {
    BodyFrame frame = FrameOf(rb->gameObject().LocalToWorld());
    BuildFixtures(c, *rb->body_, FrameToAffine(frame).Inverse() * toWorld);
    rb->attached_.push_back(&c);
    // The new shapes change the total area, over which the body's mass has to be spread again.
    RefreshMass(*rb);
    return;
  }
  BodyFrame frame = FrameOf(toWorld);
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = ToB2(frame.position);
  def.angle = frame.angle;
  c.ownBody_ = world_->CreateBody(&def);
  // The body sits exactly at the object's own frame, so only scale and mirroring remain for the
  // shapes.
  BuildFixtures(c, *c.ownBody_, FrameToAffine(frame).Inverse() * toWorld);
}

void PhysicsWorld::Detach(Collider2D& c) {
  // Must come before DestroyBody, which frees the fixtures of the body and would leave dangling
  // pointers in fixtures_.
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
  // SyncTracked compares against this later to see whether the shapes must be rebuilt.
  c.placed_ = toBody;
  shapeScratch_.clear();
  c.BuildShapes(toBody, shapeScratch_);
  // Density stays at Box2D's default of 0 here, so callers building on a rigidbody must call
  // RefreshMass afterwards.
  b2FixtureDef def;
  def.friction = c.friction_;
  def.restitution = c.bounciness_;
  def.isSensor = c.isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  // Declared outside the switch because def.shape must still point to a living shape at
  // CreateFixture, which makes its own copy.
  b2PolygonShape polygon;
  b2CircleShape circle;
  b2EdgeShape edge;
  for (const PhysicsShape& s : shapeScratch_) {
    switch (s.kind) {
      case PhysicsShape::Kind::Polygon:
        // This continue belongs to the loop, not the switch: a degenerate shape gets no fixture,
        // and the collider's other shapes are still built.
        if (!MakePolygon(s, polygon)) continue;
        def.shape = &polygon;
        break;
      case PhysicsShape::Kind::Circle:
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
  // The refused rigidbody keeps a null body_, on which the other functions taking a rigidbody
  // return early.
  if (bodyOf_.count(&object)) {
    Log::Warning("'" + object.Path() + "' has more than one Rigidbody2D; only the first one simulates");
    return;
  }
  world();
  BodyFrame frame = FrameOf(object.LocalToWorld());
  b2BodyDef def;
  def.type = ToB2(rb.bodyType_);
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
  // Must be set before the loop below, since BodyFor reads it to decide which colliders change
  // over. Colliders under a nearer rigidbody keep theirs.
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
  // Saved in the component so that a later Register starts the new body with the same motion.
  rb.velocity_ = FromB2(rb.body_->GetLinearVelocity());
  rb.angularVelocity_ = rb.body_->GetAngularVelocity() * kRad2Deg;
  SceneObject& object = rb.gameObject();
  // Removed before the colliders are attached again, so that BodyFor finds the next rigidbody up
  // or none.
  bodyOf_.erase(&object);
  Untrack(object, nullptr, &rb);
  std::erase(bodies_, &rb);
  // A copy, because each Detach erases its collider from rb.attached_.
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
  rb.body_->SetType(ToB2(rb.bodyType_));
  rb.body_->SetFixedRotation(rb.freezeRotation_);
  // Box2D recomputes the mass from the fixtures in both calls above, which would lose the point
  // mass set for a body without solid shapes.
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
      // At density 1 the mass of a shape equals its area. Edges have none, and sensors are left
      // out.
      f->GetShape()->ComputeMass(&unit, 1);
      area += unit.mass;
    }
  float mass = std::max(rb.mass_, 1e-4f);
  // One density for all solid shapes gives the body its set mass in total: mass 6 over areas 2 and
  // 1 gives density 2, so the parts weigh 4 and 2.
  for (Collider2D* c : rb.attached_)
    for (b2Fixture* f : c->fixtures_) f->SetDensity(f->IsSensor() || area <= 0 ? 0 : mass / area);
  if (area > 0) {
    // SetDensity alone does not change the mass of the body; this call applies it.
    body->ResetMassData();
    return;
  }
  b2MassData data;  // no solid shape: a point mass that does not turn
  data.mass = mass;
  data.center = b2Vec2_zero;
  data.I = 0;
  body->SetMassData(&data);
}

// --- sync ---------------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
  for (size_t i = 0; i < tracked_.size(); ++i)
    if (tracked_[i].object->transformVersion() != tracked_[i].version) SyncTracked(tracked_[i]);
}

void PhysicsWorld::SyncTracked(Tracked& t) {
  // Taken before the work below, so an unchanged object is skipped at the next sync.
  t.version = t.object->transformVersion();
  Affine2 toWorld = t.object->LocalToWorld();
  BodyFrame frame = FrameOf(toWorld);
  if (Rigidbody2D* rb = t.rigidbody) {
    // Compared with the last agreed frame, so moves that came from the simulation are not pushed
    // back. A real difference teleports the body and leaves its velocity alone.
    if (!SameFrame(frame, ToB2(rb->frame_.position), rb->frame_.angle)) {
      rb->body_->SetTransform(ToB2(frame.position), frame.angle);
      if (rb->body_->GetType() == b2_dynamicBody) rb->body_->SetAwake(true);
      rb->frame_ = frame;
      ExpandBounds(*rb->body_);
    }
  }
  if (t.colliders.empty()) return;
  Rigidbody2D* rb = BodyFor(*t.object);
  // The body may belong to an ancestor, so its frame can differ from that of the tracked object.
  BodyFrame bodyFrame = rb ? FrameOf(rb->gameObject().LocalToWorld()) : frame;
  Affine2 toBody = FrameToAffine(bodyFrame).Inverse() * toWorld;
  for (Collider2D* c : t.colliders) {
    if (rb != c->body_) {  // re-parented under or away from a body
      Rebuild(*c);
      continue;
    }
    b2Body* body = rb ? rb->body_ : c->ownBody_;
    if (!rb && !SameFrame(frame, body->GetPosition(), body->GetAngle())) {
      body->SetTransform(ToB2(frame.position), frame.angle);
      ExpandBounds(*body);
    }
    if (!Near(toBody, c->placed_)) {  // scaled, mirrored or moved against its body
      DestroyFixtures(*c);
      BuildFixtures(*c, *body, toBody);
      // Rescaled shapes have a new area, and rebuilt fixtures start without density.
      if (rb) RefreshMass(*rb);
    }
  }
}

void PhysicsWorld::ExpandBounds(const b2Body& body) {
  for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
    for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      const b2AABB& box = f->GetAABB(child);
      // The first box replaces whatever bounds_ held. Afterwards the bounds only grow, even when
      // bodies move away or are removed, until DetachAll clears them.
      if (!hasBounds_) bounds_ = box;
      bounds_.Combine(box);
      hasBounds_ = true;
    }
}

float PhysicsWorld::MaxCastLength(Vec2 origin) const {
  // A cast of the returned length from origin reaches past everything within the bounds, which
  // lets it stand in for an endless one. For bounds from (0, 0) to (3, 4) and an origin at (0, 0)
  // it is 5 + 1 = 6.
  if (!hasBounds_) return 0;
  float far = 0;
  for (b2Vec2 corner : {bounds_.lowerBound, bounds_.upperBound, b2Vec2(bounds_.lowerBound.x, bounds_.upperBound.y),
                        b2Vec2(bounds_.upperBound.x, bounds_.lowerBound.y)})
    far = std::max(far, (FromB2(corner) - origin).Length());
  return far + 1;
}

// --- step ---------------------------------------------------------------------------------------

void PhysicsWorld::ApplySettings() {
  if (settingsVersion_ == PhysicsSettings::version()) return;
  settingsVersion_ = PhysicsSettings::version();
  world_->SetGravity(ToB2(PhysicsSettings::gravity()));
  for (Collider2D* c : colliders_)
    for (b2Fixture* f : c->fixtures_) f->Refilter();
  // Sleeping bodies are not integrated and would not notice a new gravity.
  for (Rigidbody2D* rb : bodies_) rb->body_->SetAwake(true);
}

void PhysicsWorld::RefreshLayers() {
  for (Collider2D* c : colliders_) {
    // Layers are polled before each step and compared with the last one seen, so only a changed
    // collider pays for a refilter.
    int layer = c->gameObject().layer();
    if (layer == c->syncedLayer_) continue;
    c->syncedLayer_ = layer;
    for (b2Fixture* f : c->fixtures_) f->Refilter();
  }
}

void PhysicsWorld::StartMoves(float dt) {
  for (Rigidbody2D* rb : bodies_) {
    if (!rb->hasMoveTarget_ && !rb->hasRotationTarget_) continue;
    b2Body* body = rb->body_;
    // The velocities from before the move are kept here for FinishMoves to restore.
    moves_.push_back({rb, body->GetLinearVelocity(), body->GetAngularVelocity()});
    // The speed that covers the whole distance in one step: 0.1 units in 0.02 seconds gives 5
    // units per second. The body sweeps there and can meet contacts on the way, which a teleport
    // would skip.
    if (rb->hasMoveTarget_) body->SetLinearVelocity(ToB2((rb->moveTarget_ - FromB2(body->GetPosition())) / dt));
    if (rb->hasRotationTarget_) {
      // The remainder picks the shorter way round: from 350 to 10 degrees it turns by +20, not
      // -340.
      float turn = std::remainder(rb->rotationTarget_ * kDeg2Rad - body->GetAngle(), 2 * b2_pi);
      body->SetAngularVelocity(turn / dt);
    }
    body->SetAwake(true);
  }
}

void PhysicsWorld::FinishMoves() {
  for (const Move& m : moves_) {
    Rigidbody2D& rb = *m.rigidbody;
    b2Body* body = rb.body_;
    if (body->GetType() == b2_kinematicBody) {  // nothing stops a kinematic body: land exactly
      b2Vec2 p = rb.hasMoveTarget_ ? ToB2(rb.moveTarget_) : body->GetPosition();
      float angle = rb.hasRotationTarget_ ? rb.rotationTarget_ * kDeg2Rad : body->GetAngle();
      body->SetTransform(p, angle);
    }
    // The velocity used for the move was only a means to get there. A dynamic body stays where
    // contacts stopped it and goes on with its earlier velocity.
    body->SetLinearVelocity(m.velocity);
    body->SetAngularVelocity(m.angularVelocity);
    rb.hasMoveTarget_ = rb.hasRotationTarget_ = false;
  }
  moves_.clear();
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* body = rb->body_;
    if (body->GetType() == b2_staticBody) continue;
    b2Vec2 p = body->GetPosition();
    float angle = body->GetAngle();
    // Skipping bodies that did not move leaves their transforms untouched.
    if (p.x == rb->frame_.position.x && p.y == rb->frame_.position.y && angle == rb->frame_.angle) continue;
    SceneObject& o = rb->gameObject();
    // Box2D knows nothing of z, so the object keeps its own.
    o.SetPosition({p.x, p.y, o.position().z});
    if (angle != rb->frame_.angle && !rb->freezeRotation_) {
      // A turn in the world is the opposite turn in the local angles under a mirrored parent.
      float turn = (angle - rb->frame_.angle) * kRad2Deg;
      Vec3 e = o.localEulerAngles();
      e.z += o.parent() && o.parent()->IsMirrored() ? -turn : turn;
      o.SetLocalEulerAngles(e);
    }
    rb->frame_ = {FromB2(p), angle};
    // The body moved these objects itself: nothing to push back into Box2D.
    if (auto it = trackedSlot_.find(&o); it != trackedSlot_.end()) tracked_[it->second].version = o.transformVersion();
    // Colliders on child objects were carried along by the body, so their versions are brought up
    // to date as well.
    for (Collider2D* c : rb->attached_)
      if (auto it = trackedSlot_.find(&c->gameObject()); it != trackedSlot_.end())
        tracked_[it->second].version = c->gameObject().transformVersion();
    ExpandBounds(*body);
  }
}

void PhysicsWorld::Simulate(float dt) {
  // Rejects zero, negative and NaN steps; StartMoves divides by dt.
  if (!(dt > 0)) return;
  world();
  ApplySettings();
  RefreshLayers();
  SyncTransforms();
  StartMoves(dt);
  world_->Step(dt, PhysicsSettings::velocityIterations(), PhysicsSettings::positionIterations());
  // Must precede WriteBack, so that the exact landing positions of kinematic bodies reach the
  // scene.
  FinishMoves();
  WriteBack();
  FindTriggerPairs();
  Deliver();
}

// --- lifetime -----------------------------------------------------------------------------------

void PhysicsWorld::DetachAll() {
  for (Collider2D* c : colliders_) {
    // Only the pointers are dropped here; the bodies and fixtures are freed with the world at the
    // end. Velocities must be read from the bodies before that.
    c->fixtures_.clear();
    c->ownBody_ = nullptr;
    c->body_ = nullptr;
    c->registered_ = false;
    c->slot_ = -1;
  }
  for (Rigidbody2D* rb : bodies_) {
    rb->velocity_ = FromB2(rb->body_->GetLinearVelocity());
    rb->angularVelocity_ = rb->body_->GetAngularVelocity() * kRad2Deg;
    rb->body_ = nullptr;
    rb->attached_.clear();
    rb->hasMoveTarget_ = rb->hasRotationTarget_ = false;
  }
  colliders_.clear();
  bodies_.clear();
  tracked_.clear();
  trackedSlot_.clear();
  bodyOf_.clear();
  // Pairs and queued events are discarded without any end event being sent.
  pairs_.clear();
  triggerEvents_.clear();
  collisionEvents_.clear();
  touching_.clear();
  moves_.clear();
  hasBounds_ = false;
  // Removed first, so that tearing down the world cannot call back into the lists just cleared.
  if (world_) world_->SetContactListener(nullptr);
  world_.reset();
}

void PhysicsWorld::Shutdown() { DetachAll(); }

void PhysicsWorld::Reset() {
  // Copies, because DetachAll empties both lists.
  std::vector<Collider2D*> colliders = colliders_;
  std::vector<Rigidbody2D*> bodies = bodies_;
  // Swap removal has scrambled colliders_, and sorting by serial_ makes the order in which Box2D
  // objects are created repeatable.
  std::sort(colliders.begin(), colliders.end(), [](auto* a, auto* b) { return a->serial_ < b->serial_; });
  DetachAll();
  world();
  // Bodies go first, so each collider finds its rigidbody at once and need not be built on a
  // static body and then rebuilt.
  for (Rigidbody2D* rb : bodies) Register(*rb);
  for (Collider2D* c : colliders) Register(*c);
}

// --- Physics ------------------------------------------------------------------------------------

void Physics::Init() { PhysicsWorld::Get().world(); }
// The PhysicsWorld object itself lives on; the next call that needs a Box2D world creates a new
// one.
void Physics::Shutdown() { PhysicsWorld::Get().Shutdown(); }
void Physics::Reset() { PhysicsWorld::Get().Reset(); }
void Physics::Simulate(float dt) { PhysicsWorld::Get().Simulate(dt); }
void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }
b2World& Physics::Box2DWorld() { return PhysicsWorld::Get().world(); }

}  // namespace engine
