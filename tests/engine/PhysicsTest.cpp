// The 2D physics: queries against each shape kind, colliders following their transforms, trigger and
// collision notifications, bodies, layers and the settings file.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastBatch.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// The length of one step in seconds. Fifty steps make one second, which the distances expected in
// the body tests rest on.
constexpr float kStep = 0.02f;
const float kRoot2 = std::sqrt(2.0f);

// Notifications of the probes, in the order of delivery. Some tests compare the whole list, others
// count single entries.
std::vector<std::string> g_events;

// Records every contact notification as "Receiver.Kind(Other)".
class ContactProbe : public Component {
 public:
  // Copies are kept so that a test can look at a contact after the step. They hold pointers to
  // objects and colliders, so they are of use only while those live.
  std::vector<Collision2D> collisions;
  // Called after the event has been noted, so whatever the handler sets off appears in the log
  // behind the notification that caused it.
  std::function<void(ContactProbe&, Collider2D&)> onEnter;
  std::function<void(ContactProbe&, const Collision2D&)> onCollision;

  void OnTriggerEnter2D(Collider2D& other) override {
    Note("Enter", other);
    if (onEnter) onEnter(*this, other);
  }
  void OnTriggerStay2D(Collider2D& other) override { Note("Stay", other); }
  void OnTriggerExit2D(Collider2D& other) override { Note("Exit", other); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    collisions.push_back(c);
    g_events.push_back(gameObject().name + ".Collision(" + c.gameObject->name + ")");
    if (onCollision) onCollision(*this, c);
  }

 private:
  void Note(const char* kind, Collider2D& other) {
    g_events.push_back(gameObject().name + "." + kind + "(" + other.gameObject().name + ")");
  }
};

// Counts exact matches wherever they stand in the log, for tests where the order is not the point.
int Count(const std::string& event) {
  return int(std::count(g_events.begin(), g_events.end(), event));
}

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

}  // namespace

INKBLADE_COMPONENT(ContactProbe)

class PhysicsTest : public testing_support::WorldTest {
 protected:
  // Layer tables, trigger setting and log are shared by the whole process, so each test begins by
  // putting them back. The log is cleared last.
  void SetUp() override {
    WorldTest::SetUp();
    PhysicsSettings::ResetToDefaults();
    Physics::Reset();
    g_events.clear();
  }
  // Quiet is switched off here as well, which covers tests that turn it on and leave it on, or
  // stop early at a failed check.
  void TearDown() override {
    WorldTest::TearDown();
    Physics::Reset();
    PhysicsSettings::ResetToDefaults();
    Log::SetQuiet(false);
  }

  // Layer and position are set before the caller adds a collider, so the collider is created where
  // it is meant to be.
  SceneObject& Object(const std::string& name, Vec2 position, int layer = 0, SceneObject* parent = nullptr) {
    SceneObject& o = scene().CreateObject(name, parent);
    o.SetLayer(layer);
    o.SetPosition({position.x, position.y, 0});
    return o;
  }
  // Size and trigger flag are given after the component exists, so each box built here also passes
  // through a change of a live collider.
  BoxCollider2D& Box(const std::string& name, Vec2 position, Vec2 size, int layer = 0, bool trigger = false) {
    SceneObject& o = Object(name, position, layer);
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return box;
  }
  // Runs the physics alone. No frame passes, so Start and Update of components do not run and
  // marked objects are not flushed.
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) Physics::Simulate(kStep);
  }
};

// --- queries --------------------------------------------------------------------------------------

// One collider of each kind on its own row, plus a trigger and an object on "Ignore Raycast".
class PhysicsQueryTest : public PhysicsTest {
 protected:
  // The colliders stand ten units apart on the y axis, so a cast along one row meets that row's
  // collider alone. Seen from above at x = 0 their surfaces lie at 51, 41, 30, 19, 11 and 1.
  void SetUp() override {
    PhysicsTest::SetUp();
    Box("Box", {0, 0}, {2, 2});
    Object("Circle", {0, 10}).AddComponent<CircleCollider2D>().SetRadius(1);
    // An L: a bar along the bottom and an arm up the left side; its convex hull would cover the notch.
    Object("Poly", {0, 20})
        .AddComponent<PolygonCollider2D>()
        .SetPoints({{-2, -2}, {2, -2}, {2, -1}, {-1, -1}, {-1, 2}, {-2, 2}});
    // Two segments that join at (0, 30), so a vertical cast at x = 0 meets the joint and could
    // wrongly count the collider twice.
    Object("Edge", {0, 30}).AddComponent<EdgeCollider2D>().SetPoints({{-2, 0}, {0, 0}, {2, 0}});
    Box("Zone", {0, 40}, {2, 2}, 4, true);
    Box("Ignored", {0, 50}, {2, 2}, 2);
  }
};

// One question to Raycast or Linecast with its answer. The distance is not used for a line, whose
// length is the gap between its ends, and the last fields do not matter when no hit is expected.
struct RayCase {
  const char* name;
  bool line;  // `to` is the end of a line cast rather than a direction
  Vec2 from, to;
  float distance;
  LayerMask mask;
  bool triggers;
  const char* expect;  // "" for no hit
  float hitDistance;
  Vec2 normal;
  // Switched off for a line of no length, which has no direction for the normal to oppose.
  bool checkNormal = true;
};

// A start inside a shape gives distance 0 and a normal against the direction of the cast. An edge
// has no inside, so it is met from either side with the normal facing the start.
TEST_F(PhysicsQueryTest, RaysAndLinesAgainstEachShapeKind) {
  // Examples: off centre by 0.6, the ray meets the circle where x is -0.8, because 0.8² + 0.6² =
  // 1, so 5 - 0.8 = 4.2. From (-3, -2.95) along the diagonal it reaches x = -1 at y = -0.95, just
  // on the left face, after 2√2. Down at x = 0 the L is met on its bar, after 6; a convex hull
  // would be met after 4.
  const LayerMask all = LayerMask::All(), defaults = Physics::DefaultRaycastLayers();
  const float inf = Physics::kInfinity;
  // clang-format off
  const RayCase cases[] = {
      {"box from the left", false, {-5, 0}, {1, 0}, inf, all, true, "Box", 4, {-1, 0}},
      {"box passed above", false, {-5, 1.5f}, {1, 0}, inf, all, true, "", 0, {}},
      {"box out of reach", false, {-5, 0}, {1, 0}, 3.9f, all, true, "", 0, {}},
      {"direction need not be unit length", false, {-5, 0}, {10, 0}, 4.5f, all, true, "Box", 4, {-1, 0}},
      {"by the corner, left face", false, {-3, -2.95f}, {1, 1}, inf, all, true, "Box", 2 * kRoot2, {-1, 0}},
      {"by the corner, bottom face", false, {-2.95f, -3}, {1, 1}, inf, all, true, "Box", 2 * kRoot2, {0, -1}},
      {"start inside the box", false, {0.5f, 0}, {1, 0}, 5, all, true, "Box", 0, {-1, 0}},
      {"start inside the box going down", false, {0.5f, 0.5f}, {0, -1}, 5, all, true, "Box", 0, {0, 1}},
      {"circle head on", false, {-5, 10}, {1, 0}, inf, all, true, "Circle", 4, {-1, 0}},
      {"circle off centre", false, {-5, 10.6f}, {1, 0}, inf, all, true, "Circle", 4.2f, {-0.8f, 0.6f}},
      {"start inside the circle", false, {0, 10}, {0, 1}, 5, all, true, "Circle", 0, {0, -1}},
      {"concave polygon from above", false, {0, 25}, {0, -1}, inf, all, true, "Poly", 6, {0, 1}},
      {"concave polygon notch", false, {0.5f, 20.5f}, {-1, 0}, inf, all, true, "Poly", 1.5f, {1, 0}},
      {"start inside the polygon's arm", false, {-1.5f, 21}, {1, 0}, 5, all, true, "Poly", 0, {-1, 0}},
      {"edge from above", false, {1, 35}, {0, -1}, inf, all, true, "Edge", 5, {0, 1}},
      {"edge from below", false, {1, 25.5f}, {0, 1}, inf, all, true, "Edge", 4.5f, {0, -1}},
      {"past the edge's end", false, {2.5f, 35}, {0, -1}, 10, all, true, "", 0, {}},
      {"trigger found", false, {0, 45}, {0, -1}, inf, all, true, "Zone", 4, {0, 1}},
      {"trigger passed when not counted", false, {0, 45}, {0, -1}, inf, all, false, "Edge", 15, {0, 1}},
      {"mask without the box's layer", false, {-5, 0}, {1, 0}, inf, LayerMask::Of(4), true, "", 0, {}},
      {"default mask skips Ignore Raycast", false, {-5, 50}, {1, 0}, inf, defaults, true, "", 0, {}},
      {"all layers include Ignore Raycast", false, {-5, 50}, {1, 0}, inf, all, true, "Ignored", 4, {-1, 0}},
      {"line short of the box", true, {-5, 0}, {-1.1f, 0}, 0, all, true, "", 0, {}},
      {"line reaching the box", true, {-5, 0}, {0, 0}, 0, all, true, "Box", 4, {-1, 0}},
      {"line from inside", true, {0, 0}, {5, 0}, 0, all, true, "Box", 0, {-1, 0}},
      {"line of no length inside", true, {0.2f, 0.2f}, {0.2f, 0.2f}, 0, all, true, "Box", 0, {}, false},
      {"line of no length outside", true, {3, 3}, {3, 3}, 0, all, true, "", 0, {}},
  };
  // clang-format on
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Whether triggers count is a shared setting and not an argument of the query, so it is set
    // anew for each case.
    PhysicsSettings::SetQueriesHitTriggers(c.triggers);
    auto hit =
        c.line ? Physics::Linecast(c.from, c.to, c.mask) : Physics::Raycast(c.from, c.to, c.distance, c.mask);
    // In this loop the name all means the list of hits and hides the mask of the same name above.
    // The list has to agree with the single query on the first collider.
    auto all = c.line ? Physics::LinecastAll(c.from, c.to, c.mask)
                      : Physics::RaycastAll(c.from, c.to, c.distance, c.mask);
    if (std::string(c.expect).empty()) {
      EXPECT_FALSE(hit.has_value());
      EXPECT_TRUE(all.empty());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name, c.expect);
    EXPECT_EQ(hit->collider->gameObject().name, c.expect);
    EXPECT_NEAR(hit->distance, c.hitDistance, 1e-4f);
    if (c.checkNormal) ExpectNear(hit->normal, c.normal, 1e-4f, "normal");
    // Hit distances are in world units whatever the length of the direction given, so the
    // direction is brought to unit length before the hit point is worked out.
    Vec2 along = c.line ? (c.to - c.from).Normalized() : c.to.Normalized();
    ExpectNear(hit->point, c.from + along * hit->distance, 1e-4f, "point");
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().collider, hit->collider);
  }
}

