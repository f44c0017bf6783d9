// Tile data as a map stores it: the input becomes a layer's base64 data, plain, zlib or gzip by its
// first byte, in a small map that is then read.
#include <nlohmann/json.hpp>

#include "Harness.h"
#include "engine/base/Log.h"
#include "engine/tiled/TiledMap.h"
#include "support/Base64.h"

int fuzz::FuzzTileData(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  fuzz::StartEngineOnce();
  static const char* kCompression[] = {"", "zlib", "gzip"};
  nlohmann::json layer = {
      {"id", 1},
      {"name", "Ground"},
      {"type", "tilelayer"},
      {"width", 1 + data[1] % 64},
      {"height", 1 + data[2] % 64},
      {"encoding", "base64"},
      {"compression", kCompression[data[0] % 3]},
      {"data", testing_support::Base64({reinterpret_cast<const char*>(data) + 3, size - 3})}};
  nlohmann::json map = {{"type", "map"},
                        {"orientation", "orthogonal"},
                        {"width", 64},
                        {"height", 64},
                        {"tilewidth", 32},
                        {"tileheight", 32},
                        {"tilesets", {{{"firstgid", 1}, {"source", "fixture_tiles.tsj"}}}},
                        {"layers", {layer}}};
  auto file = fuzz::WriteScratch("maps/fuzz_data.tmj", map.dump());
  std::string error;
  engine::TiledMap::Load(file, error, {fuzz::Scratch()});
  engine::Log::Clear();
  return 0;
}

INKBLADE_FUZZ_ENTRY(fuzz::FuzzTileData)
