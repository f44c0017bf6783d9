// Contacts: Box2D's callbacks only count and record solid contacts during the step; trigger overlaps are
// found after the step; both are handed to components once the world is consistent again.
//
// Why triggers are computed here rather than by Box2D sensors: Box2D makes contacts only where at least
// one body is dynamic, but in this game characters move by their transforms and have no bodies, and
// zones must still see them. Giving every such collider a dynamic body would let bodies wake, sleep and
// push each other for no reason. Instead, after each step every collider that moved or changed since the
// last step (a stale one) asks the broad-phase for fixtures near its own and tests the shapes exactly
// (b2Distance, without Box2D's polygon skin); pairs of which neither side is stale cannot have changed
// and are kept as they are. The new set of overlapping pairs is compared with the previous step's to make
// enter, stay and exit, so resting pairs hear of their stay without any query. Trigger fixtures are
// Box2D sensors that the contact filter keeps out of Box2D's own contact list.
#include <algorithm>
#include <numeric>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Engine components that never handle contacts; skipping them keeps objects holding many colliders
// (a tile layer) cheap to notify.
bool HandlesNoContacts(const Component& c) {
  static const ComponentType* const kSilent[] = {
      &TypeRegistry::Of<BoxCollider2D>(), &TypeRegistry::Of<CircleCollider2D>(),
      &TypeRegistry::Of<PolygonCollider2D>(), &TypeRegistry::Of<EdgeCollider2D>(),
      &TypeRegistry::Of<Rigidbody2D>()};
  return std::find(std::begin(kSilent), std::end(kSilent), c.type()) != std::end(kSilent);
}

bool Alive(const SceneObject& o) {
  return !o.IsDestroyed() && o.activeInHierarchy();
}

// Calls `notify` on every component of the collider's object and, when different, of its body's object.
// Components are visited by index: ones added meanwhile are reached too, and the object is held alive.
template <class F, class StillValid>
void NotifySide(Collider2D& own, const F& notify, const StillValid& stillValid) {
  SceneObject* objects[2] = {&own.gameObject(), nullptr};
  if (Rigidbody2D* rb = own.attachedRigidbody(); rb && &rb->gameObject() != objects[0])
    objects[1] = &rb->gameObject();
  for (SceneObject* o : objects) {
    if (!o || !Alive(*o)) continue;
    auto keep = o->shared_from_this();
    for (size_t i = 0; i < o->components().size(); ++i) {
      if (!stillValid()) return;
      std::shared_ptr<Component> c = o->components()[i];
      if (!HandlesNoContacts(*c)) notify(*c);
    }
  }
}

}  // namespace

void physics_internal::DistanceShape::Set(const b2Shape& shape, int child) {
  proxy.Set(&shape, child);
  radius = shape.GetType() == b2Shape::e_circle ? shape.m_radius : 0;
}

float physics_internal::ShapeGap(const DistanceShape& a, const b2Transform& xfA, const DistanceShape& b,
                                 const b2Transform& xfB) {
  b2DistanceInput input;
  input.proxyA = a.proxy;
  input.proxyB = b.proxy;
  input.transformA = xfA;
  input.transformB = xfB;
  input.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return output.distance - a.radius - b.radius;
}

PhysicsWorld::PairKey PhysicsWorld::KeyOf(const Collider2D& a, const Collider2D& b) {
  return a.serial_ < b.serial_ ? PairKey{a.serial_, b.serial_} : PairKey{b.serial_, a.serial_};
}

// --- Box2D callbacks (inside the step: record only) ---------------------------------------------

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  if (fa->IsSensor() || fb->IsSensor()) return false;
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  return a && b && PhysicsSettings::LayersCollide(a->syncedLayer_, b->syncedLayer_);
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b || fa->IsSensor() || fb->IsSensor()) return;
  // One enter per pair of colliders, however many pieces or chain segments touch.
  if (++touching_[KeyOf(*a, *b)] != 1) return;
  CollisionEvent e{a->weak_from_this(), b->weak_from_this(), a, b, {}, {}, 0, {}};
  b2WorldManifold world;
  contact->GetWorldManifold(&world);
  e.normal = FromB2(world.normal);
  e.count = std::min(contact->GetManifold()->pointCount, 2);
  Vec2 centre;
  for (int i = 0; i < e.count; ++i) {
    e.points[i] = {FromB2(world.points[i]), e.normal, world.separations[i]};
    centre += e.points[i].point / float(e.count);
  }
  b2Vec2 at = ToB2(centre);
  e.relativeVelocity = FromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(at) -
                              fa->GetBody()->GetLinearVelocityFromWorldPoint(at));
  collisionEvents_.push_back(std::move(e));
}

