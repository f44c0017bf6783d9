/*
 * Builds a tile layer's collision shapes by sorting its cells into two groups. A cell whose shape
 * spans its full width becomes a band in a grid as large as the layer; any other shape is turned
 * into world units at once and put in a separate list. When every cell has been visited, the bands
 * are merged into runs and stacks, and the separate list is appended behind them. Bands stay in
 * map pixels, y down, until their merged rectangle is converted to world units, y up.
 */
#include "engine/tiled/TileColliders.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "engine/base/Log.h"
#include "engine/physics/ConvexParts.h"

namespace engine {
namespace {

using Polygon = std::vector<Vec2>;

// Starts from the first point, so the polygon must not be empty.
Rect Bounds(const Polygon& p) {
  Rect r{p[0], p[0]};
  for (Vec2 v : p) {
    r.min = {std::min(r.min.x, v.x), std::min(r.min.y, v.y)};
    r.max = {std::max(r.max.x, v.x), std::max(r.max.y, v.y)};
  }
  return r;
}

// Where a tile's image sits in map pixels, and how its local points turn with the flip flags.
struct Placement {
  Vec2 origin;                  // image top-left, map pixels
  float width = 0, height = 0;  // image size after a diagonal flip
  float tilesetWidth = 0, tilesetHeight = 0;
  TiledTile tile;
  // True when the image covers its cell exactly, so that image rows are also cell rows.
  bool fitsCell = false;

  Vec2 Local(Vec2 p) const {
    float w = tilesetWidth, h = tilesetHeight;
    // The diagonal flip swaps the axes, so it must come before the mirrors, which need the swapped
    // size. In a 16x32 image with diagonal and X flips, (4, 30) becomes (30, 4), then (32 - 30, 4)
    // = (2, 4).
    if (tile.flipDiagonal) {
      p = {p.y, p.x};
      std::swap(w, h);
    }
    if (tile.flipX) p.x = w - p.x;
    if (tile.flipY) p.y = h - p.y;
    return p;
  }
};

Placement Place(const TiledMap& map, const TileLayer& layer, const TiledTileset& ts, TiledTile tile,
                int column, int row) {
  Placement place;
  place.tile = tile;
  place.tilesetWidth = static_cast<float>(ts.tileWidth);
  place.tilesetHeight = static_cast<float>(ts.tileHeight);
  place.width = tile.flipDiagonal ? place.tilesetHeight : place.tilesetWidth;
  place.height = tile.flipDiagonal ? place.tilesetWidth : place.tilesetHeight;
  auto tw = static_cast<float>(map.tileWidth), th = static_cast<float>(map.tileHeight);
  // An image stands on the bottom edge of its cell and grows upwards: with 16 px cells, a 32 px
  // tall image in row 3 starts at 4 * 16 - 32 = 32, the top of row 2.
  place.origin = Vec2{static_cast<float>(column) * tw, static_cast<float>(row + 1) * th - place.height} +
                 ts.tileOffset + layer.offset;
  // The layer offset is left out of this test because it shifts all cells alike; RunRect adds it
  // after merging.
  place.fitsCell = place.width == tw && place.height == th && ts.tileOffset == Vec2{};
  return place;
}

// A box spanning the cell's full width; top and bottom are pixel rows within the cell.
struct CellBox {
  bool solid = false;
  std::string kind;
  float top = 0, bottom = 0;
  bool SameAs(const CellBox& o) const {
    return solid && o.solid && kind == o.kind && top == o.top && bottom == o.bottom;
  }
};

ColliderShape BoxShape(Rect box, const std::string& kind) {
  return {ColliderType::Box, box, {}, kind};
}

Rect WorldRect(const TiledMap& map, Vec2 topLeft, Vec2 bottomRight) {
  // The y axis turns over, so the bottom pixel edge gives the minimum y.
  return {map.ToWorld(topLeft.x, bottomRight.y), map.ToWorld(bottomRight.x, topLeft.y)};
}

bool IsQuarterTurn(float degrees) {
  // Negative turns pass too: fmod(-90, 90) is -0, which equals 0.
  return std::fmod(degrees, 90.0f) == 0.0f;
}

// A single unrotated rectangle that, after flips, spans the whole cell width.
std::optional<CellBox> BandOf(const TiledTilesetTile& data, const Placement& place, const std::string& kind) {
  if (!place.fitsCell || data.collision.size() != 1) return std::nullopt;
  const TiledObject& rect = data.collision[0];
  if (rect.shape != TiledShape::Rectangle || !IsQuarterTurn(rect.rotation)) return std::nullopt;
  Polygon outline = rect.PixelOutline();
  for (Vec2& p : outline) p = place.Local(p);
  // Flips reorder the corners, so top and bottom are read from the bounds. A 16x4 rectangle at the
  // top of a 16 px tile, flipped in Y, gives top 12 and bottom 16.
  Rect r = Bounds(outline);
  if (r.min.x != 0 || r.max.x != place.width || r.min.y < 0 || r.max.y > place.height || r.min.y >= r.max.y)
    return std::nullopt;
  return CellBox{true, kind, r.min.y, r.max.y};
}

// Serves one Shapes call: the cells and shapes gathered are not cleared afterwards. It keeps
// references, so the map and layer must outlive it.
class Builder {
 public:
  Builder(const TiledMap& map, const TileLayer& layer)
      : map_(map), layer_(layer), cells_(layer.tiles.size()) {}