// One cast of a box or a circle with its answer. The fields from hitDistance on do not matter when
// expect is empty.
struct ShapeCase {
  const char* name;
  bool circle;
  Vec2 size;  // box size, or (radius, 0)
  float angle;
  Vec2 from, direction;
  float distance;
  bool triggers;
  const char* expect;
  float hitDistance;
  Vec2 normal;
  Vec2 point;  // checked when not NaN
};

// The distance is how far the centre travels, not the gap between centre and surface: a box of
// half width 0.5 starting at x = -5 stops 3.5 on, with its front at -1. A cast with no travel
// becomes an overlap check and gives distance 0.
TEST_F(PhysicsQueryTest, ShapeCastsAgainstEachShapeKind) {
  // h is half of √2 and serves twice: as the reach of a unit box turned by 45 degrees, so that it
  // stops after 4 - h, and as each part of a diagonal unit normal.
  const float inf = Physics::kInfinity, none = NAN, h = 0.5f * kRoot2;
  // clang-format off
  const ShapeCase cases[] = {
      {"box into box", false, {1, 1}, 0, {-5, 0}, {1, 0}, inf, true, "Box", 3.5f, {-1, 0}, {-1, none}},
      {"turned box into box", false, {1, 1}, 45, {-5, 0}, {1, 0}, inf, true, "Box", 4 - h, {-1, 0}, {-1, 0}},
      {"box passing above", false, {1, 1}, 0, {-5, 1.6f}, {1, 0}, inf, true, "", 0, {}, {}},
      {"box grazing the top", false, {1, 1}, 0, {-5, 1.49f}, {1, 0}, inf, true,
       "Box", 3.5f, {-1, 0}, {-1, none}},
      {"box into the polygon's notch", false, {0.5f, 0.5f}, 0, {0.75f, 25}, {0, -1}, inf, true,
       "Poly", 5.75f, {0, 1}, {none, 19}},
      {"box onto an edge", false, {1, 1}, 0, {1, 35}, {0, -1}, inf, true, "Edge", 4.5f, {0, 1}, {none, 30}},
      {"circle into circle", true, {0.5f, 0}, 0, {-5, 10}, {1, 0}, inf, true,
       "Circle", 3.5f, {-1, 0}, {-1, 10}},
      {"circle onto the box's corner", true, {0.5f, 0}, 0, {-3, -3}, {1, 1}, inf, true,
       "Box", 2 * kRoot2 - 0.5f, {-h, -h}, {-1, -1}},
      {"circle starting in the box", true, {0.5f, 0}, 0, {0.8f, 0}, {1, 0}, 5, true,
       "Box", 0, {-1, 0}, {0.8f, 0}},
      {"circle of no travel overlapping", true, {0.3f, 0}, 0, {1.2f, 0}, {0, 0}, 0, true,
       "Box", 0, {0, 0}, {none, none}},
      {"circle of no travel clear", true, {0.3f, 0}, 0, {1.4f, 0}, {0, 0}, 0, true, "", 0, {}, {}},
      {"circle out of reach", true, {0.5f, 0}, 0, {-5, 0}, {1, 0}, 3.4f, true, "", 0, {}, {}},
      {"circle through a trigger that does not count", true, {0.25f, 0}, 0, {0, 45}, {0, -1}, inf, false,
       "Edge", 14.75f, {0, 1}, {none, 30}},
  };
  // clang-format on
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsSettings::SetQueriesHitTriggers(c.triggers);
    auto hit = c.circle
                   ? Physics::CircleCast(c.from, c.size.x, c.direction, c.distance, LayerMask::All())
                   : Physics::BoxCast(c.from, c.size, c.angle, c.direction, c.distance, LayerMask::All());
    if (std::string(c.expect).empty()) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name, c.expect);
    EXPECT_NEAR(hit->distance, c.hitDistance, 1e-3f);
    ExpectNear(hit->normal, c.normal, 1e-3f, "normal");
    // The centroid is where the centre of the cast shape stands at the hit; the point is where the
    // surfaces touch. For a ball of radius 0.5 the two lie 0.5 apart.
    ExpectNear(hit->centroid, c.from + c.direction.Normalized() * hit->distance, 1e-3f, "centroid");
    // The coordinates are checked one by one, since two flat faces touch along a stretch and the
    // place along it is not fixed.
    if (!std::isnan(c.point.x)) {
      EXPECT_NEAR(hit->point.x, c.point.x, 1e-3f);
    }
    if (!std::isnan(c.point.y)) {
      EXPECT_NEAR(hit->point.y, c.point.y, 1e-3f);
    }
  }
}

TEST_F(PhysicsQueryTest, AllHitsComeNearestFirstOncePerCollider) {
  // Straight down through every row; the ray meets the edge exactly where its two segments join.
  const char* order[] = {"Ignored", "Zone", "Edge", "Poly", "Circle", "Box"};
  // The surface each cast meets on the way down. The L counts with 19, the top of its bar, because
  // x = 0 lies in its notch and not under its arm.
  const float tops[] = {51, 41, 30, 19, 11, 1};
  auto rays = Physics::RaycastAll({0, 60}, {0, -1}, 100, LayerMask::All());
  // From 60 to -40 is a length of 100, the same as the ray's, so the distances of both can be
  // compared with the same numbers.
  auto lines = Physics::LinecastAll({0, 60}, {0, -40}, LayerMask::All());
  auto circles = Physics::CircleCastAll({0, 60}, 0.25f, {0, -1}, 100, LayerMask::All());
  auto boxes = Physics::BoxCastAll({0, 60}, {0.5f, 0.5f}, 0, {0, -1}, 100, LayerMask::All());
  // A size of six for six colliders shows both that none is missed and that the joined edge is
  // listed once.
  for (auto* hits : {&rays, &lines, &circles, &boxes}) {
    ASSERT_EQ(hits->size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ((*hits)[i].object->name, order[i]) << i;
  }
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(rays[i].distance, 60 - tops[i], 1e-4f) << order[i];
    // The fraction is the share of the full cast length: the first surface at 51 is met after 9 of
    // 100, so 0.09.
    EXPECT_NEAR(rays[i].fraction, (60 - tops[i]) / 100, 1e-5f) << order[i];
    EXPECT_NEAR(lines[i].distance, 60 - tops[i], 1e-4f) << order[i];
    // Circle and box reach 0.25 below their centre, so each surface is met that much sooner than
    // by the ray.
    EXPECT_NEAR(circles[i].distance, 60 - tops[i] - 0.25f, 1e-3f) << order[i];
    EXPECT_NEAR(boxes[i].distance, 60 - tops[i] - 0.25f, 1e-3f) << order[i];
  }
  // Unlimited distance searches everything, still nearest first.
  auto unlimited = Physics::RaycastAll({0, 60}, {0, -1}, Physics::kInfinity, LayerMask::All());
  ASSERT_EQ(unlimited.size(), 6u);
  EXPECT_NEAR(unlimited.back().distance, 59, 1e-3f);
}

