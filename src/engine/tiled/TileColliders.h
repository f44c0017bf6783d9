#pragma once
// Collision shapes for a tile layer of a Tiled map, merged into as few shapes as the physics needs.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/tiled/TiledMap.h"

namespace engine {

enum class ColliderType { Box, Polygon };

/// One collision shape of a tile layer, in world units (y up, one tile = 1 unit).
struct ColliderShape {
  ColliderType type = ColliderType::Box;
  Rect box;                  ///< the box itself, or a polygon's bounds
  std::vector<Vec2> points;  ///< polygons only: convex, counter-clockwise from the lowest-then-leftmost point
  std::string kind;          ///< the source tile's "kind" property; empty when it has none
};

class TileColliders {
 public:
  static constexpr int kMaxPolygonVertices = 8;

  /// The layer's collision shapes, honouring each tile's flip flags and the layer offset:
  /// - an empty cell, or a tile whose tileset tile has property collision = "none", gives nothing;
  /// - a tile with no collision objects is a full box the size of its image;
  /// - a tile with collision objects gives those rectangles, polygons and ellipses (as 8-point polygons);
  ///   concave polygons are split into convex parts.
  /// Cell-sized boxes, and boxes spanning a cell's full width (a plank), are merged greedily: first into
  /// runs along each row, then full-height runs of the same columns are stacked. Boxes only merge with
  /// boxes of the same "kind" and the same height within the cell. Merged boxes come first, ordered
  /// from the top row down and left to right; the other shapes follow in cell order.
  static std::vector<ColliderShape> Build(const TiledMap& map, const TileLayer& layer);
};

}  // namespace engine
