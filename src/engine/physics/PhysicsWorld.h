#pragma once
// Internal to the physics source files: the Box2D world behind engine::Physics and the bookkeeping
// that ties colliders and bodies to it. Game code uses Physics.h, Collider2D.h and Rigidbody2D.h.
//
// Layout: every enabled collider owns its fixtures; a collider without a rigidbody also owns a static
// Box2D body placed at its object's frame (position and rotation). Scale, mirroring and the offset of
// child colliders are baked into fixture geometry relative to the body's frame. Each object holding
// colliders or a body is "tracked" with the transformVersion() it was last pushed at; a sync visits only
// the objects moved since the last one (SceneObject::TakeMoved) and their children.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace physics_internal {

/// The frame of a placement: its origin and the angle of its rotation (mirroring and scale are left to
/// the shapes).
BodyFrame FrameOf(const Affine2& placement);
Affine2 FrameToAffine(const BodyFrame& frame);
inline b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}
inline Vec2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}

/// A fixture's shape ready for distance tests: polygon and edge cores have no skin; circles keep their
/// radius apart in `radius`.
struct DistanceShape {
  b2DistanceProxy proxy;
  float radius = 0;
  void Set(const b2Shape& shape, int child);
};

/// Distance between two shapes minus their radii; 0 or less when they touch or overlap.
float ShapeGap(const DistanceShape& a, const b2Transform& xfA, const DistanceShape& b,
               const b2Transform& xfB);
/// Gap at or below which two shapes count as touching, units.
constexpr float kTouchGap = 1e-5f;

}  // namespace physics_internal
using namespace physics_internal;  // NOLINT: only the physics' own source files include this header

class PhysicsWorld : public b2ContactListener, public b2ContactFilter {
 public:
  static PhysicsWorld& Get();
  PhysicsWorld() = default;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  b2World& world();
  const b2BroadPhase& broadPhase() { return world().GetContactManager().m_broadPhase; }
  void Shutdown();
  void Reset();

  // --- registration (from the components' OnEnable/OnDisable and setters) ------------------------
  void Register(Collider2D& c);
  void Unregister(Collider2D& c);
  void Rebuild(Collider2D& c);
  void Register(Rigidbody2D& rb);
  void Unregister(Rigidbody2D& rb);
  void ApplyBodySettings(Rigidbody2D& rb);
  void RefreshMass(Rigidbody2D& rb);

  // --- steps -------------------------------------------------------------------------------------
  /// Pushes what moved since the last sync into Box2D; false when nothing had moved.
  bool SyncTransforms();
  void Simulate(float dt);