void PhysicsWorld::EndContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  auto it = touching_.find(KeyOf(*a, *b));
  if (it != touching_.end() && --it->second <= 0) touching_.erase(it);
}

// --- triggers (after the step) ------------------------------------------------------------------

void PhysicsWorld::MarkContactsStale(Collider2D& c) {
  if (c.contactsStale_) return;
  c.contactsStale_ = true;
  c.staleSlot_ = int(staleColliders_.size());
  staleColliders_.push_back(&c);
}

// The pairs of a stale collider: with any collider when it is a trigger, else with triggers only.
void PhysicsWorld::FindPairsOf(Collider2D& c, std::vector<TriggerPair>& found) {
  const b2BroadPhase& bp = broadPhase();
  struct Finder {
    const b2BroadPhase* bp;
    Collider2D* own;
    const b2AABB* box;
    const DistanceShape* shape;
    const b2Transform* xf;
    std::vector<TriggerPair>* found;
    bool QueryCallback(int32 proxyId) {
      auto* proxy = static_cast<b2FixtureProxy*>(bp->GetUserData(proxyId));
      Collider2D* other = ColliderOf(proxy->fixture);
      if (!other || other == own || &other->gameObject() == &own->gameObject()) return true;
      if (!own->isTrigger_ && !other->isTrigger_) return true;
      if (other->body_ && other->body_ == own->body_) return true;  // parts of one body
      if (!PhysicsSettings::LayersCollide(own->gameObject().layer(), other->gameObject().layer()))
        return true;
      if (!b2TestOverlap(*box, proxy->aabb)) return true;
      DistanceShape otherShape;
      otherShape.Set(*proxy->fixture->GetShape(), proxy->childIndex);
      if (ShapeGap(*shape, *xf, otherShape, proxy->fixture->GetBody()->GetTransform()) > kTouchGap)
        return true;
      Collider2D* first = own->serial_ < other->serial_ ? own : other;
      Collider2D* second = first == own ? other : own;
      found->push_back({KeyOf(*first, *second), first, second, first->weak_from_this(),
                        second->weak_from_this(), false, false});
      return true;
    }
  };
  for (b2Fixture* f : c.fixtures_)
    for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      DistanceShape shape;
      shape.Set(*f->GetShape(), child);
      Finder finder{&bp, &c, &f->GetAABB(child), &shape, &f->GetBody()->GetTransform(), &found};
      bp.Query(&finder, f->GetAABB(child));
    }
}

