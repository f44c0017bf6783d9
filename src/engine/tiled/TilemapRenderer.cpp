/*
 * Holds a grid of decoded tile cells with the atlases that supply their images, and draws the part
 * of it the camera sees. SetTiles checks and stores both and works out how far large tiles reach
 * past their cell; Draw widens the visible range by that reach, finds each cell's atlas and passes
 * the cell to DrawTile. Grid rows are stored from the top while world y points up, so Draw
 * converts between the two. The stored atlases have a texture, columns and a tile size above zero,
 * which the drawing code relies on.
 */
#include "engine/tiled/TilemapRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/object/SceneObject.h"

namespace engine {

INKBLADE_COMPONENT(TilemapRenderer)

TileAtlas TileAtlas::FromTileset(const TiledTileset& tileset, const Texture* texture) {
  TileAtlas atlas;
  atlas.texture = texture;
  atlas.firstGid = tileset.firstGid;
  atlas.tileWidth = tileset.tileWidth;
  atlas.tileHeight = tileset.tileHeight;
  atlas.columns = tileset.columns;
  atlas.tileCount = tileset.tileCount;
  atlas.margin = tileset.margin;
  atlas.spacing = tileset.spacing;
  atlas.tileOffset = tileset.tileOffset;
  return atlas;
}

bool TileAtlas::Contains(uint32_t gid) const {
  // The firstGid test also keeps the unsigned subtraction below from wrapping round.
  if (gid < firstGid || columns <= 0 || tileWidth <= 0 || tileHeight <= 0) return false;
  uint32_t index = gid - firstGid;
  int count = tileCount;
  if (count <= 0 && texture && tileHeight + spacing > 0) {
    // The last row has no spacing after it, so one spacing is added before dividing: height 72,
    // margin 1, spacing 2 and 16 px tiles give (72 - 2 + 2) / 18 = 4 rows.
    int rows = (texture->height - 2 * margin + spacing) / (tileHeight + spacing);
    count = rows * columns;
  }
  return index < static_cast<uint32_t>(std::max(count, 0));
}

SDL_Rect TileAtlas::SourceRect(uint32_t gid) const {
  // Needs a gid that Contains accepts, as columns is a divisor. With firstGid 1, 8 columns, margin
  // 1, spacing 2 and 16 px tiles, gid 11 is index 10: column 2, row 1, so x = 37 and y = 19.
  int index = static_cast<int>(gid - firstGid);
  int column = index % columns, row = index / columns;
  return {margin + column * (tileWidth + spacing), margin + row * (tileHeight + spacing), tileWidth,
          tileHeight};
}

void TilemapRenderer::SetTiles(TileGrid grid, std::vector<TileAtlas> atlases) {
  std::string where = object() ? "tile map on '" + gameObject().Path() + "'" : std::string("tile map");
  if (grid.width < 0 || grid.height < 0 ||
      grid.cells.size() != static_cast<size_t>(grid.width) * grid.height) {
    Log::Error(where + ": " + std::to_string(grid.cells.size()) + " cells for a " +
               std::to_string(grid.width) + "x" + std::to_string(grid.height) +
               " grid; the tiles are not set");
    Clear();
    return;
  }
  // Must come before the fallback below, so that the cell size is taken from an atlas that is
  // kept.
  atlases.erase(std::remove_if(atlases.begin(), atlases.end(),
                               [](const TileAtlas& a) {
                                 return !a.texture || a.columns <= 0 || a.tileWidth <= 0 || a.tileHeight <= 0;
                               }),
                atlases.end());
  if (!atlases.empty() && grid.cellWidthPx <= 0) grid.cellWidthPx = atlases.front().tileWidth;
  if (!atlases.empty() && grid.cellHeightPx <= 0) grid.cellHeightPx = atlases.front().tileHeight;
  grid_ = std::move(grid);
  atlases_ = std::move(atlases);
  // Reach is counted in whole cells, rounded up: a 32 px wide tile offset by 8 px on 16 px cells
  // gives ceil(40 / 16) = 3.
  maxOverhangX_ = maxOverhangY_ = 0;
  for (const TileAtlas& a : atlases_) {
    if (grid_.cellWidthPx > 0)
      maxOverhangX_ = std::max(
          maxOverhangX_,
          static_cast<int>(std::ceil((a.tileWidth + std::fabs(a.tileOffset.x)) / grid_.cellWidthPx)));
    if (grid_.cellHeightPx > 0)
      maxOverhangY_ = std::max(
          maxOverhangY_,
          static_cast<int>(std::ceil((a.tileHeight + std::fabs(a.tileOffset.y)) / grid_.cellHeightPx)));
  }
  // AtlasFor searches atlases_, so this count has to follow the moves above. Draw skips these
  // cells without a message.
  int unknown = 0;
  for (TiledTile cell : grid_.cells)
    if (!cell.Empty() && !AtlasFor(cell.gid)) ++unknown;
  if (unknown > 0)
    Log::Warning(where + ": " + std::to_string(unknown) +
                 " cells name tiles of no given tileset; they are not drawn");
}

void TilemapRenderer::SetTiles(int width, int height, int tileWidthPx, int tileHeightPx,
                               const Texture* texture, int columns, const std::vector<uint32_t>& cells,
                               Vec2 originWorld) {
  TileGrid grid;
  grid.width = width;
  grid.height = height;
  grid.cellWidthPx = tileWidthPx;
  grid.cellHeightPx = tileHeightPx;
  grid.origin = originWorld;
  grid.cells.reserve(cells.size());
  for (uint32_t raw : cells) grid.cells.push_back(TiledTile::Decode(raw));
  TileAtlas atlas;
  atlas.texture = texture;
  // Raw value 1 is therefore the first tile. tileCount stays 0, so Contains derives the limit from
  // the texture's height.
  atlas.firstGid = 1;
  atlas.tileWidth = tileWidthPx;
  atlas.tileHeight = tileHeightPx;
  atlas.columns = columns;
  SetTiles(std::move(grid), {atlas});
}

void TilemapRenderer::Clear() {
  grid_ = {};
  atlases_.clear();
  maxOverhangX_ = maxOverhangY_ = 0;
}

TiledTile TilemapRenderer::GetTile(int x, int y) const {
  if (x < 0 || y < 0 || x >= grid_.width || y >= grid_.height) return {};
  return grid_.cells[static_cast<size_t>(y) * grid_.width + x];
}

void TilemapRenderer::SetTile(int x, int y, TiledTile tile) {
  if (x < 0 || y < 0 || x >= grid_.width || y >= grid_.height) return;
  // The overhang depends on the atlases and not on the cells, so it stays valid here. The gid is
  // not checked against the atlases.
  grid_.cells[static_cast<size_t>(y) * grid_.width + x] = tile;
}

Rect TilemapRenderer::WorldBounds() const {
  Vec2 base = (object() ? gameObject().position().xy() : Vec2{}) + grid_.origin;
  return {base, base + Vec2{grid_.width * grid_.cellSize.x, grid_.height * grid_.cellSize.y}};
}

const TileAtlas* TilemapRenderer::AtlasFor(uint32_t gid) const {
  // The first match in the order given to SetTiles wins.
  for (const TileAtlas& a : atlases_)
    if (a.Contains(gid)) return &a;
  return nullptr;
}

void TilemapRenderer::Draw(const RenderView& view) {
  lastDrawn_ = 0;
  // Rules out a division by zero below and a front() on an empty list.
  if (grid_.cells.empty() || atlases_.empty() || grid_.cellSize.x <= 0 || grid_.cellSize.y <= 0) return;
  Vec2 base = gameObject().position().xy() + grid_.origin;
  Rect visible = view.WorldRect();
  Vec2 cell = grid_.cellSize;
  // Visible columns, and rows counted from the bottom; widened by how far a large tile can reach.
  int firstColumn = static_cast<int>(std::floor((visible.min.x - base.x) / cell.x)) - maxOverhangX_;
  // With base.x 0, 1-unit cells, a view from 2.3 to 5.1 and an overhang of 1, the columns run from
  // 1 to 6.
  int lastColumn = static_cast<int>(std::floor((visible.max.x - base.x) / cell.x)) + maxOverhangX_;
  int firstRowUp = static_cast<int>(std::floor((visible.min.y - base.y) / cell.y)) - maxOverhangY_;
  int lastRowUp = static_cast<int>(std::floor((visible.max.y - base.y) / cell.y)) + maxOverhangY_;
  // When the grid lies wholly outside the view, clamping leaves first above last and the loops do
  // not run.
  firstColumn = std::max(firstColumn, 0);
  lastColumn = std::min(lastColumn, grid_.width - 1);
  firstRowUp = std::max(firstRowUp, 0);
  lastRowUp = std::min(lastRowUp, grid_.height - 1);
  // Kept from cell to cell, so AtlasFor runs only when a gid falls outside the atlas used last.
  const TileAtlas* atlas = &atlases_.front();
  for (int up = firstRowUp; up <= lastRowUp; ++up) {
    // In a grid 10 high, up 0 is stored row 9. Going upwards, tiles of higher rows are drawn over
    // those below them.
    int row = grid_.height - 1 - up;
    const TiledTile* rowCells = &grid_.cells[static_cast<size_t>(row) * grid_.width];
    for (int column = firstColumn; column <= lastColumn; ++column) {
      TiledTile tile = rowCells[column];
      if (tile.Empty()) continue;
      if (!atlas->Contains(tile.gid) && !(atlas = AtlasFor(tile.gid))) {
        // The failed lookup left atlas null, and the next cell dereferences it.
        atlas = &atlases_.front();
        continue;
      }
      DrawTile(view, *atlas, tile, {base.x + column * cell.x, base.y + up * cell.y});
      ++lastDrawn_;
    }
  }
}

void TilemapRenderer::DrawTile(const RenderView& view, const TileAtlas& atlas, TiledTile tile,
                               Vec2 cellBottomLeft) const {
  // World units per map pixel: a 1-unit cell of 16 px gives 0.0625, so a 32 px tile spans 2 units.
  // SetTiles has filled in a cell size above zero whenever an atlas is present.
  float unitX = grid_.cellSize.x / static_cast<float>(grid_.cellWidthPx);
  float unitY = grid_.cellSize.y / static_cast<float>(grid_.cellHeightPx);
  float left = cellBottomLeft.x + atlas.tileOffset.x * unitX;
  // The offset points down in pixels and world y points up, hence the minus.
  float bottom = cellBottomLeft.y - atlas.tileOffset.y * unitY;
  Vec2 p0 = view.ToPixel({left, bottom + atlas.tileHeight * unitY});
  Vec2 p1 = view.ToPixel({left + atlas.tileWidth * unitX, bottom});
  if (p1.x < 0 || p0.x > view.screenSize.x || p1.y < 0 || p0.y > view.screenSize.y) return;
  // Both edges are rounded instead of the size, so neighbours share an edge without a gap: edges
  // 10.4 and 26.6 become 10 and 27, and the next tile starts at 27.
  float x0 = std::round(p0.x), y0 = std::round(p0.y);
  SDL_FRect dst{x0, y0, std::round(p1.x) - x0, std::round(p1.y) - y0};
  SDL_Rect src = atlas.SourceRect(tile.gid);
  if (!tile.flipDiagonal) {
    Graphics::DrawTexture(*atlas.texture, src, dst, color, tile.flipX, tile.flipY);
    return;
  }
  // Tiled swaps x and y first, then flips; that is a quarter turn clockwise after flipping the image
  // horizontally when flipped vertically, and vertically unless flipped horizontally.
  SDL_FRect turned{dst.x + (dst.w - dst.h) * 0.5f, dst.y + (dst.h - dst.w) * 0.5f, dst.h, dst.w};
  // The turned rectangle has dst's centre with width and height swapped, so the quarter turn makes
  // it cover dst: a 32x16 dst at (0, 0) becomes 16x32 at (8, -8).
  Graphics::DrawTexture(*atlas.texture, src, turned, color, tile.flipY, !tile.flipX, 90);
}

}  // namespace engine
