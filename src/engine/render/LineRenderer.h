#pragma once
// A polyline of some width through points, in one colour, optionally textured: the sprite stretched once
// along the whole line, or repeated along it (each repeat as long as the sprite's shape at that width).
#include <vector>

#include "engine/object/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

enum class LineTextureMode { Stretch, Tile };

class LineRenderer : public Renderer {
 public:
  /// Points in world units, or in the object's space when useWorldSpace is false (z is ignored).
  std::vector<Vec3> points;
  bool useWorldSpace = true;
  /// Joins the last point back to the first.
  bool loop = false;
  /// Across the line, world units.
  float width = 0.1f;
  Color color = Color::White();
  /// Optional image along the line; the sprite's rows run along the line, its height spans the width.
  const Sprite* sprite = nullptr;
  LineTextureMode textureMode = LineTextureMode::Stretch;

  void SetPositions(std::vector<Vec3> positions) { points = std::move(positions); }
  void SetPosition(int index, Vec3 position);
  int positionCount() const { return static_cast<int>(points.size()); }
  /// The points in world units now.
  std::vector<Vec2> WorldPoints() const;
  /// The same into `out` (its storage reused).
  void WorldPointsInto(std::vector<Vec2>& out) const;

  void Draw(const RenderView& view) override;
  bool HasContent() const override { return points.size() >= 2 && width > 0 && color.a > 0; }

  static void Declare(TypeBuilder<LineRenderer>& t) {
    t.Field("points", &LineRenderer::points);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("loop", &LineRenderer::loop);
    t.Field("width", &LineRenderer::width);
    t.Field("color", &LineRenderer::color);
    t.Field("sprite", &LineRenderer::sprite);
    t.Field("textureMode", &LineRenderer::textureMode);
    t.Field("sortingLayer", &LineRenderer::sortingLayer);
    t.Field("sortingOrder", &LineRenderer::sortingOrder);
  }
};

}  // namespace engine