void PhysicsWorld::FindTriggerPairs() {
  // Only the pairs of stale colliders are sorted; the kept ones are in key order already, and the two
  // lists are merged. Sorting both together cost more than linear in the resting pairs.
  DropEndedPairs();
  std::vector<TriggerPair>& fresh = freshPairs_;
  fresh.clear();
  for (Collider2D* c : staleColliders_) FindPairsOf(*c, fresh);
  auto byKey = [](const TriggerPair& x, const TriggerPair& y) { return x.key < y.key; };
  std::sort(fresh.begin(), fresh.end(), byKey);
  fresh.erase(std::unique(fresh.begin(), fresh.end(), [](auto& x, auto& y) { return x.key == y.key; }),
              fresh.end());
  std::vector<TriggerPair>& found = foundPairs_;
  found.clear();
  auto kept = pairs_.begin();
  auto nextKept = [&] {
    while (kept != pairs_.end() && (kept->a->contactsStale_ || kept->b->contactsStale_)) ++kept;
  };
  nextKept();
  for (const TriggerPair& p : fresh) {
    for (; kept != pairs_.end() && kept->key < p.key; ++kept, nextKept()) found.push_back(*kept);
    found.push_back(p);
  }
  for (; kept != pairs_.end(); ++kept, nextKept()) found.push_back(*kept);
  fresh.clear();
  for (Collider2D* c : staleColliders_) c->contactsStale_ = false;
  staleColliders_.clear();

  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < found.size()) {
    if (j == found.size() || (i < pairs_.size() && pairs_[i].key < found[j].key)) {
      triggerEvents_.push_back({TriggerPhase::Exit, pairs_[i++], 0});
    } else if (i == pairs_.size() || found[j].key < pairs_[i].key) {
      triggerEvents_.push_back({TriggerPhase::Enter, found[j], j});
      ++j;
    } else {
      found[j].enteredA = pairs_[i].enteredA;
      found[j].enteredB = pairs_[i].enteredB;
      // Two far objects resting together hear nothing each step: far things cost nothing per frame.
      if (!(found[j].a->asleep() && found[j].b->asleep()))
        triggerEvents_.push_back({TriggerPhase::Stay, found[j], j});
      ++j;
      ++i;
    }
  }
  for (const TriggerPair& p : pairs_) p.a->inTriggerPair_ = p.b->inTriggerPair_ = false;
  for (const TriggerPair& p : found) p.a->inTriggerPair_ = p.b->inTriggerPair_ = true;
  pairs_.swap(found);
  // Exits, then enters, then stays, each kept in key order: a stable ordering by phase that, unlike
  // std::stable_sort, needs no buffer of its own.
  orderedEvents_.clear();
  for (TriggerPhase phase : {TriggerPhase::Exit, TriggerPhase::Enter, TriggerPhase::Stay})
    for (const TriggerEvent& e : triggerEvents_)
      if (e.phase == phase) orderedEvents_.push_back(e);
  triggerEvents_.swap(orderedEvents_);
  orderedEvents_.clear();
}

PhysicsWorld::TriggerPair* PhysicsWorld::CurrentPair(const PairKey& key, size_t slot) {
  // Keys are unique: a pair still at the slot it was delivered from is the current one. Only a handler
  // that ends pairs moves the others, and then they are looked up.
  if (slot < pairs_.size() && pairs_[slot].key == key) return pairs_[slot].ended ? nullptr : &pairs_[slot];
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                             [](const TriggerPair& p, const PairKey& k) { return p.key < k; });
  return it != pairs_.end() && it->key == key && !it->ended ? &*it : nullptr;
}

void PhysicsWorld::EndTriggerPairsOf(Collider2D& c) {
  if (!c.inTriggerPair_) return;
  c.inTriggerPair_ = false;
  std::vector<TriggerPair> ended;
  if (pairsIndexed_)
    MarkPairsOfEnded(c, ended);
  else
    std::erase_if(pairs_, [&](const TriggerPair& p) {
      bool mine = p.a == &c || p.b == &c;
      if (mine) ended.push_back(p);
      return mine;
    });
  for (const TriggerPair& p : ended) DeliverTrigger(TriggerPhase::Exit, p, 0);
}

// In key order, as the search gives them: the pairs where the collider is the second (their first
// serials are lower), then those where it is the first.
void PhysicsWorld::MarkPairsOfEnded(Collider2D& c, std::vector<TriggerPair>& ended) {
  auto end = [&ended](TriggerPair& p) {
    if (p.ended) return;
    p.ended = true;
    ended.push_back(p);
  };
  auto bySecond = [this](size_t slot, uint64_t serial) { return pairs_[slot].key.second < serial; };
  auto second = std::lower_bound(pairsBySecond_.begin(), pairsBySecond_.end(), c.serial_, bySecond);
  for (; second != pairsBySecond_.end() && pairs_[*second].key.second == c.serial_; ++second)
    end(pairs_[*second]);
  auto byKey = [](const TriggerPair& p, const PairKey& k) { return p.key < k; };
  auto first = std::lower_bound(pairs_.begin(), pairs_.end(), PairKey{c.serial_, 0}, byKey);
  for (; first != pairs_.end() && first->key.first == c.serial_; ++first) end(*first);
}

