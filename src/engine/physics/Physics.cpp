/*
 * Keeps a Box2D world and the scene's transforms in agreement around each fixed step. Transforms
 * that changed are pushed into bodies and fixtures, the step runs, and the resulting poses are
 * written back before trigger pairs are found and handlers called. Transform versions and each
 * rigidbody's last exchanged frame tell the two directions apart, so a pose written by the physics
 * is not pushed in again as a move. The static entry points at the end forward to a single
 * PhysicsWorld, whose Box2D world is created on demand and can be dropped and rebuilt.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// The tolerance is about 1e-5 near zero and grows with the values: around 1000 it is about 0.01,
// which absorbs float rounding in large coordinates.
bool Near(float a, float b) {
  return std::fabs(a - b) <= 1e-5f * (1 + std::max(std::fabs(a), std::fabs(b)));
}

bool Near(const Affine2& m, const Affine2& n) {
  return Near(m.a, n.a) && Near(m.b, n.b) && Near(m.c, n.c) && Near(m.d, n.d) && Near(m.tx, n.tx) &&
         Near(m.ty, n.ty);
}

// Positions compare exactly: any move, however small, is pushed to Box2D.
bool SameFrame(const BodyFrame& f, b2Vec2 position, float angle) {
  // The remainder ignores whole turns: 3.1 against -3.1 differs by 6.2, which becomes about
  // -0.083.
  float turn = std::remainder(f.angle - angle, 2 * b2_pi);
  return f.position.x == position.x && f.position.y == position.y && std::fabs(turn) <= 1e-6f;
}

}  // namespace

// Keeps only position and rotation. A y axis turned by t is (-sin t, cos t), so a quarter turn
// gives c = -1, d = 0 and atan2(1, 0). With the y axis scaled to nothing, the x axis supplies the
// angle.
BodyFrame physics_internal::FrameOf(const Affine2& m) {
  // The angle of the local y axis: for a mirrored object (negative x scale, or turned about y) this
  // is still the angle it was rotated by about z.
  float angle = std::fabs(m.c) + std::fabs(m.d) > 1e-12f ? std::atan2(-m.c, m.d) : std::atan2(m.b, m.a);
  return {{m.tx, m.ty}, angle};
}

Affine2 physics_internal::FrameToAffine(const BodyFrame& f) {
  float cs = std::cos(f.angle), sn = std::sin(f.angle);
  return {cs, sn, -sn, cs, f.position.x, f.position.y};
}

PhysicsWorld& PhysicsWorld::Get() {
  // Never destroyed: components still unregister while static objects are torn down after main.
  static union Storage {
    PhysicsWorld world;
    Storage() : world() {}
    // A union does not destroy its members by itself, so this empty body is what keeps the world's
    // destructor from running at exit.
    ~Storage() {}
  } storage;
  return storage.world;
}

b2World& PhysicsWorld::world() {
  if (!world_) {
    // The current gravity goes in here and the version is recorded below, so ApplySettings has
    // nothing to redo for a new world.
    world_ = std::make_unique<b2World>(ToB2(PhysicsSettings::gravity()));
    world_->SetContactListener(this);
    world_->SetContactFilter(this);
    settingsVersion_ = PhysicsSettings::version();
  }
  return *world_;
}

// --- sync ---------------------------------------------------------------------------------------

// Only what moved since the last sync is visited, with its children: the cost follows what moves, not
// how much the world holds.
bool PhysicsWorld::SyncTransforms() {
  SceneObject::TakeMoved(moved_);
  if (moved_.empty()) return false;
  for (const auto& weak : moved_)
    if (auto object = weak.lock()) SyncSubtree(*object);
  moved_.clear();
  return true;
}

// An object reached twice, once by itself and once under a moved parent, is synced once: the
// second visit finds its version up to date.
void PhysicsWorld::SyncSubtree(SceneObject& object) {
  if (auto it = trackedSlot_.find(&object); it != trackedSlot_.end()) {
    Tracked& t = tracked_[it->second];
    if (t.object->transformVersion() != t.version) SyncTracked(t);
  }
  for (SceneObject* child : object.children()) SyncSubtree(*child);
}

void PhysicsWorld::SyncTracked(Tracked& t) {
  t.version = t.object->transformVersion();
  Affine2 toWorld = t.object->LocalToWorld();
  BodyFrame frame = FrameOf(toWorld);
  if (Rigidbody2D* rb = t.rigidbody) {
    if (!SameFrame(frame, ToB2(rb->frame_.position), rb->frame_.angle)) {
      rb->body_->SetTransform(ToB2(frame.position), frame.angle);
      // SetTransform does not wake a body; a sleeping one moved into the air would hang there.
      if (rb->body_->GetType() == b2_dynamicBody) rb->body_->SetAwake(true);
      rb->frame_ = frame;
      ExpandBounds(*rb->body_);
    }
  }
  if (t.colliders.empty()) return;
  for (Collider2D* c : t.colliders) {
    MarkContactsStale(*c);
    RefreshLayer(*c);
  }
  Rigidbody2D* rb = BodyFor(*t.object);
  BodyFrame bodyFrame = rb ? FrameOf(rb->gameObject().LocalToWorld()) : frame;
  // The collider's pose relative to its body, with scale and mirroring kept because the body frame
  // has neither. A body at (10, 0) and an unrotated collider at (12, 0) with scale 2 give offset
  // (2, 0) and scale 2.
  Affine2 toBody = FrameToAffine(bodyFrame).Inverse() * toWorld;
  for (Collider2D* c : t.colliders) {
    if (rb != c->body_) {  // re-parented under or away from a body
      Rebuild(*c);
      continue;
    }
    b2Body* body = rb ? rb->body_ : c->ownBody_;
    // Without a rigidbody the collider has a body of its own that follows the object. Moving or
    // turning it leaves toBody as it was, so the shapes are not rebuilt.
    if (!rb && !SameFrame(frame, body->GetPosition(), body->GetAngle())) {
      body->SetTransform(ToB2(frame.position), frame.angle);
      ExpandBounds(*body);
    }
    if (!Near(toBody, c->placed_)) {  // scaled, mirrored or moved against its body
      DestroyFixtures(*c);
      BuildFixtures(*c, *body, toBody);
      if (rb) RefreshMass(*rb);
    }
  }
}

// Only grows the bounds: a body that moves away leaves its former area included.
void PhysicsWorld::ExpandBounds(const b2Body& body) {
  for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
    for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      const b2AABB& box = f->GetAABB(child);
      if (!hasBounds_) bounds_ = box;
      bounds_.Combine(box);
      hasBounds_ = true;
    }
}

// The farthest point of a box is one of its corners, so this length reaches past all of the bounds
// in any direction. Bounds from (0, 0) to (3, 4) seen from (0, 0) give 5 + 1 = 6.
float PhysicsWorld::MaxCastLength(Vec2 origin) const {
  if (!hasBounds_) return 0;
  float far = 0;
  for (b2Vec2 corner :
       {bounds_.lowerBound, bounds_.upperBound, b2Vec2(bounds_.lowerBound.x, bounds_.upperBound.y),
        b2Vec2(bounds_.upperBound.x, bounds_.lowerBound.y)})
    far = std::max(far, (FromB2(corner) - origin).Length());
  return far + 1;
}

// --- step ---------------------------------------------------------------------------------------

void PhysicsWorld::ApplySettings() {
  if (settingsVersion_ == PhysicsSettings::version()) return;
  settingsVersion_ = PhysicsSettings::version();
  world_->SetGravity(ToB2(PhysicsSettings::gravity()));
  // The layer rules may have changed: Refilter makes Box2D ask ShouldCollide again, and the stale
  // mark makes FindTriggerPairs search again.
  for (Collider2D* c : colliders_) {
    MarkContactsStale(*c);
    for (b2Fixture* f : c->fixtures_) f->Refilter();
  }
  // Sleeping bodies are not integrated, so they would ignore the new gravity until something woke
  // them.
  for (Rigidbody2D* rb : bodies_) rb->body_->SetAwake(true);
}

// A layer change reaches the physics as a change of the object (SceneObject::SetLayer), with the moves.
void PhysicsWorld::RefreshLayer(Collider2D& c) {
  int layer = c.gameObject().layer();
  if (layer == c.syncedLayer_) return;
  // ShouldCollide reads syncedLayer_, so it must hold the new layer by the time Box2D filters
  // again.
  c.syncedLayer_ = layer;
  for (b2Fixture* f : c.fixtures_) f->Refilter();
}

// Turns each target into the velocity that covers the distance in one step, so the body meets
// contacts on its way: 2 units in 0.02 s becomes 100 units per second. The velocities saved first
// are restored by FinishMoves.
void PhysicsWorld::StartMoves(float dt) {
  for (Rigidbody2D* rb : bodies_) {
    if (!rb->hasMoveTarget_ && !rb->hasRotationTarget_) continue;
    b2Body* body = rb->body_;
    moves_.push_back({rb, body->GetLinearVelocity(), body->GetAngularVelocity()});
    if (rb->hasMoveTarget_)
      body->SetLinearVelocity(ToB2((rb->moveTarget_ - FromB2(body->GetPosition())) / dt));
    if (rb->hasRotationTarget_) {
      // Takes the shorter way round: from 10 to 350 degrees is a turn of -20, not 340.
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
    // Without this the body would coast on at the speed borrowed for the move. A dynamic body
    // keeps whatever position the contacts allowed.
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
    // Resting bodies stop here, so their objects' versions stay unchanged and their colliders are
    // not marked stale.
    if (p.x == rb->frame_.position.x && p.y == rb->frame_.position.y && angle == rb->frame_.angle) continue;
    SceneObject& o = rb->gameObject();
    o.SetPosition({p.x, p.y, o.position().z});
    if (angle != rb->frame_.angle && !rb->freezeRotation_) {
      // A turn in the world is the opposite turn in the local angles under a mirrored parent.
      float turn = (angle - rb->frame_.angle) * kRad2Deg;
      // Only the difference is added, to z alone, so the x and y angles survive. A turn of 0.5 rad
      // adds about 28.6 degrees, or subtracts it under a mirrored parent.
      Vec3 e = o.localEulerAngles();
      e.z += o.parent() && o.parent()->IsMirrored() ? -turn : turn;
      o.SetLocalEulerAngles(e);
    }
    rb->frame_ = {FromB2(p), angle};
    // The body moved these objects itself: nothing to push back into Box2D.
    if (auto it = trackedSlot_.find(&o); it != trackedSlot_.end())
      tracked_[it->second].version = o.transformVersion();
    for (Collider2D* c : rb->attached_) {
      // Recording the version below makes the next sync skip this collider, so the stale mark
      // SyncTracked would have set must be set here.
      MarkContactsStale(*c);
      if (auto it = trackedSlot_.find(&c->gameObject()); it != trackedSlot_.end())
        tracked_[it->second].version = c->gameObject().transformVersion();
    }
    ExpandBounds(*body);
  }
}

void PhysicsWorld::Simulate(float dt) {
  // Written this way to reject NaN along with zero and negative steps; StartMoves divides by dt.
  if (!(dt > 0)) return;
  // Called for its side effect: the steps below use world_ directly and need it to exist.
  world();
  ApplySettings();
  SyncTransforms();
  StartMoves(dt);
  world_->Step(dt, PhysicsSettings::velocityIterations(), PhysicsSettings::positionIterations());
  ReorderBroadPhaseWhenDue();  // while Box2D's list of moved proxies is empty: see PhysicsBroadPhase.cpp
  // Must precede WriteBack, which copies the final landing poses. WriteBack in turn precedes
  // FindTriggerPairs, which searches only around colliders marked stale. Handlers run last, once
  // no loop over the bodies is under way.
  FinishMoves();
  WriteBack();
  FindTriggerPairs();
  Deliver();
}

// --- lifetime -----------------------------------------------------------------------------------

void PhysicsWorld::DetachAll() {
  for (Collider2D* c : colliders_) {
    // The fixtures and bodies belong to the Box2D world and go with it at the end, so here the
    // pointers are only forgotten.
    c->fixtures_.clear();
    c->ownBody_ = nullptr;
    c->body_ = nullptr;
    c->registered_ = false;
    c->slot_ = -1;
  }
  for (Rigidbody2D* rb : bodies_) {
    // Read while the body still exists, so the rigidbody keeps its motion; the angular part is
    // stored in degrees.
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
  pairs_.clear();
  pairsBySecond_.clear();
  pairsIndexed_ = false;
  // A flag left set would make MarkContactsStale return early for a collider no longer in the
  // list, and its triggers would not be searched again.
  for (Collider2D* c : staleColliders_) c->contactsStale_ = false;
  staleColliders_.clear();
  triggerEvents_.clear();
  collisionEvents_.clear();
  touching_.clear();
  moves_.clear();
  proxiesSinceReorder_ = 0;
  hasBounds_ = false;
  if (world_) world_->SetContactListener(nullptr);
  world_.reset();
}

void PhysicsWorld::Shutdown() {
  DetachAll();
}

void PhysicsWorld::Reset() {
  // Copied because DetachAll empties both lists.
  std::vector<Collider2D*> colliders = colliders_;
  std::vector<Rigidbody2D*> bodies = bodies_;
  // Registering in serial order makes the rebuilt world independent of the order the list had
  // reached.
  std::sort(colliders.begin(), colliders.end(), [](auto* a, auto* b) { return a->serial_ < b->serial_; });
  DetachAll();
  world();
  // Bodies come first so that a collider can be attached to one that already exists.
  for (Rigidbody2D* rb : bodies) Register(*rb);
  for (Collider2D* c : colliders) Register(*c);
}

// --- Physics ------------------------------------------------------------------------------------

void Physics::Init() {
  // The returned reference is ignored; the call is made to create the world.
  PhysicsWorld::Get().world();
}
void Physics::Shutdown() {
  PhysicsWorld::Get().Shutdown();
}
void Physics::Reset() {
  PhysicsWorld::Get().Reset();
}
void Physics::Simulate(float dt) {
  PhysicsWorld::Get().Simulate(dt);
}
void Physics::SyncTransforms() {
  PhysicsWorld::Get().SyncTransforms();
}
b2World& Physics::Box2DWorld() {
  return PhysicsWorld::Get().world();
}

}  // namespace engine