  std::vector<ColliderShape> Shapes() {
    for (int row = 0; row < layer_.height; ++row)
      for (int column = 0; column < layer_.width; ++column) AddCell(column, row);
    std::vector<ColliderShape> out = MergedBoxes();
    out.insert(out.end(), shaped_.begin(), shaped_.end());
    return out;
  }

 private:
  void AddCell(int column, int row) {
    TiledTile tile = layer_.At(column, row);
    const TiledTileset* ts = tile.Empty() ? nullptr : map_.TilesetFor(tile.gid);
    if (!ts) return;
    const TiledTilesetTile* data = ts->Tile(static_cast<int>(tile.gid - ts->firstGid));
    std::string kind = data ? PropertyString(data->properties, "kind") : std::string();
    // The cell stays not solid, which also ends any run passing through it.
    if (data && PropertyString(data->properties, "collision") == "none") return;
    Placement place = Place(map_, layer_, *ts, tile, column, row);
    CellBox& cell = cells_[layer_.Index(column, row)];
    if (!data || data->collision.empty()) {
      if (place.fitsCell)
        cell = {true, kind, 0, static_cast<float>(map_.tileHeight)};
      else
        shaped_.push_back(
            BoxShape(WorldRect(map_, place.origin, place.origin + Vec2{place.width, place.height}), kind));
      return;
    }
    if (auto band = BandOf(*data, place, kind)) {
      cell = *band;
      return;
    }
    // Objects that form no band are added one by one and never merged, not even with equal
    // neighbours.
    for (const TiledObject& object : data->collision) AddObject(object, place, kind, tile.gid);
  }

  void AddObject(const TiledObject& object, const Placement& place, const std::string& kind,
                 std::uint32_t gid) {
    if (object.shape == TiledShape::Point || object.shape == TiledShape::Polyline) {
      Warn(gid, "a point or polyline collision object does not collide; use a rectangle, ellipse or polygon");
      return;
    }
    Polygon outline = object.PixelOutline(TileColliders::kMaxPolygonVertices);
    for (Vec2& p : outline) p = map_.ToWorld(place.origin + place.Local(p));
    // Flips and quarter turns keep the sides parallel to the axes, so the bounds are the rectangle
    // itself.
    if (object.shape == TiledShape::Rectangle && IsQuarterTurn(object.rotation)) {
      shaped_.push_back(BoxShape(Bounds(outline), kind));
      return;
    }
    auto parts = ConvexParts(outline, TileColliders::kMaxPolygonVertices);
    if (parts.empty()) Warn(gid, "a collision polygon is degenerate or crosses itself; ignored");
    // Braced initialisers run left to right, so the bounds are taken before the points are moved
    // out.
    for (auto& part : parts) shaped_.push_back({ColliderType::Polygon, Bounds(part), std::move(part), kind});
  }