// A batch gives what single rays give, for rays inside its region, rays whose reach leaves it (cast
// through the world) and rays that start inside a collider; hits beyond the reach may only be missing.
TEST_F(PhysicsQueryTest, BatchedRaysGiveTheHitsOfSingleRays) {
  // The distance is how far the ray may go and the reach how far the caller needs its hits to be
  // complete. In the last case the ray is unlimited, but hits past 1.5 may be left out.
  struct Case {
    const char* name;
    Vec2 origin, direction;
    float distance, reach;
  };
  const Case cases[] = {
      {"down through the box from above", {0.5f, 3}, {0, -1}, 5, 5},
      {"starting inside the box", {0, 0}, {1, 0}, 3, 3},
      {"sideways into the circle", {-3, 10}, {1, 0}, 6, 6},
      {"into the notch of the L", {1, 20}, {-1, 0}, 4, 4},
      {"onto the edge", {1, 31}, {0, -1}, 2, 2},
      {"into the trigger zone", {0, 43}, {0, -1}, 3, 3},
      {"missing everything", {5, 5}, {1, 1}, 2, 2},
      {"leaving the region: cast through the world", {0, 60}, {0, -1}, 100, 100},
      {"unlimited with a short reach", {0.5f, 2}, {0, -1}, Physics::kInfinity, 1.5f},
  };
  const LayerMask mask = LayerMask::All();
  for (const Case& c : cases) {
    std::vector<RaycastHit2D> single = Physics::RaycastAll(c.origin, c.direction, c.distance, mask);
    // The region ends at y = 45, so the ray that starts at y = 60 begins outside it. A new batch
    // is made for each case, so no case leans on the results of another.
    RaycastBatch batch({{-4, -4}, {4, 45}}, mask);
    std::vector<RaycastHit2D> batched = batch.RaycastAll(c.origin, c.direction, c.distance, c.reach);
    // Counts the single hits up to the reach. They come nearest first, so these are the front of
    // the list and can be compared with the batch index by index.
    size_t within = 0;
    while (within < single.size() && single[within].distance <= c.reach) ++within;
    ASSERT_GE(batched.size(), within) << c.name;
    for (size_t i = 0; i < within; ++i) {
      EXPECT_EQ(batched[i].collider, single[i].collider) << c.name << " hit " << i;
      // Compared exactly, without a tolerance: a batch has to give the same numbers, not just
      // close ones.
      EXPECT_EQ(batched[i].distance, single[i].distance) << c.name << " hit " << i;
      EXPECT_EQ(batched[i].fraction, single[i].fraction) << c.name << " hit " << i;
      EXPECT_EQ(batched[i].normal, single[i].normal) << c.name << " hit " << i;
      EXPECT_EQ(batched[i].point, single[i].point) << c.name << " hit " << i;
    }
    // With the reach equal to the full distance nothing may be left out, so the two lists must
    // have the same length.
    if (c.reach == c.distance) {
      EXPECT_EQ(batched.size(), single.size()) << c.name;
    }
  }
}

TEST_F(PhysicsTest, BatchSeesOnlyItsMaskAndWhatMovedBeforeIt) {
  Box("Ground", {0, 0}, {4, 1}, 3);
  BoxCollider2D& other = Box("Other", {0, 0}, {4, 1}, 5);
  // Moved without a step before the batch is made. Its top is now at -0.5, within the ray's length
  // of 4, so it would be a second hit if the batch passed over its mask.
  other.gameObject().SetPosition({0, -1, 0});
  RaycastBatch batch({{-3, -3}, {3, 3}}, LayerMask::Of(3));
  const auto& hits = batch.RaycastAll({0, 2}, {0, -1}, 4);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].object->name, "Ground");
  // The ground's top is at 0.5 and the ray starts at 2, which leaves 1.5.
  EXPECT_NEAR(hits[0].distance, 1.5f, 1e-5f);
}

// Moving one object among many, or a parent of a collider, is seen by the next query without a step.
TEST_F(PhysicsTest, QueriesSeeWhatMovedSinceTheLastOne) {
  // The still boxes lie at y = 10, off the ray's line at y = 0. They make the world large enough
  // that one moved collider is a small part of it.
  for (int i = 0; i < 50; ++i) Box("Still", {float(i) * 3, 10}, {1, 1});
  SceneObject& parent = Object("Parent", {0, 0});
  SceneObject& child = Object("Child", {0, 0}, 0, &parent);
  child.AddComponent<BoxCollider2D>().SetSize({1, 1});
  // Gives the x of the first surface along the axis, or -100 for a miss, a value that a ray
  // starting at -10 cannot return.
  auto firstAlongX = [] {
    auto hit = Physics::Raycast({-10, 0}, {1, 0}, 100);
    return hit ? hit->point.x : -100.0f;
  };
  EXPECT_NEAR(firstAlongX(), -0.5f, 1e-5f);
  parent.SetPosition({4, 0, 0});
  EXPECT_NEAR(firstAlongX(), 3.5f, 1e-5f);
  child.SetLocalPosition({-2, 0, 0});
  // The parent stands at 4 and the child at -2 from it, so its centre is at 2 and its left face at
  // 1.5.
  EXPECT_NEAR(firstAlongX(), 1.5f, 1e-5f);
  SceneObject& grandparent = Object("Grandparent", {0, 0});
  // The new parent stands at the origin, so nothing moves yet. Shifting it by 1 then has to reach
  // the collider through two levels: 1.5 becomes 2.5.
  parent.SetParent(&grandparent);
  grandparent.SetPosition({1, 0, 0});
  EXPECT_NEAR(firstAlongX(), 2.5f, 1e-5f);
}

// One overlap query with the names it must find, in the order they are returned. The size and
// angle are unused for a point, and the angle for a circle.
struct OverlapCase {
  const char* name;
  enum { Point, Circle, Box } kind;
  Vec2 centre, size;  // box size, or (radius, 0)
  float angle;
  bool triggers;
  std::vector<std::string> expect;
};

// An edge has no area, so a point on it finds nothing while a circle across it does. A unit box
// centred at 11.6 reaches down to 11.1 upright, above the circle's top at 11, but turned by 45
// degrees it reaches about 10.89 and touches.
TEST_F(PhysicsQueryTest, OverlapsAgainstEachShapeKind) {
  // clang-format off
  const OverlapCase cases[] = {
      {"point in the box", OverlapCase::Point, {0.5f, 0.5f}, {}, 0, true, {"Box"}},
      {"point beside the box", OverlapCase::Point, {1.5f, 0}, {}, 0, true, {}},
      {"point in the circle", OverlapCase::Point, {0, 10.9f}, {}, 0, true, {"Circle"}},
      {"point in the polygon's notch", OverlapCase::Point, {0.5f, 20.5f}, {}, 0, true, {}},
      {"point in the polygon's bar", OverlapCase::Point, {0.5f, 18.5f}, {}, 0, true, {"Poly"}},
      {"point on an edge", OverlapCase::Point, {1, 30}, {}, 0, true, {}},
      {"point in a trigger", OverlapCase::Point, {0, 40}, {}, 0, true, {"Zone"}},
      {"point in a trigger that does not count", OverlapCase::Point, {0, 40}, {}, 0, false, {}},
      {"circle over the box's side", OverlapCase::Circle, {1.2f, 0}, {0.25f, 0}, 0, true, {"Box"}},
      {"circle clear of the box", OverlapCase::Circle, {1.3f, 0}, {0.25f, 0}, 0, true, {}},
      {"circle across an edge", OverlapCase::Circle, {1, 30.2f}, {0.25f, 0}, 0, true, {"Edge"}},
      {"turned box reaching the circle", OverlapCase::Box, {0, 11.6f}, {1, 1}, 45, true, {"Circle"}},
      {"upright box short of the circle", OverlapCase::Box, {0, 11.6f}, {1, 1}, 0, true, {}},
      {"tall box over two rows", OverlapCase::Box, {0, 5}, {1, 12.2f}, 0, true, {"Box", "Circle"}},
  };
  // clang-format on
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsSettings::SetQueriesHitTriggers(c.triggers);
    std::vector<Collider2D*> found;
    Collider2D* first = nullptr;
    if (c.kind == OverlapCase::Point) {
      found = Physics::OverlapPointAll(c.centre, LayerMask::All());
      first = Physics::OverlapPoint(c.centre, LayerMask::All());
    } else if (c.kind == OverlapCase::Circle) {
      found = Physics::OverlapCircleAll(c.centre, c.size.x, LayerMask::All());
      first = Physics::OverlapCircle(c.centre, c.size.x, LayerMask::All());
    } else {
      found = Physics::OverlapBoxAll(c.centre, c.size, c.angle, LayerMask::All());
      first = Physics::OverlapBox(c.centre, c.size, c.angle, LayerMask::All());
    }
    std::vector<std::string> names;
    for (Collider2D* f : found) names.push_back(f->gameObject().name);
    EXPECT_EQ(names, c.expect);
    // The single query has to return the first entry of the full list, or null when the list is
    // empty.
    EXPECT_EQ(first, found.empty() ? nullptr : found.front());
  }
}