// While a scene is torn down its colliders leave one after another; searching every pair for each of
// them would cost the square of what the scene holds. The pairs are indexed once by their second
// collider instead (the first ones are in order already), ended pairs are only marked, and the next
// step drops them.
void PhysicsWorld::IndexPairsBySecond() {
  pairsBySecond_.resize(pairs_.size());
  std::iota(pairsBySecond_.begin(), pairsBySecond_.end(), size_t(0));
  std::sort(pairsBySecond_.begin(), pairsBySecond_.end(), [this](size_t x, size_t y) {
    const PairKey &p = pairs_[x].key, &q = pairs_[y].key;
    return std::pair(p.second, p.first) < std::pair(q.second, q.first);
  });
  pairsIndexed_ = true;
}

void PhysicsWorld::DropEndedPairs() {
  if (!pairsIndexed_) return;
  pairsIndexed_ = false;
  pairsBySecond_.clear();
  std::erase_if(pairs_, [](const TriggerPair& p) { return p.ended; });
}

// --- delivery -----------------------------------------------------------------------------------

void PhysicsWorld::Deliver() {
  // Handlers may enable, disable, destroy or move anything: work from copies and re-check each record.
  // The lists are swapped rather than moved so that their storage is reused from step to step.
  deliveringTriggers_.swap(triggerEvents_);
  deliveringCollisions_.swap(collisionEvents_);
  for (const TriggerEvent& e : deliveringTriggers_) DeliverTrigger(e.phase, e.pair, e.slot);
  for (const CollisionEvent& e : deliveringCollisions_) DeliverCollision(e);
  deliveringTriggers_.clear();
  deliveringCollisions_.clear();
}

void PhysicsWorld::DeliverTrigger(TriggerPhase phase, const TriggerPair& pair, size_t slot) {
  auto keepA = pair.aliveA.lock();
  auto keepB = pair.aliveB.lock();
  if (!keepA || !keepB) return;
  auto call = [phase](Collider2D& other) {
    return [phase, &other](Component& c) {
      if (phase == TriggerPhase::Enter)
        c.OnTriggerEnter2D(other);
      else if (phase == TriggerPhase::Stay)
        c.OnTriggerStay2D(other);
      else
        c.OnTriggerExit2D(other);
    };
  };
  if (phase == TriggerPhase::Exit) {
    auto always = [] { return true; };
    if (pair.enteredA) NotifySide(*pair.a, call(*pair.b), always);
    if (pair.enteredB) NotifySide(*pair.b, call(*pair.a), always);
    return;
  }
  // Enter and stay only while the pair still overlaps: a handler may have ended it meanwhile.
  auto current = [&] { return CurrentPair(pair.key, slot) != nullptr; };
  for (bool sideA : {true, false}) {
    TriggerPair* live = CurrentPair(pair.key, slot);
    if (!live) return;
    if (phase == TriggerPhase::Enter) (sideA ? live->enteredA : live->enteredB) = true;
    NotifySide(sideA ? *pair.a : *pair.b, call(sideA ? *pair.b : *pair.a), current);
  }
}

void PhysicsWorld::DeliverCollision(const CollisionEvent& e) {
  auto keepA = e.aliveA.lock();
  auto keepB = e.aliveB.lock();
  if (!keepA || !keepB) return;
  auto seenFrom = [&e](Collider2D& own, Collider2D& other, float sign) {
    Collision2D c;
    c.collider = &other;
    c.otherCollider = &own;
    c.rigidbody = other.attachedRigidbody();
    c.gameObject = &other.gameObject();
    c.normal = e.normal * sign;
    c.relativeVelocity = e.relativeVelocity * -sign;
    c.contactCount = e.count;
    for (int i = 0; i < e.count; ++i) {
      c.contacts[i] = {e.points[i].point, c.normal, e.points[i].separation};
      c.point += e.points[i].point / float(e.count);
    }
    return c;
  };
  auto always = [] { return true; };
  // Box2D's normal points from a to b; each side is told the normal pointing toward itself.
  Collision2D forA = seenFrom(*e.a, *e.b, -1);
  NotifySide(
      *e.a, [&](Component& c) { c.OnCollisionEnter2D(forA); }, always);
  Collision2D forB = seenFrom(*e.b, *e.a, 1);
  NotifySide(
      *e.b, [&](Component& c) { c.OnCollisionEnter2D(forB); }, always);
}

}  // namespace engine