  void Warn(std::uint32_t gid, const std::string& message) {
    // One warning per gid and Build call, whatever the message: a second kind of problem on the
    // same tile stays silent.
    if (!warned_.insert(gid).second) return;
    Log::Warning(map_.file.string() + ": layer '" + layer_.path + "': tile " + std::to_string(gid) + ": " +
                 message);
  }

  struct Span {
    // In cells, with x1 and y1 one past the end.
    int x0, x1, y0, y1;
    const CellBox* cell;
  };

  // Sweeps the rows downwards. `open` holds the spans that reach the row above, and each run of
  // the current row may continue one of them. Three full rows of four cells grow from {0, 4, 0, 1}
  // to {0, 4, 0, 3} and give one box.
  std::vector<ColliderShape> MergedBoxes() const {
    std::vector<Span> open, done;
    auto th = static_cast<float>(map_.tileHeight);
    for (int row = 0; row < layer_.height; ++row) {
      std::vector<Span> next;
      for (int x = 0; x < layer_.width; ++x) {
        const CellBox* cell = &cells_[layer_.Index(x, row)];
        if (!cell->solid) continue;
        int start = x;
        while (x + 1 < layer_.width && cell->SameAs(cells_[layer_.Index(x + 1, row)])) ++x;
        Span run{start, x + 1, row, row + 1, cell};
        // Only full-height cells stack; joining planks of two rows would fill the gap between
        // them.
        bool fullHeight = cell->top == 0 && cell->bottom == th;
        auto above = std::find_if(open.begin(), open.end(), [&](const Span& o) {
          return fullHeight && o.x0 == run.x0 && o.x1 == run.x1 && o.cell->SameAs(*cell);
        });
        if (above != open.end()) {
          run.y0 = above->y0;
          // Leaves `open` because the longer run now stands for it; otherwise it would be emitted
          // twice.
          open.erase(above);
        }
        next.push_back(run);
      }
      done.insert(done.end(), open.begin(), open.end());
      open = std::move(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    // Spans are finished in order of their last row, so the order by first row has to be restored.
    std::sort(done.begin(), done.end(),
              [](const Span& a, const Span& b) { return a.y0 != b.y0 ? a.y0 < b.y0 : a.x0 < b.x0; });
    std::vector<ColliderShape> boxes;
    boxes.reserve(done.size());
    for (const Span& r : done) boxes.push_back(BoxShape(RunRect(r), r.cell->kind));
    return boxes;
  }

  Rect RunRect(const Span& r) const {
    auto tw = static_cast<float>(map_.tileWidth), th = static_cast<float>(map_.tileHeight);
    Vec2 topLeft =
        Vec2{static_cast<float>(r.x0) * tw, static_cast<float>(r.y0) * th + r.cell->top} + layer_.offset;
    // The bottom is measured in the last row, y1 - 1. For rows 2 to 4 of 16 px (y0 = 2, y1 = 5)
    // the box runs from 32 to 4 * 16 + 16 = 80.
    Vec2 bottomRight =
        Vec2{static_cast<float>(r.x1) * tw, static_cast<float>(r.y1 - 1) * th + r.cell->bottom} +
        layer_.offset;
    return WorldRect(map_, topLeft, bottomRight);
  }

  const TiledMap& map_;
  const TileLayer& layer_;
  std::vector<CellBox> cells_;
  std::vector<ColliderShape> shaped_;
  std::set<std::uint32_t> warned_;
};

}  // namespace

std::vector<ColliderShape> TileColliders::Build(const TiledMap& map, const TileLayer& layer) {
  // The sizes are checked for being positive before the casts, since a negative one would wrap to
  // a huge number. The tile count must match because cells are reached by index.
  if (layer.width <= 0 || layer.height <= 0 ||
      layer.tiles.size() != static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height))
    return {};
  return Builder(map, layer).Shapes();
}

}  // namespace engine