  /// Longest useful cast length from `origin`: to the far corner of everything ever placed, plus a
  /// margin; 0 when the world is empty.
  float MaxCastLength(Vec2 origin) const;
  bool HasBounds() const { return hasBounds_; }
  static Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
  }

  // --- contacts (PhysicsContacts.cpp) -----------------------------------------------------------
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

 private:
  struct Tracked {
    SceneObject* object;
    unsigned long version;
    std::vector<Collider2D*> colliders;
    Rigidbody2D* rigidbody = nullptr;
  };
  using PairKey = std::pair<uint64_t, uint64_t>;  // collider serials, lower first
  struct PairHash {
    size_t operator()(const PairKey& k) const {
      return std::hash<uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
    }
  };
  struct TriggerPair {
    PairKey key;
    Collider2D* a;
    Collider2D* b;
    std::weak_ptr<Component> aliveA, aliveB;
    bool enteredA = false, enteredB = false;  // a side hears of an exit only after hearing of the enter
    bool ended = false;  // by a collider leaving during a scene's teardown; dropped at the next step
  };
  // Delivered in this order within a step, so a character stepping from one zone straight into the
  // next hears that it left the first before it hears that it entered the second.
  enum class TriggerPhase { Exit, Enter, Stay };
  struct TriggerEvent {
    TriggerPhase phase;
    TriggerPair pair;
    size_t slot;  // where the pair lies in pairs_ while nothing has ended a pair since
  };
  struct Move {  // a MovePosition/MoveRotation in flight during one step
    Rigidbody2D* rigidbody;
    b2Vec2 velocity;
    float angularVelocity;
  };
  struct CollisionEvent {
    std::weak_ptr<Component> aliveA, aliveB;
    Collider2D* a;
    Collider2D* b;
    Vec2 normal;            // from a to b
    Vec2 relativeVelocity;  // b's minus a's
    int count = 0;
    ContactPoint2D points[2];
  };

  // Tracking and fixtures (PhysicsRegistry.cpp), sync and step (Physics.cpp)
  Tracked& Track(SceneObject& object);
  void Untrack(SceneObject& object, Collider2D* c, Rigidbody2D* rb);
  void SyncSubtree(SceneObject& object);
  void SyncTracked(Tracked& t);
  Rigidbody2D* BodyFor(const SceneObject& object) const;
  void Attach(Collider2D& c);
  void Detach(Collider2D& c);
  void BuildFixtures(Collider2D& c, b2Body& body, const Affine2& toBody);
  void DestroyFixtures(Collider2D& c);
  void ExpandBounds(const b2Body& body);
  void ApplySettings();
  void RefreshLayer(Collider2D& c);
  void StartMoves(float dt);
  // Broad-phase order (PhysicsBroadPhase.cpp)
  void CountNewProxies(const Collider2D& c);
  void ReorderBroadPhaseWhenDue();
  void FinishMoves();
  void WriteBack();
  void DetachAll();

  // Contacts (PhysicsContacts.cpp)
  /// Marks a collider whose trigger contacts must be found again at the next step.
  void MarkContactsStale(Collider2D& c);
  void FindTriggerPairs();
  void FindPairsOf(Collider2D& c, std::vector<TriggerPair>& found);
  void Deliver();
  void EndTriggerPairsOf(Collider2D& c);
  void MarkPairsOfEnded(Collider2D& c, std::vector<TriggerPair>& ended);
  void PrepareForTeardown();
  void IndexPairsBySecond();
  void DropEndedPairs();
  TriggerPair* CurrentPair(const PairKey& key, size_t slot);
  void DeliverTrigger(TriggerPhase phase, const TriggerPair& pair, size_t slot);
  void DeliverCollision(const CollisionEvent& e);
  static PairKey KeyOf(const Collider2D& a, const Collider2D& b);

  std::unique_ptr<b2World> world_;
  unsigned long settingsVersion_ = 0;
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Tracked> tracked_;
  std::unordered_map<const SceneObject*, size_t> trackedSlot_;
  std::vector<std::weak_ptr<SceneObject>> moved_;  // scratch of SyncTransforms
  std::unordered_map<const SceneObject*, Rigidbody2D*> bodyOf_;
  b2AABB bounds_{};
  bool hasBounds_ = false;
  std::vector<PhysicsShape> shapeScratch_;
  std::vector<Move> moves_;
  int proxiesSinceReorder_ = 0;                               // made by newly registered colliders
  std::vector<std::pair<uint64_t, b2Body*>> reorderScratch_;  // curve key, body

  std::vector<TriggerPair> pairs_;       // sorted by key
  std::vector<size_t> pairsBySecond_;    // during a teardown: slots of pairs_ by second serial, then first
  bool pairsIndexed_ = false;            // pairsBySecond_ is current and pairs_ may hold ended pairs
  std::vector<TriggerPair> foundPairs_;  // scratch of FindTriggerPairs
  std::vector<TriggerPair> freshPairs_;  // scratch of FindTriggerPairs: those of stale colliders
  std::vector<Collider2D*> staleColliders_;  // each with contactsStale_ set
  std::vector<TriggerEvent> triggerEvents_;
  std::vector<TriggerEvent> deliveringTriggers_;
  std::vector<TriggerEvent> orderedEvents_;  // scratch of FindTriggerPairs
  std::vector<CollisionEvent> deliveringCollisions_;
  std::vector<CollisionEvent> collisionEvents_;
  std::unordered_map<PairKey, int, PairHash> touching_;  // solid contacts per collider pair
};

}  // namespace engine
