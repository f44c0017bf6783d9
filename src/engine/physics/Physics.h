#pragma once
// The 2D physics: the frame loop's entry points and the world queries (rays, lines, shape casts and
// overlaps). Queries see colliders where their objects are now, even when moved by their transform
// since the last physics step. A query that starts inside a collider reports it at distance 0 with the
// normal against the cast direction. Trigger colliders are found while
// PhysicsSettings::queriesHitTriggers() is true. All distances are in world units, angles in degrees.
#include <limits>
#include <optional>
#include <vector>

#include "engine/base/Layers.h"
#include "engine/base/Math.h"
#include "engine/physics/PhysicsSettings.h"

class b2World;

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;

/// One hit of a ray, line or shape cast.
struct RaycastHit2D {
  Vec2 point;          ///< where the cast touched the collider (the origin when it started inside)
  Vec2 normal;         ///< unit surface normal at the point; -direction when the cast started inside
  float distance = 0;  ///< along the cast direction from the origin, units
  float fraction = 0;  ///< distance as a part of the cast's length (of the length searched when unlimited)
  Vec2 centroid;       ///< centre of the cast shape when it touched; equals `point` for rays
  Collider2D* collider = nullptr;
  SceneObject* object = nullptr;     ///< the collider's object
  Rigidbody2D* rigidbody = nullptr;  ///< the collider's body, if any
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // --- frame loop ----------------------------------------------------------------------------------
  /// Creates the Box2D world (also done on first use).
  static void Init();
  /// Destroys the world; enabled colliders and bodies are let go and come back only when re-enabled.
  static void Shutdown();
  /// A fresh world holding the colliders and bodies that are enabled now, with no contacts (tests).
  static void Reset();
  /// One fixed step of `dt` seconds: moved transforms into Box2D, step, dynamic bodies back to their
  /// transforms, then trigger and collision notifications.
  static void Simulate(float dt);
  /// Pushes transforms changed since the last sync into Box2D (queries do this themselves).
  static void SyncTransforms();

  /// The mask queries use when none is given (every layer but "Ignore Raycast" unless the settings say).
  static LayerMask DefaultRaycastLayers() { return PhysicsSettings::defaultRaycastLayers(); }

  // --- rays and lines ------------------------------------------------------------------------------
  /// First collider along the ray from `origin` in `direction` (need not be unit length).
  static std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                             LayerMask mask = DefaultRaycastLayers());
  /// Every collider along the ray, one hit each, nearest first.
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                              LayerMask mask = DefaultRaycastLayers());
  /// First collider on the segment from `start` to `end`.
  static std::optional<RaycastHit2D> Linecast(Vec2 start, Vec2 end, LayerMask mask = DefaultRaycastLayers());
  static std::vector<RaycastHit2D> LinecastAll(Vec2 start, Vec2 end, LayerMask mask = DefaultRaycastLayers());
  /// As above, into `hits` (cleared first): a caller that casts every frame keeps the storage.
  static void LinecastAll(Vec2 start, Vec2 end, LayerMask mask, std::vector<RaycastHit2D>& hits);

  // --- shape casts (a zero direction or distance tests the start position only) --------------------
  /// A box of `size` turned by `angle` degrees, swept from `centre` along `direction`.
  static std::optional<RaycastHit2D> BoxCast(Vec2 centre, Vec2 size, float angle, Vec2 direction,
                                             float distance = kInfinity,
                                             LayerMask mask = DefaultRaycastLayers());
  static std::vector<RaycastHit2D> BoxCastAll(Vec2 centre, Vec2 size, float angle, Vec2 direction,
                                              float distance = kInfinity,
                                              LayerMask mask = DefaultRaycastLayers());
  static std::optional<RaycastHit2D> CircleCast(Vec2 centre, float radius, Vec2 direction,
                                                float distance = kInfinity,
                                                LayerMask mask = DefaultRaycastLayers());
  static std::vector<RaycastHit2D> CircleCastAll(Vec2 centre, float radius, Vec2 direction,
                                                 float distance = kInfinity,
                                                 LayerMask mask = DefaultRaycastLayers());

  // --- overlaps (touching counts; results in the order the colliders were created) -----------------
  static Collider2D* OverlapPoint(Vec2 point, LayerMask mask = DefaultRaycastLayers());
  static std::vector<Collider2D*> OverlapPointAll(Vec2 point, LayerMask mask = DefaultRaycastLayers());
  static Collider2D* OverlapCircle(Vec2 centre, float radius, LayerMask mask = DefaultRaycastLayers());
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 centre, float radius,
                                                   LayerMask mask = DefaultRaycastLayers());
  /// As above, into `found` (cleared first), whose storage the caller keeps between calls.
  static void OverlapCircleAll(Vec2 centre, float radius, LayerMask mask, std::vector<Collider2D*>& found);
  static Collider2D* OverlapBox(Vec2 centre, Vec2 size, float angle, LayerMask mask = DefaultRaycastLayers());
  static std::vector<Collider2D*> OverlapBoxAll(Vec2 centre, Vec2 size, float angle,
                                                LayerMask mask = DefaultRaycastLayers());

  /// The Box2D world, for benchmarks and debug drawing; do not change it.
  static b2World& Box2DWorld();
};

}  // namespace engine
