#pragma once
// A grid of tiles drawn from tileset images (Tiled tilesets), one colour over all of it. Filled from code:
// the level loader hands over a tile layer's cells and the tilesets they use.
//
//   TileGrid grid;
//   grid.width = layer.width; grid.height = layer.height;
//   grid.cellWidthPx = map.tileWidth; grid.cellHeightPx = map.tileHeight;
//   grid.origin = {0, 0};            // bottom-left corner of the grid, in the object's space (world units)
//   grid.cells = layer.tiles;         // Tiled order: row by row from the top row, flip flags decoded
//   tilemap.SetTiles(std::move(grid), {TileAtlas::FromTileset(tileset, texture)});
//
// One cell is `cellSize` world units (1 x 1 by default: a map tile is one unit). A tile image of another
// size than the cell is drawn from the cell's bottom-left corner, as Tiled does. The object's world
// position moves the grid; tile maps are not rotated or scaled.
#include <cstdint>
#include <vector>

#include "engine/object/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/WorldRenderer.h"
#include "engine/tiled/TiledMap.h"

namespace engine {

/// A tileset image: tiles of one size in rows of `columns`, numbered from `firstGid` (as Tiled does).
struct TileAtlas {
  const Texture* texture = nullptr;
  uint32_t firstGid = 1;
  int tileWidth = 0, tileHeight = 0;  ///< pixels
  int columns = 0;
  int tileCount = 0;            ///< 0: as many as fit in the image
  int margin = 0, spacing = 0;  ///< pixels
  Vec2 tileOffset;              ///< pixels, y down (Tiled's tileoffset)

  /// The atlas of a Tiled tileset whose image is `texture`.
  static TileAtlas FromTileset(const TiledTileset& tileset, const Texture* texture);
  /// True when `gid` (flags taken out) is one of this atlas's tiles.
  bool Contains(uint32_t gid) const;
  /// Pixels of tile `gid` in the image.
  SDL_Rect SourceRect(uint32_t gid) const;
};

struct TileGrid {
  int width = 0, height = 0;              ///< cells
  int cellWidthPx = 0, cellHeightPx = 0;  ///< the map's tile size; 0 = the first atlas's tile size
  Vec2 origin;                   ///< bottom-left corner of the grid in the object's space, world units
  Vec2 cellSize{1, 1};           ///< world units per cell
  std::vector<TiledTile> cells;  ///< width * height, row by row from the top row; gid 0 = empty
};

class TilemapRenderer : public Renderer {
 public:
  /// Tint over every tile (Tiled's layer tint and opacity go here).
  Color color = Color::White();

  /// Replaces the tiles. Cells whose gid is in none of `atlases` are skipped (reported once).
  void SetTiles(TileGrid grid, std::vector<TileAtlas> atlases);
  /// One atlas, raw cell values: 0 = empty, else (tile index in the atlas + 1) with Tiled's flip flags in
  /// the top bits (the cell's gid with the tileset's firstGid - 1 taken off). Cells are row by row from the
  /// top row; the tile image size is the cell size; `originWorld` is the grid's bottom-left corner.
  void SetTiles(int width, int height, int tileWidthPx, int tileHeightPx, const Texture* texture, int columns,
                const std::vector<uint32_t>& cells, Vec2 originWorld);
  void Clear();

  const TileGrid& grid() const { return grid_; }
  const std::vector<TileAtlas>& atlases() const { return atlases_; }
  /// Cell at column `x`, row `y` counted from the top row; an empty tile outside the grid.
  TiledTile GetTile(int x, int y) const;
  /// Changes one cell (a tile broken or revealed).
  void SetTile(int x, int y, TiledTile tile);
  /// The grid's world rectangle now.
  Rect WorldBounds() const;
  /// Tiles drawn by the last Draw.
  int lastDrawnTiles() const { return lastDrawn_; }

  void Draw(const RenderView& view) override;
  bool HasContent() const override { return !grid_.cells.empty() && color.a > 0; }

  static void Declare(TypeBuilder<TilemapRenderer>& t) {
    t.Field("color", &TilemapRenderer::color);
    t.Field("sortingLayer", &TilemapRenderer::sortingLayer);
    t.Field("sortingOrder", &TilemapRenderer::sortingOrder);
  }

 private:
  const TileAtlas* AtlasFor(uint32_t gid) const;
  void DrawTile(const RenderView& view, const TileAtlas& atlas, TiledTile tile, Vec2 cellBottomLeft) const;

  TileGrid grid_;
  std::vector<TileAtlas> atlases_;
  int maxOverhangX_ = 0, maxOverhangY_ = 0;  // extra cells a large tile reaches beyond its own
  int lastDrawn_ = 0;
};

}  // namespace engine