// No step runs in this test. Each change has to be seen by the ray that follows it, which starts
// at x = -10 and measures to the left face.
TEST_F(PhysicsTest, QueriesSeeTransformAndLayerChangesBeforeAnyStep) {
  BoxCollider2D& box = Box("Box", {0, 0}, {2, 2});
  SceneObject& o = box.gameObject();
  // Gives -1 for a miss, which no real distance can be.
  auto distance = [](LayerMask mask = LayerMask::All()) {
    auto hit = Physics::Raycast({-10, 0}, {1, 0}, 100, mask);
    return hit ? hit->distance : -1.0f;
  };
  EXPECT_NEAR(distance(), 9, 1e-4f);
  o.SetPosition({3, 0, 0});
  EXPECT_NEAR(distance(), 12, 1e-4f);
  o.SetLocalScale({2, 1, 1});
  // Doubled in x, the box reaches 2 from its centre at 3, so its left face is at 1.
  EXPECT_NEAR(distance(), 11, 1e-4f);
  box.SetSize({4, 2});
  // A width of 4 at scale 2 reaches 4 from the centre, which puts the face at -1.
  EXPECT_NEAR(distance(), 9, 1e-4f);
  box.SetOffset({1, 0});
  // The offset is scaled with the object, so 1 becomes 2 and the face moves from -1 to 1.
  EXPECT_NEAR(distance(), 11, 1e-4f);
  o.SetLayer(4);
  EXPECT_EQ(distance(LayerMask::Of(0)), -1);
  EXPECT_NEAR(distance(LayerMask::Of(4)), 11, 1e-4f);
  box.SetEnabled(false);
  EXPECT_EQ(distance(), -1);
  // The collider is switched on again first, so the miss that follows comes from the inactive
  // object alone.
  box.SetEnabled(true);
  o.SetActive(false);
  EXPECT_EQ(distance(), -1);
}

// A parent transform and where it must put the child's box. The expected rectangle is the upright
// one around the box, which matches the box itself only where axisAligned is set.
struct PlacementCase {
  const char* name;
  Vec3 parentEuler, parentScale;
  Rect expect;  // the child's box in the world
  bool axisAligned;
};

// In the plain case the child stands at x = 12 and its box centre at 12.5, which gives 11.5 to
// 13.5. Mirrored, both offsets point the other way: 10 - 2 - 0.5 = 7.5, so 6.5 to 8.5. Scaling by
// 2 in x stretches offsets and size alike: centre 15, from 13 to 17.
TEST_F(PhysicsTest, ChildCollidersFollowTurnedScaledAndMirroredParents) {
  // Parent at (10, 0); child at local (2, 0) with a 2x1 box offset by (0.5, 0) in its own space.
  const float c30 = std::cos(30 * kDeg2Rad), s30 = std::sin(30 * kDeg2Rad);
  // In this case the child's local x axis points along (-c30, -s30) in the world, so the two units
  // to the child and the half unit to its box centre are both subtracted.
  const Vec2 mt{10 - 2 * c30, -2 * s30};           // child position under the mirrored, turned parent
  const float mtx = 0.5f * c30, mty = 0.5f * s30;  // its box's offset, mirrored and turned
  // A turned box of half size 1 by 0.5 spans the sum of what both of its sides contribute along
  // each axis.
  const float mhx = c30 + 0.5f * s30, mhy = s30 + 0.5f * c30;  // and half extents
  // clang-format off
  const PlacementCase cases[] = {
      {"plain", {0, 0, 0}, {1, 1, 1}, {{11.5f, -0.5f}, {13.5f, 0.5f}}, true},
      {"mirrored by a negative x scale", {0, 0, 0}, {-1, 1, 1}, {{6.5f, -0.5f}, {8.5f, 0.5f}}, true},
      {"mirrored by a half turn about y", {0, 180, 0}, {1, 1, 1}, {{6.5f, -0.5f}, {8.5f, 0.5f}}, true},
      {"quarter turn about z", {0, 0, 90}, {1, 1, 1}, {{9.5f, 1.5f}, {10.5f, 3.5f}}, true},
      {"scaled", {0, 0, 0}, {2, 3, 1}, {{13, -1.5f}, {17, 1.5f}}, true},
      {"mirrored and turned", {0, 180, 30}, {1, 1, 1},
       {{mt.x - mtx - mhx, mt.y - mty - mhy}, {mt.x - mtx + mhx, mt.y - mty + mhy}}, false},
  };
  // clang-format on
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& parent = Object("Parent", {10, 0});
    parent.SetLocalEulerAngles(c.parentEuler);
    parent.SetLocalScale(c.parentScale);
    SceneObject& child = scene().CreateObject("Child", &parent);
    child.SetLocalPosition({2, 0, 0});
    auto& box = child.AddComponent<BoxCollider2D>();
    box.SetSize({2, 1});
    box.SetOffset({0.5f, 0});

    Rect b = box.bounds();
    ExpectNear(b.min, c.expect.min, 1e-4f, "bounds min");
    ExpectNear(b.max, c.expect.max, 1e-4f, "bounds max");
    Vec2 centre = c.expect.Center();
    EXPECT_EQ(Physics::OverlapPoint(centre), &box);
    // A hair past the right edge at mid height there must be nothing, which shows that the
    // collider is not larger than its bounds say.
    EXPECT_EQ(Physics::OverlapPoint({c.expect.max.x + 0.01f, centre.y}), nullptr);
    // Rays aimed at the middle of a side meet the edge of the bounds only when the box is upright,
    // so the turned case leaves them out.
    if (c.axisAligned) {
      auto fromLeft = Physics::Raycast({0, centre.y}, {1, 0});
      ASSERT_TRUE(fromLeft.has_value());
      EXPECT_NEAR(fromLeft->point.x, c.expect.min.x, 1e-4f);
      auto fromBelow = Physics::Raycast({centre.x, -20}, {0, 1});
      ASSERT_TRUE(fromBelow.has_value());
      EXPECT_NEAR(fromBelow->point.y, c.expect.min.y, 1e-4f);
    }
    // Moving the parent moves the child's collider for the very next query.
    parent.SetPosition({10, 50, 0});
    // The old place must be empty as well as the new one filled, or a stale copy of the shape
    // would go unnoticed.
    EXPECT_EQ(Physics::OverlapPoint(centre), nullptr);
    EXPECT_EQ(Physics::OverlapPoint(centre + Vec2{0, 50}), &box);
    // Clears the objects of this case, which stand near the same spot as those of the next and
    // would be found by its queries.
    World::Get().Reset();
  }
}

// A circle stays a circle under uneven scale. Its default radius of 0.5 is multiplied by the
// larger of the x and y scales without their sign: (2, 3) gives 1.5 and (-2, 1) gives 1.
TEST_F(PhysicsTest, CirclesScaleByTheirLargerAxis) {
  const std::pair<Vec3, float> cases[] = {{{2, 3, 1}, 1.5f}, {{-2, 1, 1}, 1}, {{1, 1, 1}, 0.5f}};
  for (auto [scale, radius] : cases) {
    SCOPED_TRACE(radius);
    SceneObject& o = Object("Ball", {0, 0});
    o.SetLocalScale(scale);
    auto& circle = o.AddComponent<CircleCollider2D>();
    ExpectNear(circle.bounds().min, {-radius, -radius}, 1e-5f, "bounds");
    auto hit = Physics::Raycast({-5, 0}, {1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 5 - radius, 1e-4f);
    World::Get().Reset();
  }
}

// The reports are looked for before a step runs, so they are made when the shape is set or the
// collider created.
TEST_F(PhysicsTest, BadOutlinesAreReportedAndGiveNoShape) {
  Log::SetQuiet(true);
  // In this order the first and third sides cross at the origin, so the outline encloses no proper
  // area. The edge collider below has one point, and a segment needs two.
  Object("Bowtie", {0, 0}).AddComponent<PolygonCollider2D>().SetPoints({{-1, -1}, {1, 1}, {1, -1}, {-1, 1}});
  Object("Stub", {0, 5}).AddComponent<EdgeCollider2D>().SetPoints({{0, 0}});
  EXPECT_TRUE(Log::Contains("PolygonCollider2D on 'Bowtie'"));
  EXPECT_TRUE(Log::Contains("EdgeCollider2D on 'Stub'"));
  Object("Far", {0, 10}).AddComponent<BoxCollider2D>().SetSize({1e30f, 1});
  // The object's position is not a number, so the fault comes from the transform and not from the
  // collider's own size.
  Object("Lost", {std::numeric_limits<float>::quiet_NaN(), 0}).AddComponent<BoxCollider2D>();
  EXPECT_TRUE(
      Log::Contains("BoxCollider2D on 'Far': a shape lies beyond 1e7 units or is not a finite number"));
  EXPECT_TRUE(Log::Contains("BoxCollider2D on 'Lost': a shape lies beyond 1e7 units"));
  Steps(2);
  // The ray goes up from y = -5 to 15, through the places of all four objects. A shape left over
  // from the bad data would be hit here.
  EXPECT_FALSE(Physics::Raycast({0, -5}, {0, 1}, 20).has_value());
}

// --- triggers -------------------------------------------------------------------------------------

class PhysicsTriggerTest : public PhysicsTest {
 protected:
  // The zone spans -1 to 1 and the mover is one unit wide, so they overlap while the mover's
  // centre is less than 1.5 from the zone's in both directions. They begin apart, and neither has
  // a rigidbody.
  void SetUp() override {
    PhysicsTest::SetUp();
    zone = &Box("Zone", {0, 0}, {2, 2}, 8, true);
    zone->gameObject().AddComponent<ContactProbe>();
    mover = &Box("Mover", {5, 0}, {1, 1}, 9);
    mover->gameObject().AddComponent<ContactProbe>();
  }
  void MoveMover(Vec2 p) { mover->gameObject().SetPosition({p.x, p.y, 0}); }
  BoxCollider2D* zone = nullptr;
  BoxCollider2D* mover = nullptr;
};

// The step that finds a new overlap gives Enter, later ones give Stay, and the step that finds it
// gone gives Exit without a Stay. A return after an exit counts as a new contact.
TEST_F(PhysicsTriggerTest, EnterOnceStayEachStepExitOnceOnBothSides) {
  Steps(2);
  EXPECT_TRUE(g_events.empty());
  MoveMover({0.5f, 0});
  Steps(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"Zone.Enter(Mover)", "Mover.Enter(Zone)"}));
  Steps(3);
  EXPECT_EQ(Count("Zone.Stay(Mover)"), 3);
  EXPECT_EQ(Count("Mover.Stay(Zone)"), 3);
  MoveMover({1.4f, 0});  // still overlapping by 0.1
  Steps(1);
  // The mover's left face is at 0.9, inside the zone's edge at 1. Moving within the overlap goes
  // on with the stays and does not start over.
  EXPECT_EQ(Count("Zone.Stay(Mover)"), 4);
  MoveMover({5, 0});
  Steps(3);
  EXPECT_EQ(Count("Zone.Exit(Mover)"), 1);
  EXPECT_EQ(Count("Mover.Exit(Zone)"), 1);
  EXPECT_EQ(Count("Zone.Enter(Mover)"), 1);
  // Three steps have passed since the mover left, and the count is unchanged.
  EXPECT_EQ(Count("Zone.Stay(Mover)"), 4);
  MoveMover({-0.5f, 0.5f});
  Steps(1);
  EXPECT_EQ(Count("Zone.Enter(Mover)"), 2);
}

