#pragma once
// The orthographic 2D camera. Its object's world position is the centre of the view; the view's height
// is 2 * orthographicSize world units across the logical screen. Screen points follow the usual engine
// convention (logical pixels, origin bottom-left, y up); logical pixels for drawing have y down.
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace engine {

/// What one frame of world drawing looks through: where the view is and how big a unit is on screen.
struct RenderView {
  Vec2 center;                 ///< world point at the middle of the screen
  float pixelsPerUnit = 64;    ///< logical pixels per world unit
  Vec2 screenSize{1280, 720};  ///< logical pixels

  /// World point to logical pixel (y down from the top-left).
  Vec2 ToPixel(Vec2 world) const {
    return {(world.x - center.x) * pixelsPerUnit + screenSize.x * 0.5f,
            screenSize.y * 0.5f - (world.y - center.y) * pixelsPerUnit};
  }
  /// Logical pixel (y down) to world point.
  Vec2 ToWorld(Vec2 pixel) const {
    return {(pixel.x - screenSize.x * 0.5f) / pixelsPerUnit + center.x,
            (screenSize.y * 0.5f - pixel.y) / pixelsPerUnit + center.y};
  }
  /// The world rectangle the screen shows.
  Rect WorldRect() const {
    Vec2 half{screenSize.x * 0.5f / pixelsPerUnit, screenSize.y * 0.5f / pixelsPerUnit};
    return {center - half, center + half};
  }
};

class Camera : public Component {
 public:
  /// Half the visible height in world units. 5.625 shows 11.25 units on a 720-pixel screen: 64 px a unit.
  float orthographicSize = 5.625f;
  /// What the screen is cleared to before the world is drawn.
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  Camera();
  ~Camera() override;

  /// The first active and enabled camera tagged "MainCamera", else the first active and enabled one;
  /// nullptr when there is none.
  static Camera* main();

  /// Width over height of the logical screen.
  float aspect() const;
  /// Logical pixels per world unit at the current size.
  float PixelsPerUnit() const;
  /// Half the visible width in world units.
  float HalfWidth() const { return orthographicSize * aspect(); }

  /// World point to screen point: x, y in logical pixels from the bottom-left; z = world z - camera z.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// Screen point (logical pixels from the bottom-left, z = depth in front of the camera) to world point.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  /// World point to logical pixel with y down from the top-left (what drawing and the interface use).
  Vec2 WorldToLogicalPixel(Vec2 world) const;
  /// Logical pixel (y down) to world point.
  Vec2 LogicalPixelToWorld(Vec2 pixel) const;
  /// The world rectangle the camera shows (without any shake).
  Rect ViewRect() const;
  /// The view for drawing, moved by `offset` world units (the shake).
  RenderView View(Vec2 offset = {}) const;

  static void Declare(TypeBuilder<Camera>& t) {
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("backgroundColor", &Camera::backgroundColor);
  }

 private:
  Vec2 Center() const;
};

}  // namespace engine
