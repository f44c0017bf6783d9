/*
 * Gives a level's tile layer its picture: on Awake it fetches the map kept by TiledLevel and
 * copies the layer's tiles and look into a new TilemapRenderer on the same object.
 */
#include "engine/render/Graphics.h"
#include "engine/tiled/TiledLevel.h"
#include "engine/tiled/TilemapRenderer.h"

namespace engine {

void TiledLayerView::Awake() {
  const TiledMap* m = TiledLevel::Map(map);
  if (!m) return;
  const TileLayer* tiles = m->FindTileLayer(layer);
  if (!tiles) return;
  TileGrid grid;
  grid.width = tiles->width;
  grid.height = tiles->height;
  grid.cellWidthPx = m->tileWidth;
  grid.cellHeightPx = m->tileHeight;
  grid.origin = {0, 0};
  grid.cells = tiles->tiles;
  std::vector<TileAtlas> atlases;
  // A tileset whose image gives no texture is left out; the others still draw.
  for (const auto& ts : m->tilesets)
    if (const Texture* texture = Graphics::LoadTextureFile(ts.image))
      atlases.push_back(TileAtlas::FromTileset(ts, texture));
  auto& renderer = gameObject().AddComponent<TilemapRenderer>();
  renderer.sortingLayer = sortingLayer;
  renderer.sortingOrder = sortingOrder;
  renderer.color = tiles->tint;
  renderer.color.a *= tiles->opacity;
  renderer.SetTiles(std::move(grid), std::move(atlases));
}

}  // namespace engine