// One side asleep does not silence a resting pair, two do. The pair itself is kept meanwhile, so
// waking one side takes up the stays where they stopped.
TEST_F(PhysicsTriggerTest, TwoFarSleepersRestingTogetherHearNoStays) {
  MoveMover({0.5f, 0});
  Steps(2);
  // The first of the two steps gave the enter and the second the first stay.
  ASSERT_EQ(Count("Zone.Stay(Mover)"), 1);
  World::Get().SetAsleep(*zone, true);
  Steps(2);
  EXPECT_EQ(Count("Zone.Stay(Mover)"), 3) << "one side awake: both still hear the stay";
  World::Get().SetAsleep(*mover, true);
  Steps(3);
  EXPECT_EQ(Count("Zone.Stay(Mover)"), 3) << "both asleep: nothing each step";
  EXPECT_EQ(Count("Mover.Stay(Zone)"), 3);
  World::Get().SetAsleep(*zone, false);
  Steps(1);
  EXPECT_EQ(Count("Zone.Stay(Mover)"), 4) << "woken, the pair goes on without a new enter";
  EXPECT_EQ(Count("Zone.Enter(Mover)"), 1);
  World::Get().SetAsleep(*mover, false);
}

TEST_F(PhysicsTriggerTest, SteppingFromZoneToZoneExitsBeforeEntering) {
  Box("Next", {3, 0}, {2, 2}, 8, true).gameObject().AddComponent<ContactProbe>();
  MoveMover({0, 0});
  Steps(1);
  g_events.clear();
  MoveMover({3, 0});
  Steps(1);
  // Both contacts change in one step. Both sides hear the end of the old one before anyone hears
  // of the new one, so a handler that tracks the current zone is not left with it cleared.
  EXPECT_EQ(g_events, (std::vector<std::string>{"Zone.Exit(Mover)", "Mover.Exit(Zone)", "Mover.Enter(Next)",
                                                "Next.Enter(Mover)"}));
}

// A contact depends on the layer table and on the layers of both objects as well as on their
// shapes. Nothing moves in this test, so the exits and enters come from layers alone.
TEST_F(PhysicsTriggerTest, LayerChangesEndAndStartContacts) {
  MoveMover({0, 0});
  Steps(1);
  ASSERT_EQ(Count("Zone.Enter(Mover)"), 1);
  PhysicsSettings::IgnoreLayerCollision(8, 9);
  Steps(1);
  EXPECT_EQ(Count("Zone.Exit(Mover)"), 1);
  EXPECT_EQ(Count("Mover.Exit(Zone)"), 1);
  // An extra step while the pair is ignored. A repeated exit here would show in the count of 2
  // expected further down.
  Steps(1);
  PhysicsSettings::IgnoreLayerCollision(8, 9, false);
  Steps(1);
  EXPECT_EQ(Count("Zone.Enter(Mover)"), 2);
  // The mover is still on layer 9, so this changes nothing yet. The exit comes when it moves to
  // layer 10.
  PhysicsSettings::IgnoreLayerCollision(8, 10);
  mover->gameObject().SetLayer(10);
  Steps(1);
  EXPECT_EQ(Count("Zone.Exit(Mover)"), 2);
  mover->gameObject().SetLayer(9);
  Steps(1);
  EXPECT_EQ(Count("Zone.Enter(Mover)"), 3);
}

// A resting pair is kept without being looked at again, so each way one side can change while at rest
// must end it; the pair must stay while nothing changes, however many steps pass.
TEST_F(PhysicsTriggerTest, RestingPairsEndWhenEitherSideChanges) {
  // One way to end a resting contact. After it a single step must deliver one exit to both sides.
  struct Case {
    const char* name;
    std::function<void(BoxCollider2D& zone, BoxCollider2D& mover)> change;
  };
  // The mover rests with an overlap of just 0.1. Shrunk to 0.1 its left face is at 1.35, outside
  // the zone. In the last case the new parent stands at the origin, so the pair ends when the
  // parent moves and not when it is attached.
  const Case cases[] = {
      {"the zone moves away",
       [](auto& zone, auto&) {
         zone.gameObject().SetPosition({-5, 0, 0});
       }},
      {"the mover moves away",
       [](auto&, auto& mover) {
         mover.gameObject().SetPosition({5, 0, 0});
       }},
      {"the mover shrinks out of it",
       [](auto&, auto& mover) {
         mover.SetSize({0.1f, 0.1f});
       }},
      {"the zone turns to a solid", [](auto& zone, auto&) { zone.SetIsTrigger(false); }},
      {"the mover's parent moves",
       [](auto&, auto& mover) {
         SceneObject& parent = mover.gameObject().scene()->CreateObject("Parent");
         mover.gameObject().SetParent(&parent);
         parent.SetPosition({0, 7, 0});
       }},
  };
  for (const Case& c : cases) {
    // Set-up and tear-down are called by hand to give each case a fresh pair. The framework also
    // runs them around the whole test, so both have to bear being repeated.
    SetUp();
    MoveMover({1.4f, 0});
    Steps(5);
    // Five steps give one enter and four stays, which proves that the pair was at rest before the
    // change.
    ASSERT_EQ(Count("Zone.Stay(Mover)"), 4) << c.name;
    c.change(*zone, *mover);
    Steps(1);
    EXPECT_EQ(Count("Zone.Exit(Mover)"), 1) << c.name;
    EXPECT_EQ(Count("Mover.Exit(Zone)"), 1) << c.name;
    TearDown();
  }
}

// A way to end a contact outside a step, with the notifications that must arrive while it happens.
struct EndCase {
  const char* name;
  std::function<void(BoxCollider2D& zone, BoxCollider2D& mover)> end;
  std::vector<std::string> expect;  // notifications delivered by the ending itself
};

// Who hears the exit depends on what goes. If only a collider goes, its object is still active and
// both sides are told; if the object is deactivated or destroyed, only the other side is. None of
// this waits for the next step.
TEST_F(PhysicsTriggerTest, DisablingDeactivatingOrDestroyingEndsContacts) {
  const EndCase cases[] = {
      {"mover deactivated", [](auto&, auto& m) { m.gameObject().SetActive(false); }, {"Zone.Exit(Mover)"}},
      {"mover destroyed",
       [](auto&, auto& m) {
         Destroy(m.gameObject());
         World::Get().FlushDestroyed();
       },
       {"Zone.Exit(Mover)"}},
      {"mover's collider destroyed",
       [](auto&, auto& m) {
         Destroy(m);
         World::Get().FlushDestroyed();
       },
       {"Zone.Exit(Mover)", "Mover.Exit(Zone)"}},
      {"zone's collider disabled",
       [](auto& z, auto&) { z.SetEnabled(false); },
       {"Zone.Exit(Mover)", "Mover.Exit(Zone)"}},
      {"zone's parent deactivated",
       [](auto& z, auto&) {
         SceneObject& holder = World::Get().active().CreateObject("Holder");
         z.gameObject().SetParent(&holder);
         holder.SetActive(false);
       },
       {"Mover.Exit(Zone)"}},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The world is emptied before the set-up builds a new pair. Set-up also clears the log, so
    // exits caused by emptying the world do not count.
    World::Get().Reset();
    SetUp();
    MoveMover({0, 0});
    Steps(2);
    ASSERT_EQ(g_events.size(), 4u);  // enter and stay on both sides
    g_events.clear();
    c.end(*zone, *mover);
    // Checked before another step runs, so a late delivery would fail here.
    EXPECT_EQ(g_events, c.expect);
    g_events.clear();
    // Two more steps must stay silent, or the same ending would be told twice.
    Steps(2);
    EXPECT_TRUE(g_events.empty());
  }
}

