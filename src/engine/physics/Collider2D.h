#pragma once
// 2D colliders: box, circle, polygon (concave ones are split into convex pieces) and edge chains.
// A collider follows its object's world placement, parents, rotation about z, scale and mirroring
// included. With a Rigidbody2D on its object or a parent it is part of that body; without one it is
// static, though it may still be moved by its transform. Shape values are set through the setters so
// the physics sees them at once; data files set the declared fields before the collider is enabled.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/object/TypeRegistry.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
class PhysicsWorld;

/// One point of a collision contact.
struct ContactPoint2D {
  Vec2 point;            ///< world position, units
  Vec2 normal;           ///< unit normal, pointing from the other collider toward the receiver
  float separation = 0;  ///< negative when the shapes overlap, units
};

/// What OnCollisionEnter2D receives, seen from the receiving side.
struct Collision2D {
  Collider2D* collider = nullptr;       ///< the other side's collider
  Collider2D* otherCollider = nullptr;  ///< the receiver's own collider
  Rigidbody2D* rigidbody = nullptr;     ///< the other side's body; nullptr for a static collider
  SceneObject* gameObject = nullptr;    ///< the other side's object
  Vec2 point;                           ///< centre of the contact points, world units
  Vec2 normal;                          ///< unit normal from the other collider toward the receiver
  Vec2 relativeVelocity;  ///< the other side's velocity minus the receiver's at first touch, units/s
  int contactCount = 0;
  ContactPoint2D contacts[2];
};

/// A convex piece of collision geometry in some space (the world, or a body's own frame).
struct PhysicsShape {
  enum class Kind { Polygon, Circle, Edge };
  static constexpr int kMaxPoints = 8;
  Kind kind = Kind::Polygon;
  Vec2 points[kMaxPoints];  ///< polygon corners, the circle's centre, or the edge's two ends
  int count = 0;
  float radius = 0;  ///< circles only
};

class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  /// A trigger reports overlaps (OnTriggerEnter2D/Stay2D/Exit2D) and never blocks bodies.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  /// Shift of the shape in the object's local space, units.
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  /// Surface friction (0.4) and bounciness (0) for bodies touching this collider.
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  /// World-space bounding box of the shape at the object's current placement (exact for boxes and
  /// polygons under rotation, scale and mirroring).
  Rect bounds() const;
  /// The body this collider moves with: the nearest enabled Rigidbody2D on its object or a parent.
  Rigidbody2D* attachedRigidbody() const;
  /// True when the world point lies inside the shape (edges contain no points).
  bool OverlapPoint(Vec2 worldPoint) const;
  /// Unique for the run and rising in creation order; orders query results.
  uint64_t serial() const { return serial_; }

  /// Appends the collider's convex pieces, placing local points through `toSpace`.
  virtual void BuildShapes(const Affine2& toSpace, std::vector<PhysicsShape>& out) const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  template <class T>
  static void DeclareCommon(TypeBuilder<T>& t) {
    t.Field("isTrigger", &Collider2D::isTrigger_);
    t.Field("offset", &Collider2D::offset_);
    t.Field("friction", &Collider2D::friction_);
    t.Field("bounciness", &Collider2D::bounciness_);
  }
  /// Hands changed shape values to the physics.
  void ShapeChanged();
  /// Logs a data problem once per collider.
  void WarnOnce(const std::string& problem) const;

 private:
  friend class PhysicsWorld;

  bool isTrigger_ = false;
  Vec2 offset_{};
  float friction_ = 0.4f;
  float bounciness_ = 0;

  // Kept by the physics while the collider is enabled.
  uint64_t serial_;
  bool registered_ = false;
  int slot_ = -1;                // index in the physics' list of colliders
  Rigidbody2D* body_ = nullptr;  // attached rigidbody, or nullptr with ownBody_ static
  b2Body* ownBody_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  Affine2 placed_{};  // local space to the body's frame when the fixtures were made
  int syncedLayer_ = 0;
  bool contactsStale_ = false;  // moved or changed since its trigger contacts were last found
  int staleSlot_ = -1;          // where it lies in the physics' list of stale colliders, while stale
  bool inTriggerPair_ = false;  // one side of a current trigger pair
  mutable bool warned_ = false;
};

/// A rectangle of `size` centred on `offset`.
class BoxCollider2D : public Collider2D {
 public:
  /// Width and height in local units (1, 1).
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);
  void BuildShapes(const Affine2& toSpace, std::vector<PhysicsShape>& out) const override;
  static void Declare(TypeBuilder<BoxCollider2D>& t);

 private:
  Vec2 size_{1, 1};
};

/// A circle of `radius` centred on `offset`; under uneven scale the larger axis scales the radius.
class CircleCollider2D : public Collider2D {
 public:
  /// Radius in local units (0.5).
  float radius() const { return radius_; }
  void SetRadius(float radius);
  void BuildShapes(const Affine2& toSpace, std::vector<PhysicsShape>& out) const override;
  static void Declare(TypeBuilder<CircleCollider2D>& t);

 private:
  float radius_ = 0.5f;
};

/// A simple polygon in local space (either winding). Concave outlines are split into convex pieces
/// of at most 8 corners; a self-crossing or degenerate outline is reported and gives no shape.
class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);
  void BuildShapes(const Affine2& toSpace, std::vector<PhysicsShape>& out) const override;
  static void Declare(TypeBuilder<PolygonCollider2D>& t);

 private:
  const std::vector<std::vector<Vec2>>& Pieces() const;

  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  mutable std::vector<Vec2> piecesOf_;  // the points the cached pieces were made from
  mutable std::vector<std::vector<Vec2>> pieces_;
  mutable bool piecesValid_ = false;
};

/// An open chain of two-sided segments through `points` (local space), e.g. ground made of tiles.
class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);
  void BuildShapes(const Affine2& toSpace, std::vector<PhysicsShape>& out) const override;
  static void Declare(TypeBuilder<EdgeCollider2D>& t);

 private:
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
