// The order of Box2D's broad-phase tree.
//
// Box2D inserts each new proxy into its tree one at a time, choosing the place by a local cost and
// then rotating for height only. A level loads as several sweeps along its length (the tile ground,
// one long box, then the planks, the enemies, the coins, each left to right), and that order builds a
// tree whose nodes overlap more the longer the level is: every query (the movers' rays, the trigger
// pairs, Box2D's own pair search) visited up to twice as many nodes at four times the length, so a
// frame cost more than what moves. After a batch of new colliders the static bodies are therefore
// inserted again, in the order of a space-filling curve over their centres, which gives a tree whose
// queries cost about log n. The tree's shape is part of no result, since queries sort what they return;
// bodies that touch anything are left where they are, so no contact ends or begins again. It runs right
// after a step, when Box2D has just emptied its list of moved proxies: removing a proxy searches that
// list, which just after a load holds every new proxy.
#include <algorithm>
#include <cstdint>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// The tree is reordered at the next step once this many proxies, and at least half of all it holds, are
// new since the last reorder: a reorder then re-inserts at most twice what was added, so its cost is
// spread over the insertions, and a few projectiles made during play never cause one.
constexpr int kMinNewProxies = 64;

// Spreads the low 16 bits of `v` to the even bits.
uint32_t SpreadBits(uint32_t v) {
  v &= 0xffff;
  v = (v | (v << 8)) & 0x00ff00ff;
  v = (v | (v << 4)) & 0x0f0f0f0f;
  v = (v | (v << 2)) & 0x33333333;
  v = (v | (v << 1)) & 0x55555555;
  return v;
}

b2AABB BodyBox(const b2Body& body) {
  b2AABB box = body.GetFixtureList()->GetAABB(0);
  for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
    for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) box.Combine(f->GetAABB(child));
  return box;
}

// Position of the body's centre along a Z-order curve over `bounds`, with square cells so that a long
// level is walked along its length.
uint32_t CurveKey(const b2Body& body, const b2AABB& bounds) {
  b2Vec2 extent = bounds.upperBound - bounds.lowerBound;
  float scale = 65535.0f / std::max({extent.x, extent.y, 1e-3f});
  b2Vec2 at = BodyBox(body).GetCenter() - bounds.lowerBound;
  auto cell = [scale](float v) { return uint32_t(std::clamp(v * scale, 0.0f, 65535.0f)); };
  return SpreadBits(cell(at.x)) << 1 | SpreadBits(cell(at.y));
}

uint64_t SerialOf(const b2Body& body) {
  const Collider2D* c = PhysicsWorld::ColliderOf(body.GetFixtureList());
  return c ? c->serial() : 0;
}

}  // namespace

void PhysicsWorld::CountNewProxies(const Collider2D& c) {
  for (const b2Fixture* f : c.fixtures_) proxiesSinceReorder_ += f->GetShape()->GetChildCount();
}

void PhysicsWorld::ReorderBroadPhaseWhenDue() {
  int proxies = broadPhase().GetProxyCount();
  if (proxiesSinceReorder_ < kMinNewProxies || 2 * proxiesSinceReorder_ < proxies) return;
  proxiesSinceReorder_ = 0;
  if (!hasBounds_) return;
  // Keyed while every proxy still exists: a body's box is read from its proxies.
  std::vector<std::pair<uint64_t, b2Body*>>& resting = reorderScratch_;
  resting.clear();
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_staticBody && b->IsEnabled() && b->GetFixtureList() && !b->GetContactList())
      resting.push_back({uint64_t(CurveKey(*b, bounds_)) << 32 | (SerialOf(*b) & 0xffffffff), b});
  std::sort(resting.begin(), resting.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& [key, b] : resting) b->SetEnabled(false);
  for (const auto& [key, b] : resting) b->SetEnabled(true);
  resting.clear();
}

}  // namespace engine