// An unload ends the pairs of its colliders one by one, as each leaves: whoever is still active (a kept
// object, a level object not yet gone) hears each exit once, and the kept pairs go on as before.
TEST_F(PhysicsTriggerTest, UnloadingASceneEndsEachOfItsPairsOnce) {
  // The zone is kept and both movers go with the level. At x = 10 it is the other way round: the
  // walker is kept, the puddle and the wader go. So pairs are ended from either side, and one of
  // them lies wholly within the level.
  DontDestroyOnLoad(zone->gameObject());
  MoveMover({0, 0});
  Box("Mover2", {0.5f, 0}, {1, 1}, 9).gameObject().AddComponent<ContactProbe>();
  Box("Puddle", {10, 0}, {2, 2}, 8, true).gameObject().AddComponent<ContactProbe>();
  BoxCollider2D& walker = Box("Walker", {10, 0}, {1, 1}, 9);
  walker.gameObject().AddComponent<ContactProbe>();
  DontDestroyOnLoad(walker.gameObject());
  Box("Wader", {10.5f, 0}, {1, 1}, 9).gameObject().AddComponent<ContactProbe>();
  Steps(2);
  ASSERT_EQ(Count("Zone.Stay(Mover2)"), 1);
  ASSERT_EQ(Count("Walker.Stay(Puddle)"), 1);
  g_events.clear();
  World::Get().ReplaceActiveScene(std::make_unique<Scene>("Next", 1));
  // The movers leave first and the kept zone hears of each. When the puddle leaves, the wader has
  // not gone yet and still hears its exit along with the walker; its own leaving then ends
  // nothing.
  EXPECT_EQ(g_events, (std::vector<std::string>{"Zone.Exit(Mover)", "Zone.Exit(Mover2)",
                                                "Walker.Exit(Puddle)", "Wader.Exit(Puddle)"}));
  g_events.clear();
  Steps(2);
  EXPECT_TRUE(g_events.empty());
  // Shows that the kept zone still works after the unload and starts a normal contact with a new
  // object.
  Box("Newcomer", {0, 0}, {1, 1}, 9).gameObject().AddComponent<ContactProbe>();
  Steps(2);
  EXPECT_EQ(g_events, (std::vector<std::string>{"Zone.Enter(Newcomer)", "Newcomer.Enter(Zone)",
                                                "Zone.Stay(Newcomer)", "Newcomer.Stay(Zone)"}));
}

TEST_F(PhysicsTest, TriggersSeeEveryKindOfCollider) {
  // A way to equip an object with a collider. Its name is also the object's name, so the events
  // can be matched to it.
  struct Kind {
    const char* name;
    std::function<void(SceneObject&)> add;
  };
  const Kind kinds[] = {
      {"no body", [](SceneObject& o) { o.AddComponent<BoxCollider2D>(); }},
      {"static body",
       [](SceneObject& o) {
         o.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Static);
         o.AddComponent<BoxCollider2D>();
       }},
      {"kinematic body",
       [](SceneObject& o) {
         o.AddComponent<Rigidbody2D>().SetIsKinematic(true);
         o.AddComponent<BoxCollider2D>();
       }},
      {"dynamic body",
       [](SceneObject& o) {
         o.AddComponent<Rigidbody2D>().SetGravityScale(0);
         o.AddComponent<BoxCollider2D>();
       }},
      {"another trigger", [](SceneObject& o) { o.AddComponent<CircleCollider2D>().SetIsTrigger(true); }},
  };
  // The zone has no body itself and is larger than what is put into it, so the overlap does not
  // depend on where exactly a body stands.
  Box("Zone", {0, 0}, {4, 4}, 0, true).gameObject().AddComponent<ContactProbe>();
  for (const Kind& k : kinds) {
    SceneObject& o = Object(k.name, {0, 0});
    k.add(o);
  }
  // A trigger and a solid collider on one object never notify each other.
  SceneObject& self = Object("Self", {20, 0});
  // The pair stands at x = 20, clear of the zone, so an event of its own could come only from its
  // two colliders.
  self.AddComponent<BoxCollider2D>();
  self.AddComponent<CircleCollider2D>().SetIsTrigger(true);
  self.AddComponent<ContactProbe>();
  // The first step gives the enters and the second one stay for each kind.
  Steps(2);
  for (const Kind& k : kinds) {
    EXPECT_EQ(Count(std::string("Zone.Enter(") + k.name + ")"), 1) << k.name;
    EXPECT_EQ(Count(std::string("Zone.Stay(") + k.name + ")"), 1) << k.name;
  }
  EXPECT_EQ(Count("Self.Enter(Self)"), 0);
}

// Handlers run in the middle of the delivery and change the world under it. The rest of the list
// has to go on without telling ended contacts or touching what is gone.
TEST_F(PhysicsTest, HandlersMayDeactivateDisableDestroyAndCreateDuringDelivery) {
  auto& zoneProbe = Box("Zone", {0, 0}, {4, 4}, 0, true).gameObject().AddComponent<ContactProbe>();
  // The handler creates one new box for each of the three enters, whichever object it was called
  // for.
  zoneProbe.onEnter = [this](ContactProbe&, Collider2D& other) {
    const std::string& name = other.gameObject().name;
    if (name == "A") other.gameObject().SetActive(false);  // ends this very contact
    if (name == "B") other.SetEnabled(false);              // likewise, with B still active
    if (name == "C") Destroy(other.gameObject());          // at the end of the frame
    Box("Spawned", {0, 0}, {1, 1});                        // seen from the next step on
  };
  for (const char* name : {"A", "B", "C"})
    Box(name, {0, 0}, {1, 1}).gameObject().AddComponent<ContactProbe>();
  Steps(1);
  // A and B never hear of the contact their ending cut short; C, marked for destruction, hears nothing
  // more, and the zone hears of its exit when it goes.
  EXPECT_EQ(g_events, (std::vector<std::string>{"Zone.Enter(A)", "Zone.Exit(A)", "Zone.Enter(B)",
                                                "Zone.Exit(B)", "Zone.Enter(C)"}));
  g_events.clear();
  // Taken away before the next step, in which the three new boxes enter and would otherwise create
  // three more.
  zoneProbe.onEnter = nullptr;
  World::Get().FlushDestroyed();
  EXPECT_EQ(g_events, (std::vector<std::string>{"Zone.Exit(C)"}));
  g_events.clear();
  Steps(1);
  EXPECT_EQ(Count("Zone.Enter(Spawned)"), 3);
  // A is inactive and B's collider is off, so neither may enter or stay, although both still stand
  // in the zone.
  EXPECT_EQ(Count("Zone.Stay(B)") + Count("Zone.Enter(B)") + Count("Zone.Enter(A)"), 0);
}

// --- bodies ---------------------------------------------------------------------------------------

