#pragma once
// The shared base of everything that moves by casting rays from the edges of its box collider instead of
// using physics bodies: it keeps the ray origins at the corners of the box, shrunk by a thin skin, and the
// spacing of the rays along the box's sides. Controller2D, moving platforms and falling blocks build on it.
#include "engine/base/Layers.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Collider2D.h"

/// The four corners of the shrunk box, world units.
struct RaycastOrigins {
  engine::Vec2 topLeft, topRight, bottomLeft, bottomRight;
};

class RaycastController : public engine::Component {
 public:
  /// Inset of the ray origins inside the box, world units.
  static constexpr float skinWidth = 0.015f;

  /// Layers the rays hit.
  engine::LayerMask collisionMask;
  /// When false the sideways pass of a move is skipped entirely.
  bool horizontalCollide = true;
  /// Rays cast sideways, spread over the box's height (at least 2 once spacing is computed).
  int horizontalRayCount = 4;
  /// Rays cast up or down, spread over the box's width (at least 2 once spacing is computed).
  int verticalRayCount = 4;
  /// Vertical distance between two sideways rays, world units (computed at the first frame).
  float horizontalRaySpacing = 0;
  /// Horizontal distance between two vertical rays, world units (computed at the first frame).
  float verticalRaySpacing = 0;
  /// The box whose bounds give the origins; the object's own box collider when not set.
  engine::Ref<engine::BoxCollider2D> boxcollider;
  RaycastOrigins raycastOrigins;

  /// Puts the four origins at the corners of the box's current world bounds, shrunk by skinWidth.
  void UpdateRaycastOrigins();
  /// Raises the ray counts to 2 if lower and spreads the rays over the shrunk box. A box resized later
  /// keeps the spacing computed here.
  void CalculateRaySpacing();

  void Awake() override;
  void Start() override;
  static void Declare(engine::TypeBuilder<RaycastController>& t) { DeclareRaycastFields(t); }
  /// The designer-set fields of this base, for the Declare of derived types.
  template <class T>
  static void DeclareRaycastFields(engine::TypeBuilder<T>& t) {
    t.Field("collisionMask", &RaycastController::collisionMask);
    t.Field("horizontalCollide", &RaycastController::horizontalCollide);
    t.Field("horizontalRayCount", &RaycastController::horizontalRayCount);
    t.Field("verticalRayCount", &RaycastController::verticalRayCount);
    t.Field("boxcollider", &RaycastController::boxcollider);
  }

 protected:
  /// The box's world bounds shrunk by skinWidth on every side; false (with one logged error) without a box.
  bool ShrunkBounds(engine::Rect& out);

 private:
  bool reportedMissingBox_ = false;
};