TEST_F(PhysicsTest, DynamicBodyFallsAndReportsLandingOnce) {
  struct Case {
    const char* name;
    std::function<void(SceneObject& ground)> ground;
    std::function<void(SceneObject& body)> shape;
  };
  const Case cases[] = {
      {"ball onto a box",
       [](SceneObject& g) {
         g.AddComponent<BoxCollider2D>().SetSize({10, 1});
       },
       [](SceneObject& b) { b.AddComponent<CircleCollider2D>(); }},
      // The crate's bottom rests on both segments at once: still one landing.
      {"crate across an edge's joint",
       [](SceneObject& g) {
         g.AddComponent<EdgeCollider2D>().SetPoints({{-5, 0.5f}, {0, 0.5f}, {5, 0.5f}});
       },
       [](SceneObject& b) { b.AddComponent<BoxCollider2D>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::Get().Reset();
    g_events.clear();
    SceneObject& ground = Object("Ground", {0, 0});
    c.ground(ground);
    ground.AddComponent<ContactProbe>();
    SceneObject& body = Object("Body", {0, 5});
    // The body is added before its collider here. The opposite order has a test of its own further
    // down.
    auto& rb = body.AddComponent<Rigidbody2D>();
    c.shape(body);
    auto& probe = body.AddComponent<ContactProbe>();
    // Half a second of falling brings the body about 1.28 down to 3.72, well above the height of 1
    // at which it touches the ground.
    Steps(25);
    // Box2D integrates velocity first: after n steps the drop is g * dt² * n(n+1)/2.
    float drop = 9.81f * kStep * kStep * 25 * 26 / 2;
    EXPECT_NEAR(body.position().y, 5 - drop, 1e-3f);
    EXPECT_NEAR(rb.position().y, body.position().y, 1e-5f);
    // Gravity has acted for 25 steps of 0.02 s, so the speed is 9.81 · 0.5, about 4.9.
    EXPECT_NEAR(rb.velocity().y, -9.81f * kStep * 25, 1e-3f);
    EXPECT_TRUE(g_events.empty());
    // Three more seconds, enough to land and come to rest. Bouncing or settling must not be told
    // as further landings.
    Steps(150);
    EXPECT_EQ(Count("Body.Collision(Ground)"), 1);
    EXPECT_EQ(Count("Ground.Collision(Body)"), 1);
    EXPECT_NEAR(body.position().y, 1.0f, 0.03f);  // resting on the ground's top at 0.5
    ASSERT_EQ(probe.collisions.size(), 1u);
    const Collision2D& hit = probe.collisions[0];
    // In a notification otherCollider is the receiver's own collider, while gameObject is the
    // object it has hit.
    EXPECT_EQ(hit.otherCollider, body.GetComponent<Collider2D>());
    EXPECT_EQ(hit.gameObject, &ground);
    // The normal points from the other object towards the receiver, so it is up for the body and
    // down for the ground.
    ExpectNear(hit.normal, {0, 1}, 1e-3f, "normal");
    EXPECT_NEAR(hit.point.y, 0.5f, 0.03f);
    // The velocity is that of the other object as seen by the receiver, so for a falling body it
    // is positive.
    EXPECT_GT(hit.relativeVelocity.y, 3.0f);  // the ground comes up at the falling body
    ASSERT_EQ(ground.GetComponent<ContactProbe>()->collisions.size(), 1u);
    ExpectNear(ground.GetComponent<ContactProbe>()->collisions[0].normal, {0, -1}, 1e-3f, "ground's normal");
  }
}

// The ball starts on a layer that ignores the ground's, then rests on one that does not, and last
// moves to another ignored one. The last change has to end a contact that is already at rest.
TEST_F(PhysicsTest, LayerTableDecidesWhatBodiesHit) {
  PhysicsSettings::IgnoreLayerCollision(8, 9);
  PhysicsSettings::IgnoreLayerCollision(9, 10);
  Box("Ground", {0, 0}, {10, 1}, 9);
  SceneObject& ball = Object("Ball", {0, 3}, 8);
  ball.AddComponent<Rigidbody2D>();
  ball.AddComponent<CircleCollider2D>();
  ball.AddComponent<ContactProbe>();
  // In 1.2 s the ball falls about 7.2 units, from 3 to about -4.2, with the ground in its way
  // between 0.5 and -0.5.
  Steps(60);
  EXPECT_LT(ball.position().y, -2.0f);  // fell through
  EXPECT_TRUE(g_events.empty());

  // Resting on the ground, then moved to a layer that does not touch it: it drops through.
  ball.SetLayer(7);
  // Placed 0.01 above its resting height. Its speed is cleared next, since it still carries what
  // it gained in the fall.
  ball.SetPosition({0, 1.01f, 0});
  ball.GetComponent<Rigidbody2D>()->SetVelocity({});
  Steps(30);
  EXPECT_NEAR(ball.position().y, 1.0f, 0.03f);
  EXPECT_EQ(Count("Ball.Collision(Ground)"), 1);
  ball.SetLayer(10);
  Steps(30);
  // Half a second or more of free fall from 1 takes it below 0, so it has passed through the
  // ground's surface.
  EXPECT_LT(ball.position().y, 0.0f);
}

// The expected speeds follow from impulse divided by mass: 8 / 4 = 2, then another 8 / 2 = 4 on
// top, which makes 6.
TEST_F(PhysicsTest, BodySettingsShapeTheMotion) {
  SceneObject& o = Object("Crate", {0, 0});
  auto& rb = o.AddComponent<Rigidbody2D>();
  o.AddComponent<BoxCollider2D>().SetSize({1, 2});
  rb.SetGravityScale(0);
  rb.SetMass(4);
  rb.AddForce({8, 0}, ForceMode2D::Impulse);  // the box's area does not change the mass given
  EXPECT_NEAR(rb.velocity().x, 2, 1e-4f);
  rb.SetMass(2);
  rb.AddForce({8, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb.velocity().x, 6, 1e-4f);
  Steps(50);
  // One second at a speed of 6. The body has no gravity here, so y must not change.
  EXPECT_NEAR(o.position().x, 6, 1e-3f);
  EXPECT_NEAR(o.position().y, 0, 1e-6f);

  rb.SetIsKinematic(true);
  // Replaces the whole velocity, so the earlier speed along x is gone and the x position noted
  // below has to hold.
  rb.SetVelocity({0, -1});
  rb.SetGravityScale(1);
  float x = o.position().x;
  Steps(50);
  EXPECT_NEAR(o.position().x, x, 1e-4f);
  EXPECT_NEAR(o.position().y, -1, 1e-3f);  // kinematic: velocity only, no gravity

  rb.MovePosition({2, 3});  // a kinematic body lands exactly, then keeps its own velocity
  // One step carries out the whole move, however far it is. The speed needed for it must not
  // remain as the body's velocity.
  Steps(1);
  ExpectNear(o.position().xy(), {2, 3}, 1e-5f, "moved");
  EXPECT_NEAR(rb.velocity().y, -1, 1e-5f);
}

// A body turns in world space, while the transform stores an angle relative to its parent. The
// result has to be converted back so that transform and body agree.
TEST_F(PhysicsTest, TurningBodiesWriteRotationBackUnderMirroring) {
  struct Case {
    const char* name;
    float ownScaleX, parentScaleX;
    float localTurn;  // what a quarter turn counter-clockwise in the world does to the local angle
  };
  // An object's own scale is applied before its rotation, so mirroring itself leaves the angle
  // alone. A mirrored parent comes after it and reverses the sense of turning, so 90 in the world
  // is -90 locally.
  const Case cases[] = {
      {"plain", 1, 1, 90}, {"mirrored itself", -1, 1, 90}, {"under a mirrored parent", 1, -1, -90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& parent = Object("Parent", {0, 0});
    parent.SetLocalScale({c.parentScaleX, 1, 1});
    SceneObject& o = scene().CreateObject("Spinner", &parent);
    o.SetLocalPosition({0.5f, 0, 0});
    o.SetLocalScale({c.ownScaleX, 1, 1});
    auto& box = o.AddComponent<BoxCollider2D>();
    // The offset moves the centre of mass away from the origin. Without it the origin would stay
    // in place and the position would not be tested.
    box.SetOffset({1, 0});
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.SetGravityScale(0);
    // Drag would slow the spin; without it 90 degrees per second over 50 steps gives a quarter
    // turn.
    rb.SetAngularDrag(0);
    rb.SetAngularVelocity(90);
    // The body turns about its centre of mass, the box's centre, so the origin swings round it.
    Vec2 centre = box.bounds().Center(), origin = o.position().xy();
    // A quarter turn takes an offset (x, y) to (-y, x). In the plain case the origin (0.5, 0) lies
    // at (-1, 0) from the centre (1.5, 0), so it ends at (1.5, -1).
    Vec2 swung = centre + Vec2{-(origin - centre).y, (origin - centre).x};
    Steps(50);
    EXPECT_NEAR(rb.rotation(), 90, 0.05f);
    EXPECT_NEAR(o.localEulerAngles().z, c.localTurn, 0.05f);
    ExpectNear(o.position().xy(), swung, 1e-3f, "origin");
    // Where the transform now puts the box is where Box2D has it.
    Rect b = box.bounds();
    ExpectNear(b.Center(), centre, 1e-3f, "box centre");
    // The bounds come from the collider and the ray asks the physics world, so their agreement
    // shows that the two have not drifted apart.
    auto up = Physics::Raycast({b.Center().x, -10}, {0, 1});
    ASSERT_TRUE(up.has_value());
    EXPECT_NEAR(up->point.y, b.min.y, 1e-3f);
    rb.SetFreezeRotation(true);
    // The body was still spinning when it was frozen. Ten more steps would turn it by another 18
    // degrees if the freeze did not hold.
    Steps(10);
    EXPECT_NEAR(o.localEulerAngles().z, c.localTurn, 0.05f);
    World::Get().Reset();
  }
}

// Colliders made without a body stand still. When a body is added to the parent object, it takes
// over the parent's collider and the child's, and both fall together.
TEST_F(PhysicsTest, BodyAddedLaterCarriesExistingColliders) {
  SceneObject& crate = Object("Crate", {0, 5});
  crate.AddComponent<BoxCollider2D>();
  SceneObject& lid = scene().CreateObject("Lid", &crate);
  lid.SetLocalPosition({0, 1, 0});
  lid.AddComponent<BoxCollider2D>().SetSize({1, 0.2f});
  Steps(5);
  EXPECT_EQ(crate.position().y, 5);  // static until it has a body
  auto& rb = crate.AddComponent<Rigidbody2D>();
  Steps(25);
  // The same sum as in the falling test: about 1.28 units in 25 steps.
  float y = 5 - 9.81f * kStep * kStep * 25 * 26 / 2;
  EXPECT_NEAR(crate.position().y, y, 1e-3f);
  auto hitLid = Physics::Raycast({0, 20}, {0, -1});
  ASSERT_TRUE(hitLid.has_value());
  EXPECT_EQ(hitLid->object, &lid);
  // The lid's centre is 1 above the crate's and it is 0.2 thick, so its top lies 1.1 above the
  // crate's position.
  EXPECT_NEAR(hitLid->point.y, y + 1.1f, 1e-3f);
  EXPECT_EQ(hitLid->rigidbody, &rb);
  // Without the body the colliders stay where the body left them.
  rb.SetEnabled(false);
  // With the body disabled nothing may fall any more, and the child's collider has to let go of
  // the body as well.
  Steps(10);
  EXPECT_NEAR(crate.position().y, y, 1e-3f);
  EXPECT_EQ(lid.GetComponent<BoxCollider2D>()->attachedRigidbody(), nullptr);
}

// A level's worth of colliders made at once is re-inserted into the broad-phase at the next step; bodies
// that touch something are left alone, so a contact neither ends nor begins again.
TEST_F(PhysicsTest, BatchOfNewCollidersKeepsEveryShapeAndContact) {
  // Wide enough to lie under the whole of each row, which runs from x = -180 to about 178.
  Box("Floor", {0, 0}, {400, 1}).gameObject().AddComponent<ContactProbe>();
  SceneObject& ball = Object("Ball", {0, 2});
  ball.AddComponent<Rigidbody2D>();
  ball.AddComponent<CircleCollider2D>();
  ball.AddComponent<ContactProbe>();
  // Two seconds, in which the ball lands and comes to rest, so a contact exists before the many
  // colliders are made.
  Steps(100);
  ASSERT_EQ(Count("Ball.Collision(Floor)"), 1);
  // Rows made along the floor one after the other, as a level loads; more than the floor and ball.
  const int kPerRow = 150;
  // The lowest row has its underside at 2.5 and the resting ball its top at 1.5, so the crates do
  // not touch the ball.
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < kPerRow; ++i)
      Box("Crate", {-180 + 2.4f * float(i), 3 + 2.0f * float(row)}, {1, 1});
  Steps(50);
  EXPECT_EQ(Count("Ball.Collision(Floor)"), 1);
  EXPECT_EQ(Count("Floor.Collision(Ball)"), 1);
  EXPECT_NEAR(ball.position().y, 1.0f, 0.03f);
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    float y = 3 + 2.0f * float(row);
    // The ray runs through the centres of one row. Crates one unit wide stand 2.4 apart, so each
    // has to be a hit of its own.
    auto hits = Physics::RaycastAll({-200, y}, {1, 0}, 400);
    EXPECT_EQ(int(hits.size()), kPerRow);
    // Strictly growing distances rule out a crate listed twice.
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
  }
  // One crate in the middle of the top row, found once by a different kind of query.
  EXPECT_EQ(Physics::OverlapPointAll({-180 + 2.4f * 77, 7}).size(), 1u);
}

// The object world and the physics world can be emptied separately. Either has to cope with the
// other having gone first.
TEST_F(PhysicsTest, ResetsWorkInEitherOrder) {
  Box("Box", {0, 0}, {2, 2});
  Physics::Reset();  // a fresh world still holds the enabled collider
  EXPECT_TRUE(Physics::Raycast({-5, 0}, {1, 0}).has_value());
  // Emptying the objects alone also takes their shapes out of the physics world.
  World::Get().Reset();
  EXPECT_FALSE(Physics::Raycast({-5, 0}, {1, 0}).has_value());
  Box("Box", {0, 0}, {2, 2});
  Physics::Shutdown();
  World::Get().Reset();  // components let go by the shutdown must not touch the old world
  // A new collider after a shutdown has to work without a separate call to start the physics
  // again.
  Box("Box", {0, 0}, {2, 2});
  EXPECT_TRUE(Physics::Raycast({-5, 0}, {1, 0}).has_value());
}

// --- settings -------------------------------------------------------------------------------------

TEST_F(PhysicsTest, SettingsFileNamesLayersAndDecidesContacts) {
  std::string error;
  // The folder is a string literal from the build, joined to the rest of the path by the compiler.
  ASSERT_TRUE(PhysicsSettings::Load(INKBLADE_ASSETS "/settings/physics.json", error)) << error;
  const std::pair<const char*, int> layers[] = {
      {"Default", 0},     {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},       {"UI", 5},
      {"Player", 8},      {"Enemies", 9},       {"Ground", 10},        {"Platform", 11},   {"IgnoreAll", 12},
      {"HidingZone", 13}, {"Top", 14},          {"Trigger", 15},       {"Projectile", 16}, {"Item", 17},
      {"Wall", 18},       {"Hazard", 19}};
  for (auto [name, index] : layers) EXPECT_EQ(Layers::NameToLayer(name), index) << name;
  // The lookup gives an optional, which is read here without a check. The names used below have
  // been looked up just above.
  auto touches = [](const char* a, const char* b) {
    return PhysicsSettings::LayersCollide(*Layers::NameToLayer(a), *Layers::NameToLayer(b));
  };
  EXPECT_TRUE(touches("Player", "Enemies"));
  // The table is asked with the two layers in both orders, because a rule written for one order
  // has to hold for the other.
  EXPECT_TRUE(touches("IgnoreAll", "Ground"));
  EXPECT_TRUE(touches("Platform", "IgnoreAll"));
  EXPECT_FALSE(touches("IgnoreAll", "Enemies"));
  EXPECT_FALSE(touches("Hazard", "IgnoreAll"));
  EXPECT_FALSE(touches("Enemies", "HidingZone"));
  EXPECT_TRUE(touches("Player", "HidingZone"));
  // Each layer but number 2, Ignore Raycast, is part of the default mask.
  EXPECT_EQ(PhysicsSettings::defaultRaycastLayers().value, ~(1u << 2));
  EXPECT_EQ(PhysicsSettings::gravity(), (Vec2{0, -9.81f}));
  EXPECT_TRUE(PhysicsSettings::queriesHitTriggers());
}

TEST_F(PhysicsTest, BadSettingsAreRefusedWithTheField) {
  // A value unlike the default and unlike the one in the cases, so both a reset and a partly
  // applied file would show.
  PhysicsSettings::SetGravity({0, -5});
  // clang-format off
  const std::pair<const char*, const char*> cases[] = {
      {"{", "bad.json:1:1: not valid JSON"},
      {"[1, 2]", "bad.json: expected an object"},
      {R"({"speed": 3})", "bad.json: speed: unknown setting"},
      {R"({"gravity": [0]})", "bad.json: gravity: expected [x, y]"},
      {R"({"gravity": [0, -1], "velocityIterations": 0})", "bad.json: velocityIterations"},
      {R"({"layers": ["Default", "Default"]})",
       "bad.json: layers[1]: layer name 'Default' is already layer 0"},
      {R"({"layers": [3]})", "bad.json: layers[0]"},
      {R"({"layerCollisions": {"ignore": [["Default", "Nope"]]}})",
       "bad.json: layerCollisions.ignore[0][1]: unknown layer 'Nope'"},
      {R"({"layerCollisions": {"ignore": [["Default"]]}})", "bad.json: layerCollisions.ignore[0]"},
      {R"({"layerCollisions": {"only": {"Nope": []}}})",
       "bad.json: layerCollisions.only.Nope: unknown layer"},
      {R"({"layerCollisions": {"never": []}})", "bad.json: layerCollisions.never: unknown entry"},
      {R"({"defaultRaycastLayers": {"allBut": []}})", "bad.json: defaultRaycastLayers"},
      {R"({"layers": ["Default", "Player"], "defaultRaycastLayers": ["Enemies"]})",
       "bad.json: defaultRaycastLayers[0]: unknown layer 'Enemies'"},
  };
  // clang-format on
  for (auto [text, fragment] : cases) {
    SCOPED_TRACE(text);
    std::string error;
    // One case has a good gravity followed by a bad entry: the good one must not be applied. In
    // the last case the file's own list of layers decides, so a layer known by default but missing
    // there is unknown.
    EXPECT_FALSE(PhysicsSettings::LoadText(text, "bad.json", error));
    EXPECT_NE(error.find(fragment), std::string::npos) << error;
    EXPECT_EQ(PhysicsSettings::gravity(), (Vec2{0, -5}));  // nothing applied
    // Files that list layers of their own were refused too, so the default layer names must still
    // stand.
    EXPECT_EQ(Layers::LayerToName(2), "Ignore Raycast");
  }
  std::string error;
  // A file that cannot be read takes the same way out as bad text: false, and a message that names
  // the file.
  EXPECT_FALSE(PhysicsSettings::Load("/no/such/physics.json", error));
  EXPECT_NE(error.find("physics.json"), std::string::npos) << error;
}
