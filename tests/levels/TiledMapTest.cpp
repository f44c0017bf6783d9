// Loading Tiled maps into plain data, converting to world units and building tile colliders.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/physics/ConvexParts.h"
#include "engine/tiled/TileColliders.h"
#include "engine/tiled/TiledMap.h"
#include "support/Base64.h"

namespace fs = std::filesystem;
using engine::ColliderShape;
using engine::ColliderType;
using engine::Color;
using engine::ColorString;
using engine::FilePath;
using engine::ObjectId;
using engine::PropertyValue;
using engine::Rect;
using engine::TileColliders;
using engine::TiledMap;
using engine::TiledObject;
using engine::TiledShape;
using engine::TiledTile;
using engine::TileLayer;
using engine::Vec2;
using Json = nlohmann::json;

namespace {

// Absolute tolerance for converted coordinates. Near 100, the largest world coordinate expected
// here, neighbouring floats lie about 7.6e-6 apart, so it admits one rounding step and little
// more.
constexpr float kTol = 1e-5f;

// INKBLADE_FIXTURES is a macro the build has to define as something a path can be made from, such
// as a quoted folder name.
fs::path MapsDir() {
  return fs::path(INKBLADE_FIXTURES) / "maps";
}
// The single root is the parent of maps, so a fixture map may name files anywhere below the
// fixtures folder, not just beside itself.
std::vector<fs::path> Roots() {
  return {fs::path(INKBLADE_FIXTURES)};
}

// A failed load is recorded with ADD_FAILURE, because gtest's ASSERT macros only work in functions
// returning void. The caller gets an empty optional and must check it with ASSERT_TRUE before
// using the map.
std::optional<TiledMap> LoadFixture(const std::string& name) {
  std::string error;
  auto map = TiledMap::Load(MapsDir() / name, error, Roots());
  if (!map) ADD_FAILURE() << name << ": " << error;
  return map;
}

// Order matters: the same outline starting at another corner fails.
void ExpectPoints(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected,
                  const std::string& what) {
  // Guards the indexing below. A fatal failure here leaves only this helper; the calling test
  // carries on.
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, kTol) << what << " point " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, kTol) << what << " point " << i;
  }
}

// Reuses the point comparison, so in a failure message "point 0" is the min corner and "point 1"
// the max corner.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  ExpectPoints({actual.min, actual.max}, {expected.min, expected.max}, what);
}

// Shoelace formula, signed: positive for counter-clockwise outlines with y up, negative for
// clockwise ones. The unit square (0,0), (1,0), (1,1), (0,1) sums 0 + 1 + 1 + 0 = 2, which halves
// to 1.
float Area(const std::vector<Vec2>& p) {
  float twice = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    // The modulo joins the last point back to the first, so outlines are stored without repeating
    // their first point.
    Vec2 a = p[i], b = p[(i + 1) % p.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice * 0.5f;
}

// Strictly convex and counter-clockwise.
bool IsConvexCcw(const std::vector<Vec2>& p) {
  // Without this an empty list would skip the loop and count as convex.
  if (p.size() < 3) return false;
  for (std::size_t i = 0; i < p.size(); ++i) {
    Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    // Cross product of a->b and a->c: positive when c lies left of the edge. Zero is refused too,
    // so three points in a line or a repeated point fail the check.
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0) return false;
  }
  return true;
}

// Expects counter-clockwise points, as checked by IsConvexCcw; for a clockwise outline the sign
// test would be reversed.
bool InsideConvex(const std::vector<Vec2>& p, Vec2 q) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    Vec2 a = p[i], b = p[(i + 1) % p.size()];
    // Only a point strictly to the right of an edge is outside, so points on the outline count as
    // inside.
    if ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x) < 0) return false;
  }
  return true;
}

// Returns the first object of that name, by reference into the layer, so the map that owns the
// layer has to outlive the result.
const TiledObject& ObjectNamed(const engine::ObjectLayer& layer, const std::string& name) {
  for (const auto& object : layer.objects)
    if (object.name == name) return object;
  ADD_FAILURE() << "no object " << name;
  // Static because it is returned by reference. After a miss the test goes on against a default
  // object instead of a dangling one, and the recorded failure still marks it as failed.
  static const TiledObject none;
  return none;
}

}  // namespace

// ---------------------------------------------------------------- loading

TEST(TiledMapLoad, ReadsMapHeaderAndEveryPropertyType) {
  auto map = LoadFixture("flat.tmj");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->width, 20);
  EXPECT_EQ(map->height, 5);
  EXPECT_EQ(map->tileWidth, 32);
  EXPECT_EQ(map->tileHeight, 32);
  ASSERT_TRUE(map->backgroundColor);
  // Each channel is its byte over 255, so 0x5a gives 90 / 255, about 0.353. The expected alpha is
  // 1.
  EXPECT_EQ(*map->backgroundColor, (Color{0x5a / 255.0f, 0x7f / 255.0f, 0xb0 / 255.0f, 1}));

  struct Case {
    const char* name;
    // Variants compare equal only when they hold the same alternative as well as the same value.
    // So camera.zoom must have been read as the integer 2 and not as 2.0f, and bossRoom as an
    // ObjectId and not as a plain 7.
    PropertyValue value;
  };
  const Case cases[] = {
      {"ambient", ColorString{"#ff102030", Color{0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1}}},
      {"bossRoom", ObjectId{7}},
      {"camera.follow", true},  // members of a class property, typed by their JSON values
      {"camera.lead", 1.5f},
      {"camera.target", std::string("Player")},
      {"camera.zoom", 2},
      {"darkness", true},
      {"enemyCount", 3},
      {"gravity", 9.5f},
      {"music", std::string("forest_theme")},
      {"nextLevel", FilePath{"wall.tmj"}},
  };
  for (const auto& c : cases) {
    const PropertyValue* found = engine::FindProperty(map->properties, c.name);
    // Fatal, since the next line dereferences the pointer.
    ASSERT_NE(found, nullptr) << c.name;
    EXPECT_TRUE(*found == c.value) << c.name << " holds alternative " << found->index();
  }
  // With all the distinct names above found, an equal count proves there is nothing extra:
  // "camera" shows up only as its four dotted members.
  EXPECT_EQ(map->properties.size(), std::size(cases)) << "the class property itself is not kept";
}

TEST(TiledMapLoad, PropertyHelpersConvertOnlyCompatibleTypes) {
  auto map = LoadFixture("flat.tmj");
  ASSERT_TRUE(map);
  const auto& p = map->properties;
  EXPECT_EQ(engine::PropertyString(p, "music"), "forest_theme");
  EXPECT_EQ(engine::PropertyString(p, "nextLevel"), "wall.tmj");
  // A colour read as a string gives back the text from the map, not the parsed channels.
  EXPECT_EQ(engine::PropertyString(p, "ambient"), "#ff102030");
  // Numbers are not turned into text; the caller's fallback comes back instead.
  EXPECT_EQ(engine::PropertyString(p, "enemyCount", "none"), "none");
  EXPECT_EQ(engine::PropertyInt(p, "enemyCount"), 3);
  // A float is not cut down to an int, so 9.5 yields the fallback -1. The other direction loses
  // nothing here and is allowed: enemyCount reads as 3.0f below.
  EXPECT_EQ(engine::PropertyInt(p, "gravity", -1), -1);
  EXPECT_FLOAT_EQ(engine::PropertyFloat(p, "gravity"), 9.5f);
  EXPECT_FLOAT_EQ(engine::PropertyFloat(p, "enemyCount"), 3.0f);
  EXPECT_TRUE(engine::PropertyBool(p, "darkness"));
  EXPECT_TRUE(engine::PropertyBool(p, "missing", true));
}

TEST(TiledMapLoad, ReadsExternalTilesetWithPerTileData) {
  auto map = LoadFixture("flat.tmj");
  ASSERT_TRUE(map);
  ASSERT_EQ(map->tilesets.size(), 1u);
  const auto& ts = map->tilesets[0];
  EXPECT_EQ(ts.firstGid, 1u);
  EXPECT_EQ(ts.name, "fixture_tiles");
  // Paths compare element by element, so both sides must be in normal form; a leftover "." or ".."
  // would make equal files look different.
  EXPECT_EQ(ts.source, (MapsDir() / "fixture_tiles.tsj").lexically_normal());
  EXPECT_EQ(ts.image, (MapsDir() / "fixture_tiles.png").lexically_normal());
  EXPECT_EQ(ts.columns, 4);
  EXPECT_EQ(ts.tileCount, 12);
  EXPECT_EQ(ts.tileWidth, 32);
  EXPECT_EQ(ts.imageWidth, 128);
  EXPECT_EQ(engine::PropertyString(ts.properties, "material"), "stone");

  // Tile() takes the id local to the tileset, counted from 0. Map cells use global ids, so with
  // firstGid 1 this same tile is gid 2.
  const auto* slope = ts.Tile(1);
  ASSERT_NE(slope, nullptr);
  EXPECT_EQ(slope->className, "Slope");
  ASSERT_EQ(slope->collision.size(), 1u);
  EXPECT_EQ(slope->collision[0].shape, TiledShape::Polygon);
  EXPECT_FLOAT_EQ(slope->collision[0].y, 32);
  // Points are relative to the object's own position and y grows downwards. With the object at y
  // 32, the point (32, -32) lies at tile y 0, the top edge.
  ExpectPoints(slope->collision[0].points, {{0, 0}, {32, -32}, {32, 0}}, "slope polygon");

  const auto* torch = ts.Tile(10);
  ASSERT_NE(torch, nullptr);
  ASSERT_EQ(torch->animation.size(), 2u);
  // Frames name tiles by local id, like Tile().
  EXPECT_EQ(torch->animation[1].tileId, 11);
  EXPECT_EQ(torch->animation[1].durationMs, 80);

  EXPECT_EQ(ts.Tile(11), nullptr) << "a tile without data has no entry";
  // Compares pointers: gid 2 less firstGid 1 is local id 1, so both lookups must reach the very
  // same entry.
  EXPECT_EQ(map->TileData(2), slope);
  // Twelve tiles from firstGid 1 cover gids 1 to 12, so 12 is the last one owned and 13 the first
  // one not. Gid 0 means an empty cell and has no tileset.
  EXPECT_EQ(map->TilesetFor(12), &ts);
  EXPECT_EQ(map->TilesetFor(13), nullptr) << "past the tile count";
  EXPECT_EQ(map->TilesetFor(0), nullptr);
}

TEST(TiledMapLoad, ReadsTileLayerCellsRowByRowFromTheTop) {
  auto map = LoadFixture("flat.tmj");
  ASSERT_TRUE(map);
  const TileLayer* ground = map->FindTileLayer("Ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->width, 20);
  EXPECT_EQ(ground->height, 5);
  // Arguments are column, then row, with row 0 at the top. At(19, 4) below is the bottom right
  // cell of the 20 by 5 layer, which swapped arguments would miss.
  EXPECT_TRUE(ground->At(0, 0).Empty());
  EXPECT_EQ(ground->At(0, 3).gid, 1u);
  EXPECT_EQ(ground->At(19, 4).gid, 1u);
  EXPECT_EQ(ground->At(4, 2).gid, 5u);
  EXPECT_EQ(ground->At(10, 2).gid, 11u);
}

TEST(TiledTile, DecodesFlipFlagsAndDropsTheHexFlag) {
  struct Case {
    std::uint32_t raw;
    // Fields are the gid, then the horizontal, vertical and diagonal flips.
    TiledTile expected;
  };
  // The top bits of a raw cell are flags: 0x80000000 horizontal, 0x40000000 vertical, 0x20000000
  // diagonal. 0xA0000005 is therefore the first and the third plus gid 5. 0x10000000 has no field
  // of its own but must still be cleared, or it would remain as part of the gid.
  const Case cases[] = {
      {0, {0, false, false, false}},           {5, {5, false, false, false}},
      {0x80000005u, {5, true, false, false}},  {0x40000005u, {5, false, true, false}},
      {0x20000005u, {5, false, false, true}},  {0xA0000005u, {5, true, false, true}},
      {0x10000005u, {5, false, false, false}}, {0xF0000005u, {5, true, true, true}},
  };
  for (const auto& c : cases) EXPECT_EQ(TiledTile::Decode(c.raw), c.expected) << std::hex << c.raw;

  auto map = LoadFixture("slopes.tmj");
  ASSERT_TRUE(map);
  const TileLayer* ground = map->FindTileLayer("Ground");
  ASSERT_NE(ground, nullptr);
  // Row 2 of this map is world y 1 to 2, and this cell comes back in
  // SlopesGiveTheirPolygonsInWorldUnitsHonouringFlips as the triangle (6,1), (7,1), (6,2).
  EXPECT_EQ(ground->At(6, 2), (TiledTile{2, true, false, false}));
  EXPECT_EQ(ground->At(5, 0), (TiledTile{3, true, false, true}));
}

TEST(TiledMapLoad, FlattensGroupsCombiningOffsetOpacityTintAndVisibility) {
  auto map = LoadFixture("wall.tmj");
  ASSERT_TRUE(map);
  std::vector<std::string> paths;
  // Layers of different types share one list, and LayerInfo reaches the part they have in common.
  // Groups have no entry themselves; they survive only as the leading parts of a path.
  for (const auto& layer : map->layers) paths.push_back(engine::LayerInfo(layer).path);
  EXPECT_EQ(paths, (std::vector<std::string>{"Solid/Walls", "Solid/LShape", "Background/Sky",
                                             "Background/Far/Hills"}));

  // Lookup goes by full path, while the name stays the layer's own last part.
  const auto* sky = map->FindImageLayer("Background/Sky");
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(sky->name, "Sky");
  // This and the checks below expect values combined with the groups above the layer, so changing
  // the offset, opacity or tint of a group in wall.tmj changes these numbers as well.
  EXPECT_EQ(sky->offset, (Vec2{74, -32}));
  EXPECT_NEAR(sky->opacity, 0.4f, kTol);
  EXPECT_NEAR(sky->parallax.x, 0.25f, kTol);
  EXPECT_NEAR(sky->parallax.y, 0.25f, kTol);
  EXPECT_NEAR(sky->tint.r, 128 / 255.0f, kTol);
  EXPECT_NEAR(sky->tint.g, 0, kTol);
  EXPECT_TRUE(sky->visible);
  EXPECT_TRUE(sky->repeatX);
  EXPECT_FALSE(sky->repeatY);
  EXPECT_EQ(sky->image, (MapsDir() / "sky.png").lexically_normal());
  EXPECT_TRUE(sky->properties.empty()) << "group properties are not inherited";

  const auto* hills = map->FindImageLayer("Background/Far/Hills");
  ASSERT_NE(hills, nullptr);
  EXPECT_FALSE(hills->visible) << "its group is hidden";
  EXPECT_TRUE(hills->repeatY);
  EXPECT_EQ(hills->offset, (Vec2{64, -32}));
}

TEST(TiledMapLoad, ReadsObjectShapesClassesAndProperties) {
  auto map = LoadFixture("objects.tmj");
  ASSERT_TRUE(map);
  const auto* layer = map->FindObjectLayer("Objects");
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(engine::PropertyBool(layer->properties, "spawnLayer"));

  struct Case {
    const char* name;
    int id;
    const char* className;
    TiledShape shape;
  };
  // Listed in the order of the fixture, since the loop below pairs entries by index. A new object
  // in objects.tmj needs its row at the same place.
  const Case cases[] = {
      {"StartPoint", 12, "Spawn", TiledShape::Point},
      {"Checkpoint", 13, "Checkpoint", TiledShape::Rectangle},
      {"Spikes", 14, "Hazards/Spikes", TiledShape::Tile},
      {"BossTrigger", 15, "Trigger", TiledShape::Polygon},
      {"RotatedPlatform", 16, "", TiledShape::Rectangle},
      {"Rail", 17, "", TiledShape::Polyline},
      {"Bumper", 18, "", TiledShape::Ellipse},
      {"Crate", 19, "", TiledShape::Tile},
      {"Sign", 20, "", TiledShape::Text},
  };
  // Fatal, because a shorter list would be indexed past its end.
  ASSERT_EQ(layer->objects.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& o = layer->objects[i];
    EXPECT_EQ(o.name, cases[i].name);
    EXPECT_EQ(o.id, cases[i].id) << o.name;
    EXPECT_EQ(o.className, cases[i].className) << o.name;
    EXPECT_EQ(o.shape, cases[i].shape) << o.name;
  }

  const auto& trigger = ObjectNamed(*layer, "BossTrigger");
  EXPECT_EQ(engine::PropertyString(trigger.properties, "event"), "BossIntro");
  // ObjectId is an alternative of its own, so a plain integer 13 would not match. The id is that
  // of Checkpoint, which FindObject resolves further down.
  EXPECT_TRUE(*engine::FindProperty(trigger.properties, "target") == PropertyValue(ObjectId{13}));
  EXPECT_TRUE(*engine::FindProperty(trigger.properties, "script") ==
              PropertyValue(FilePath{"scripts/boss.lua"}));
  EXPECT_TRUE(engine::PropertyBool(trigger.properties, "once"));
  // get_if returns null both for a null argument and for another alternative, so the one check
  // below covers a missing property and a wrongly typed one.
  const auto* flash = std::get_if<ColorString>(engine::FindProperty(trigger.properties, "flash"));
  ASSERT_NE(flash, nullptr);
  EXPECT_NEAR(flash->value.a, 128 / 255.0f, kTol) << "alpha comes first in #AARRGGBB";
  EXPECT_NEAR(flash->value.r, 1, kTol);
  EXPECT_NEAR(flash->value.g, 0, kTol);
  EXPECT_EQ(map->FindObject(13)->name, "Checkpoint");
  EXPECT_EQ(map->FindObject(99), nullptr);
}

TEST(TiledMapLoad, MergesTemplateObjectsAndMovesTheirTileIntoTheMapsIds) {
  auto map = LoadFixture("objects.tmj");
  ASSERT_TRUE(map);
  const auto& spikes = ObjectNamed(*map->FindObjectLayer("Objects"), "Spikes");
  EXPECT_EQ(spikes.templateFile, "spikes.tj");
  EXPECT_FLOAT_EQ(spikes.x, 400);
  EXPECT_FLOAT_EQ(spikes.width, 32) << "size comes from the template";
  // Members of a class property are reached by dotted names, the same flattening as for camera in
  // flat.tmj.
  EXPECT_EQ(engine::PropertyInt(spikes.properties, "GiveDamageToPlayer.DamageToPlayer"), 20);
  EXPECT_FLOAT_EQ(engine::PropertyFloat(spikes.properties, "GiveDamageToPlayer.KnockBack"), 6)
      << "instance wins";
  EXPECT_EQ(engine::PropertyString(spikes.properties, "GiveDamageToPlayer.Tag"), "Player");
  // The template names fixture_tiles.tsj at firstgid 1; this map has it at 5.
  EXPECT_EQ(spikes.tile.gid, 14u);
  // Gid 14 is the template's tile moved over: 14 less this map's 5 is local tile 9, which the
  // template with its firstgid 1 numbers as 10.
  const auto* data = map->TileData(spikes.tile.gid);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(engine::PropertyString(data->properties, "kind"), "hazard");

  const auto& crate = ObjectNamed(*map->FindObjectLayer("Objects"), "Crate");
  // A tile object keeps its flip flags apart from the gid, just as layer cells do, so the lookup
  // by gid below works for the flipped crate too.
  EXPECT_EQ(crate.tile, (TiledTile{1, true, false, false}));
  EXPECT_EQ(engine::PropertyString(map->TileData(1)->properties, "kind"), "crate")
      << "from the embedded tileset";
}

TEST(TiledMapLoad, Base64LayerDataMatchesTheSameLayerAsCsv) {
  auto map = LoadFixture("objects.tmj");
  ASSERT_TRUE(map);
  const auto* csv = map->FindTileLayer("Reference");
  const auto* encoded = map->FindTileLayer("Encoded");
  ASSERT_TRUE(csv && encoded);
  // Compares whole cells, flips included, so the two layers in the fixture have to be edited
  // together.
  EXPECT_EQ(encoded->tiles, csv->tiles);
  // Pins one cell with flags, so equal but unflagged layers would not satisfy the test. Its raw
  // value is 0x40000000 + 0x20000000 + 6 = 0x60000006, stored little-endian as the bytes 06 00 00
  // 60.
  EXPECT_EQ(encoded->At(2, 9), (TiledTile{6, false, true, true}));
}

TEST(TiledMapLoad, CompressedLayerDataDecodesOrNamesTheCompression) {
  auto reference = LoadFixture("objects.tmj");
  ASSERT_TRUE(reference);
  // Which branch runs depends on what the build supports. Both make demands: the same cells as the
  // CSV layer, or an error naming the compression.
  for (std::string compression : {"zlib", "gzip"}) {
    std::string file = "compressed_" + compression + ".tmj", error;
    auto map = TiledMap::Load(MapsDir() / file, error, Roots());
    if (TiledMap::SupportsCompression(compression)) {
      ASSERT_TRUE(map) << error;
      EXPECT_EQ(map->FindTileLayer("Packed")->tiles, reference->FindTileLayer("Reference")->tiles)
          << compression;
    } else {
      EXPECT_FALSE(map);
      EXPECT_NE(error.find(file + ": layer 'Packed': data: compression '" + compression + "' not supported"),
                std::string::npos)
          << error;
    }
  }
}

// ---------------------------------------------------------------- errors

TEST(TiledMapErrors, BadFixtureMapsNameFileLayerObjectAndField) {
  struct Case {
    const char* file;
    // Only a part of the message, searched with find, so a folder printed in front of the file
    // name does not matter.
    const char* expected;
  };
  const Case cases[] = {
      {"bad_json.tmj", "bad_json.tmj:5:9: not valid JSON: syntax error while parsing object"},
      {"bad_data_count.tmj", "bad_data_count.tmj: layer 'Ground': data: expected 600 tiles, found 598"},
      {"bad_property_type.tmj",
       "bad_property_type.tmj: layer 'Objects': object 'StartPoint' (id 12): properties[0].type: unknown "
       "property "
       "type 'vector'"},
      {"escaping_tileset.tmj",
       "escaping_tileset.tmj: tilesets[0].source: '../../../../etc/passwd.tsj' points outside the allowed "
       "folders"},
      {"compressed_zstd.tmj", "compressed_zstd.tmj: layer 'Packed': data: compression 'zstd' not supported"},
      {"no_such_map.tmj", "no_such_map.tmj: cannot open file"},
  };
  for (const auto& c : cases) {
    // Starts with old text, so a load that fails without setting the error shows up as "stale" in
    // the output.
    std::string error = "stale";
    auto map = TiledMap::Load(MapsDir() / c.file, error, Roots());
    EXPECT_FALSE(map) << c.file;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.file << " gave: " << error;
  }
}

TEST(TiledMapErrors, DefaultRootIsTheMapsOwnFolder) {
  std::string error;
  // No roots are passed. This works because the tileset named by flat.tmj lies in the same folder
  // as the map.
  EXPECT_TRUE(TiledMap::Load(MapsDir() / "flat.tmj", error)) << error;
  EXPECT_FALSE(TiledMap::Load(MapsDir() / "escaping_tileset.tmj", error));
  EXPECT_NE(error.find("points outside the allowed folders"), std::string::npos) << error;
  // The map file itself has to lie under a root, not only the files it refers to.
  EXPECT_FALSE(TiledMap::Load(MapsDir() / "flat.tmj", error, {MapsDir() / "elsewhere"}));
  EXPECT_NE(error.find("flat.tmj: lies outside the allowed folders"), std::string::npos) << error;
}

namespace {

// A small valid map with an embedded tileset, one tile layer and one object layer.
Json InlineMap() {
  // Built afresh on each call, so a test may change its copy freely. The error cases address parts
  // by index: layer 0 is Ground, layer 1 is Things with Door at 0 and Zone at 1, and data[3] is
  // the cell with tile 2. Reordering the text means updating those cases.
  return Json::parse(R"({
    "type": "map", "version": "1.10", "tiledversion": "1.10.2", "orientation": "orthogonal",
    "renderorder": "right-down", "infinite": false, "width": 4, "height": 2,
    "tilewidth": 32, "tileheight": 32, "nextlayerid": 3, "nextobjectid": 4,
    "tilesets": [{"firstgid": 1, "name": "inline", "tilewidth": 32, "tileheight": 32, "tilecount": 4,
                  "columns": 2, "image": "inline.png", "imagewidth": 64, "imageheight": 64,
                  "tiles": [{"id": 0, "properties": [{"name": "kind", "type": "string", "value": "ground"}]}]}],
    "layers": [
      {"id": 1, "name": "Ground", "type": "tilelayer", "width": 4, "height": 2, "x": 0, "y": 0, "opacity": 1,
       "visible": true, "data": [1, 0, 0, 2, 0, 0, 0, 0]},
      {"id": 2, "name": "Things", "type": "objectgroup", "x": 0, "y": 0, "opacity": 1, "visible": true,
       "objects": [
         {"id": 2, "name": "Door", "type": "", "x": 0, "y": 0, "width": 32, "height": 64, "rotation": 0,
          "visible": true, "properties": [{"name": "locked", "type": "bool", "value": false}]},
         {"id": 3, "name": "Zone", "type": "", "x": 64, "y": 0, "width": 0, "height": 0, "rotation": 0,
          "visible": true, "polygon": [{"x": 0, "y": 0}, {"x": 32, "y": 0}, {"x": 32, "y": 32}]}]}]
  })");
}

// A folder of the running test's own, so test processes running side by side (in other checkouts too)
// never share files.
fs::path ScratchDir() {
  // Call it only while a test runs: current_test_info() is null outside one.
  fs::path dir =
      fs::path(testing::TempDir()) /
      (std::string("inkblade_tiled_") + testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
       std::to_string(::getpid()));
  // Does nothing when the folder exists, so repeated calls within one test all give the same
  // usable folder.
  fs::create_directories(dir);
  return dir;
}

fs::path WriteScratch(const std::string& name, const std::string& text) {
  fs::path file = ScratchDir() / name;
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before its path is handed out. Binary mode keeps line ends as given, and an existing file is
  // replaced.
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

}  // namespace

TEST(TiledMapErrors, InlineMapsNameTheFieldAtFault) {
  struct Case {
    const char* name;
    // Breaks one thing in an otherwise valid InlineMap, so the error can only come from that
    // change.
    std::function<void(Json&)> change;
    const char* expected;
  };
  const Case cases[] = {
      {"not a map", [](Json& m) { m["type"] = "tileset"; }, "type: expected 'map', found 'tileset'"},
      {"isometric", [](Json& m) { m["orientation"] = "isometric"; },
       "orientation: only orthogonal maps are supported, found 'isometric'"},
      {"infinite", [](Json& m) { m["infinite"] = true; }, "infinite: infinite maps are not supported"},
      {"no width", [](Json& m) { m.erase("width"); }, "width: missing"},
      {"width as text", [](Json& m) { m["width"] = "ten"; }, "width: expected an integer, found string"},
      {"zero height", [](Json& m) { m["height"] = 0; }, "height: 0 is out of range"},
      {"unknown layer type", [](Json& m) { m["layers"][0]["type"] = "hexlayer"; },
       "layer 'Ground': type: unknown layer type 'hexlayer'"},
      {"tile of no tileset", [](Json& m) { m["layers"][0]["data"][3] = 99; },
       "layer 'Ground': data[3]: tile 99 belongs to no tileset"},
      {"tile id as text", [](Json& m) { m["layers"][0]["data"][0] = "one"; },
       "layer 'Ground': data[0]: expected a tile id, found string"},
      {"negative tile id", [](Json& m) { m["layers"][0]["data"][1] = -1; },
       "layer 'Ground': data[1]: expected a tile id, found -1"},
      {"bad tint", [](Json& m) { m["layers"][0]["tintcolor"] = "red"; },
       "layer 'Ground': tintcolor: expected a colour like #AARRGGBB, found 'red'"},
      {"bad base64",
       [](Json& m) {
         m["layers"][0]["encoding"] = "base64";
         // '@' is not in the base64 alphabet and stands at offset 3, counted from 0. The encoding
         // has to change along with it, since the map starts out with a plain array of numbers.
         m["layers"][0]["data"] = "AAA@";
       },
       "layer 'Ground': data: invalid base64 character at offset 3"},
      {"base64 not whole tiles",
       [](Json& m) {
         m["layers"][0]["encoding"] = "base64";
         // Four characters of 6 bits make 24 bits, the bytes 1, 2 and 3. A cell takes 4 bytes, so
         // this is not a whole tile.
         m["layers"][0]["data"] = "AQID";
       },
       "layer 'Ground': data: decoded 3 bytes, not a whole number of tiles"},
      {"unknown encoding", [](Json& m) { m["layers"][0]["encoding"] = "rle"; },
       "layer 'Ground': encoding: unknown encoding 'rle'"},
      {"tile property of wrong type",
       [](Json& m) {
         // A braced list of pairs that each start with a string becomes a JSON object, so this
         // replaces the tile's only property with an int whose value is text.
         m["tilesets"][0]["tiles"][0]["properties"][0] = {{"name", "hp"}, {"type", "int"}, {"value", "many"}};
       },
       "tileset 'inline': tile 0: properties[0].value: expected an integer, found string"},
      {"property without name",
       [](Json& m) { m["properties"] = Json::parse(R"([{"type": "int", "value": 1}])"); },
       "properties[0].name: missing"},
      {"class value not an object",
       [](Json& m) { m["properties"] = Json::parse(R"([{"name": "c", "type": "class", "value": 3}])"); },
       "properties[0].value: expected an object, found 3"},
      {"object bool of wrong type",
       [](Json& m) { m["layers"][1]["objects"][0]["properties"][0]["value"] = "yes"; },
       "layer 'Things': object 'Door' (id 2): properties[0].value: expected true or false, found string"},
      {"polygon point without y", [](Json& m) { m["layers"][1]["objects"][1]["polygon"][1].erase("y"); },
       "layer 'Things': object 'Zone' (id 3): polygon[1].y: missing"},
      {"object x as text", [](Json& m) { m["layers"][1]["objects"][0]["x"] = "left"; },
       "object 'Door' (id 2): x: expected a number, found string"},
      {"missing template", [](Json& m) { m["layers"][1]["objects"][0]["template"] = "nowhere.tj"; },
       "layer 'Things': object 'Door' (id 2): template: cannot open '"},
      {"xml tileset",
       [](Json& m) {
         // No such file is written to the scratch folder, yet the expected error is not "cannot
         // open": the name alone has to be enough for the refusal.
         m["tilesets"][0] = {{"firstgid", 1}, {"source", "tiles.tsx"}};
       },
       "tilesets[0].source: XML tileset 'tiles.tsx' is not supported; export it as JSON (.tsj)"},
      {"missing tileset file",
       [](Json& m) {
         // The expected text stops at the opening quote, as the path after it contains the scratch
         // folder and differs from run to run.
         m["tilesets"][0] = {{"firstgid", 1}, {"source", "gone.tsj"}};
       },
       "tilesets[0].source: cannot open '"},
      {"absolute tileset path",
       [](Json& m) {
         // The error to expect is about the folders and not about opening, so the test does not
         // depend on whether such a file exists.
         m["tilesets"][0] = {{"firstgid", 1}, {"source", "/etc/tiles.tsj"}};
       },
       "tilesets[0].source: '/etc/tiles.tsj' points outside the allowed folders"},
      {"image escaping", [](Json& m) { m["tilesets"][0]["image"] = "../../secret.png"; },
       "tileset 'inline': image: '../../secret.png' points outside the allowed folders"},
      {"tileset without firstgid", [](Json& m) { m["tilesets"][0].erase("firstgid"); },
       "tilesets[0].firstgid: missing"},
      {"negative spacing", [](Json& m) { m["tilesets"][0]["spacing"] = -32; },
       "tileset 'inline': spacing: -32 is out of range 0.."},
      {"negative margin", [](Json& m) { m["tilesets"][0]["margin"] = -1; },
       "tileset 'inline': margin: -1 is out of range 0.."},
      {"huge rotation", [](Json& m) { m["layers"][1]["objects"][0]["rotation"] = 1e30; },
       "object 'Door' (id 2): rotation: 1e+30 is out of range -1e9..1e9"},
      {"huge polygon point", [](Json& m) { m["layers"][1]["objects"][1]["polygon"][1]["x"] = 321e300; },
       "object 'Zone' (id 3): polygon[1].x: 3.21e+302 is out of range -1e9..1e9"},
      {"class nested past the limit",
       [](Json& m) {
         std::string deep = R"([{"name": "c", "type": "class", "value": )";
         // Nests 1000 objects, well past the limit of 512. The message begins with "not valid
         // JSON", so the depth has to be caught while parsing, before any property is read.
         for (int i = 0; i < 1000; ++i) deep += R"({"a": )";
         deep += "1" + std::string(1000, '}') + "}]";
         m["properties"] = Json::parse(deep);
       },
       "not valid JSON: nested deeper than 512 levels"},
  };
  for (const auto& c : cases) {
    // A new copy for each case, so that changes do not pile up.
    Json map = InlineMap();
    c.change(map);
    // Each case overwrites the same file. That works because Load has finished with it before the
    // next case begins.
    fs::path file = WriteScratch("inline.tmj", map.dump(1));
    std::string error;
    EXPECT_FALSE(TiledMap::Load(file, error, {ScratchDir()})) << c.name;
    // Checked apart from the expected text, which leaves out the file name: each error has to say
    // which map it came from.
    EXPECT_NE(error.find("inline.tmj: "), std::string::npos) << c.name << " gave: " << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << " gave: " << error;
  }
}

// A few kilobytes that would inflate to many megabytes are refused once past the layer's size.
TEST(TiledMapErrors, CompressedDataIsNotInflatedPastTheLayersSize) {
  if (!TiledMap::SupportsCompression("zlib")) GTEST_SKIP() << "built without zlib";
  // One mebibyte of zeros packs very small, while the 4 by 2 layer has room for 4 * 2 * 4 = 32
  // bytes only.
  std::string zeros(1 << 20, '\0');
  // compress() uses this variable both ways: the buffer's capacity going in, the length actually
  // written coming out. compressBound gives a capacity that is large enough for any input of this
  // size.
  uLongf packedSize = compressBound(zeros.size());
  std::string packed(packedSize, '\0');
  ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                     reinterpret_cast<const Bytef*>(zeros.data()), zeros.size()),
            Z_OK);
  // Cuts off the unused tail, which would otherwise be encoded as extra bytes after the zlib
  // stream.
  packed.resize(packedSize);
  Json map = InlineMap();
  map["layers"][0]["encoding"] = "base64";
  map["layers"][0]["compression"] = "zlib";
  map["layers"][0]["data"] = testing_support::Base64(packed);
  std::string error;
  EXPECT_FALSE(TiledMap::Load(WriteScratch("bomb.tmj", map.dump()), error, {ScratchDir()}));
  EXPECT_NE(error.find(
                "layer 'Ground': data: zlib data inflates to more than the 32 bytes the layer's size allows"),
            std::string::npos)
      << error;
}

TEST(TiledMapErrors, UnchangedInlineMapLoads) {
  // The control for the cases above: if InlineMap stopped loading by itself, their errors would no
  // longer prove anything about the single change.
  fs::path file = WriteScratch("inline_ok.tmj", InlineMap().dump());
  std::string error;
  auto map = TiledMap::Load(file, error, {ScratchDir()});
  ASSERT_TRUE(map) << error;
  // Column 3 of row 0 is data[3], the only cell with tile 2.
  EXPECT_EQ(map->FindTileLayer("Ground")->At(3, 0).gid, 2u);
  EXPECT_EQ(map->FindObjectLayer("Things")->objects.size(), 2u);
}

TEST(TiledMapErrors, XmlFilesAreRefusedWithAHint) {
  // The name ends in .tmj, so it must be the content that gives the XML away.
  fs::path file = WriteScratch("level.tmj", "<?xml version=\"1.0\"?>\n<map/>\n");
  std::string error;
  EXPECT_FALSE(TiledMap::Load(file, error, {ScratchDir()}));
  EXPECT_NE(error.find("level.tmj: this is an XML file"), std::string::npos) << error;
}

// Any value of the wrong type anywhere, or a file cut short, gives an error rather than a crash.
TEST(TiledMapErrors, WrongTypesAnywhereNeverCrash) {
  std::ifstream in(MapsDir() / "objects.tmj");
  Json original = Json::parse(in);
  // The copies sit beside the tileset and template they name.
  for (const char* used : {"fixture_tiles.tsj", "spikes.tj"})
    fs::copy_file(MapsDir() / used, ScratchDir() / used, fs::copy_options::overwrite_existing);
  fs::path file = ScratchDir() / "mutated.tmj";
  // Five JSON types, with numbers both negative and, at 1e12, too large for 32 bits. Some of them
  // match the type they replace and then test the range instead.
  const Json replacements[] = {Json("x"), Json::array(), Json::object(), Json(nullptr), Json(-7), Json(1e12)};
  int loads = 0;
  // flatten() maps each leaf to its JSON pointer, such as "/layers/0/name". The result needs a
  // name of its own, because items() only refers to it and a temporary would be gone before the
  // loop starts.
  const Json leaves = original.flatten();
  for (const auto& item : leaves.items()) {
    const std::string& key = item.key();
    auto data = key.find("/data/");
    // A key such as "/layers/0/data/17" has the tail "/data/17" and is skipped; only the tail
    // "/data/0" goes through.
    if (data != std::string::npos && key.substr(data) != "/data/0") continue;  // one cell stands for all
    for (const Json& replacement : replacements) {
      // Starts again from the original, so exactly one leaf is wrong at a time.
      Json changed = original;
      changed[Json::json_pointer(key)] = replacement;
      std::ofstream(file) << changed.dump();
      std::string error;
      auto map = TiledMap::Load(file, error, {ScratchDir()});
      // Loading may succeed, as some replacements are valid or hit fields that are not needed.
      // Only a failure has to explain itself by naming the map.
      if (!map) {
        EXPECT_NE(error.find("mutated.tmj"), std::string::npos) << key << ": " << error;
      }
      // Counts attempts, whether they load or not, for the check at the end.
      ++loads;
    }
  }
  std::string text = original.dump();
  // The step is more than a fortieth of the text, which gives at most 40 cuts, and the + 1 keeps
  // it above zero for short texts. The first cut leaves an empty file, and no cut reaches the
  // closing brace, so each of them must fail.
  for (std::size_t cut = 0; cut < text.size(); cut += text.size() / 40 + 1) {
    std::ofstream(file) << text.substr(0, cut);
    std::string error;
    EXPECT_FALSE(TiledMap::Load(file, error, {ScratchDir()})) << cut;
    EXPECT_NE(error.find("mutated.tmj:"), std::string::npos) << error;
  }
  // Shows that the loop over the leaves really ran. At six replacements a leaf, passing takes at
  // least 17 leaves.
  EXPECT_GT(loads, 100);
}

// ---------------------------------------------------------------- world coordinates

TEST(TiledMapWorld, PixelOriginIsTheTopLeftOfTheMap) {
  // Filled in by hand: the size in tiles and the tile size are all this conversion is given. Tile
  // width and height differ so that mixing them up gives wrong results.
  TiledMap map;
  map.width = 20;
  map.height = 10;
  map.tileWidth = 32;
  map.tileHeight = 16;
  EXPECT_EQ(map.ToWorld(0, 0), (Vec2{0, 10}));
  EXPECT_EQ(map.ToWorld(640, 160), (Vec2{20, 0}));
  // x is 48 / 32 = 1.5 tiles. y is flipped: 40 / 16 = 2.5 tiles down from the top, and 10 - 2.5 =
  // 7.5 up from the bottom.
  EXPECT_EQ(map.ToWorld(48, 40), (Vec2{1.5f, 7.5f}));
}

TEST(TiledMapWorld, ObjectsGiveTheirOutlinesInWorldUnits) {
  auto map = LoadFixture("objects.tmj");
  ASSERT_TRUE(map);
  const auto& layer = *map->FindObjectLayer("Objects");
  ASSERT_EQ(layer.offset, (Vec2{16, 8}))
      << "the fixture's layer offset, half a tile right and a quarter down";
  struct Case {
    const char* name;
    std::vector<Vec2> outline;
  };
  // Closed outlines run counter-clockwise from their lowest point, the leftmost if two are equally
  // low, while the open Rail runs from left to right. For Spikes, pixel x 400 is 12.5 tiles, and
  // the layer's half tile makes it 13.
  const Case cases[] = {
      {"StartPoint", {{2.5f, 5.75f}}},
      {"Checkpoint", {{10.5f, 1.75f}, {11.5f, 1.75f}, {11.5f, 3.75f}, {10.5f, 3.75f}}},
      // tile objects hang up from their bottom-left anchor
      {"Spikes", {{13, 0.75f}, {14, 0.75f}, {14, 1.75f}, {13, 1.75f}}},
      {"Crate", {{3.5f, -0.25f}, {4.5f, -0.25f}, {4.5f, 0.75f}, {3.5f, 0.75f}}},
      {"BossTrigger", {{17, 2.75f}, {18.5f, 4.75f}, {15.5f, 4.75f}}},
      // turned 90 degrees clockwise on screen about its top-left corner: it now hangs down from there
      {"RotatedPlatform", {{1.5f, 5.75f}, {2.5f, 5.75f}, {2.5f, 7.75f}, {1.5f, 7.75f}}},
      {"Rail", {{0.5f, -0.25f}, {2.5f, 0.75f}, {4.5f, -0.25f}}},
  };
  for (const auto& c : cases)
    ExpectPoints(map->WorldOutline(ObjectNamed(layer, c.name), layer.offset), c.outline, c.name);

  // Bounds are compared for the ellipse rather than its outline points: it is 2 units wide and 1
  // high.
  ExpectRect(map->WorldBounds(ObjectNamed(layer, "Bumper"), layer.offset), {{17.5f, 7.75f}, {19.5f, 8.75f}},
             "Bumper");
  // A point has no size, so both corners of its bounds coincide.
  ExpectRect(map->WorldBounds(ObjectNamed(layer, "StartPoint"), layer.offset), {{2.5f, 5.75f}, {2.5f, 5.75f}},
             "StartPoint");
  // Called without the layer offset, which is why this gives (2, 6) where the outline above has
  // (2.5, 5.75).
  EXPECT_EQ(map->WorldPosition(ObjectNamed(layer, "StartPoint")), (Vec2{2, 6}));
  // Map rotation is clockwise in degrees, world angles are counter-clockwise in radians, hence the
  // minus sign.
  EXPECT_FLOAT_EQ(TiledMap::WorldAngle(ObjectNamed(layer, "RotatedPlatform")), -engine::kDeg2Rad * 90);
}

// ---------------------------------------------------------------- tile colliders

namespace {

struct BoxCase {
  const char* name;
  std::vector<std::string>
      rows;  // '.' empty, '#' ground, 'W' wall, 'x' plain (no kind), 'd' decoration, 'p' plank
  // In the order Build returns them, since ExpectShapes compares by index.
  std::vector<ColliderShape> expected;  // boxes only
  // In pixels with y down, like a layer's offset in the map.
  Vec2 offset;
};

// Takes the lower left and upper right corners in world units; a box leaves its list of points
// empty.
ColliderShape Box(float x0, float y0, float x1, float y1, const char* kind) {
  return {ColliderType::Box, {{x0, y0}, {x1, y1}}, {}, kind};
}

TileLayer LayerFromRows(const std::vector<std::string>& rows) {
  // Ids for the tileset of flat.tmj, which starts at gid 1. 'x' is gid 12, local tile 11, the one
  // ReadsExternalTilesetWithPerTileData shows to have no entry, hence no kind.
  static const std::map<char, std::uint32_t> kGids = {{'.', 0}, {'#', 1}, {'d', 5},
                                                      {'p', 6}, {'W', 7}, {'x', 12}};
  TileLayer layer;
  layer.name = layer.path = "Test";
  layer.height = static_cast<int>(rows.size());
  // Needs at least one row, and all rows as long as the first, or the cells would no longer line
  // up with the width.
  layer.width = static_cast<int>(rows[0].size());
  // The first row is the top one, matching the cell order of a loaded layer. at() throws for a
  // character without an id, so a typo in a test does not pass as an empty cell.
  for (const auto& row : rows)
    for (char c : row) layer.tiles.push_back(TiledTile::Decode(kGids.at(c)));
  return layer;
}

void ExpectShapes(const std::vector<ColliderShape>& actual, const std::vector<ColliderShape>& expected,
                  const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    std::string label = what + " shape " + std::to_string(i);
    EXPECT_EQ(actual[i].type, expected[i].type) << label;
    EXPECT_EQ(actual[i].kind, expected[i].kind) << label;
    // Only the geometry belonging to the expected type is compared, so an expected polygon can
    // leave its box empty even when the built one has it filled in.
    if (expected[i].type == ColliderType::Box)
      ExpectRect(actual[i].box, expected[i].box, label);
    else
      ExpectPoints(actual[i].points, expected[i].points, label);
  }
}

}  // namespace

TEST(TileColliders, MergesFullTilesIntoFewBoxesPerKind) {
  auto base = LoadFixture("flat.tmj");
  ASSERT_TRUE(base);
  // A thousand tiles that have to come out as a single box.
  const std::vector<std::string> block(10, std::string(100, '#'));
  // The expected boxes follow from joining equal kinds along each row, then stacking runs with the
  // same ends, listed by their top row and from left to right. In "wall beside ground" the wall
  // cell stacks over three rows to y 0..3, while the ground run x 1..4 exists only in the bottom
  // row and stays y 0..1. The offset (16, -32) is half a tile right and a whole tile up.
  const BoxCase cases[] = {
      {"100x10 block", block, {Box(0, 0, 100, 10, "ground")}, {}},
      {"L shape", {"#..", "#..", "###"}, {Box(0, 1, 1, 3, "ground"), Box(0, 0, 3, 1, "ground")}, {}},
      {"wall beside ground",
       {"W...", "W...", "W###"},
       {Box(0, 0, 1, 3, "wall"), Box(1, 0, 4, 1, "ground")},
       {}},
      {"kinds alternate",
       {"#W#"},
       {Box(0, 0, 1, 1, "ground"), Box(1, 0, 2, 1, "wall"), Box(2, 0, 3, 1, "ground")},
       {}},
      {"no kind is a kind of its own", {"x#", "x#"}, {Box(0, 0, 1, 2, ""), Box(1, 0, 2, 2, "ground")}, {}},
      {"decoration gives nothing", {"#d#"}, {Box(0, 0, 1, 1, "ground"), Box(2, 0, 3, 1, "ground")}, {}},
      {"only identical runs stack",
       {"###", ".#."},
       {Box(0, 1, 3, 2, "ground"), Box(1, 0, 2, 1, "ground")},
       {}},
      {"staircase",
       {"#..", "##.", "###"},
       {Box(0, 2, 1, 3, "ground"), Box(0, 1, 2, 2, "ground"), Box(0, 0, 3, 1, "ground")},
       {}},
      {"gap splits a row", {"##.##"}, {Box(0, 0, 2, 1, "ground"), Box(3, 0, 5, 1, "ground")}, {}},
      {"planks join along a row but not down",
       {"pppp", "pppp"},
       {Box(0, 1.75f, 4, 2, "platform"), Box(0, 0.75f, 4, 1, "platform")},
       {}},
      {"empty", {"...."}, {}, {}},
      {"layer offset moves boxes", {"##"}, {Box(0.5f, 1, 2.5f, 2, "ground")}, {16, -32}},
  };
  for (const auto& c : cases) {
    // Copied for its tilesets; the size is replaced below.
    TiledMap map = *base;
    TileLayer layer = LayerFromRows(c.rows);
    layer.offset = c.offset;
    map.width = layer.width;
    // World y is measured up from the bottom of the map, so the map must be as high as the rows or
    // all boxes would be shifted.
    map.height = layer.height;
    ExpectShapes(TileColliders::Build(map, layer), c.expected, c.name);
  }
}

TEST(TileColliders, SlopesGiveTheirPolygonsInWorldUnitsHonouringFlips) {
  auto map = LoadFixture("slopes.tmj");
  ASSERT_TRUE(map);
  auto poly = [](std::vector<Vec2> points) {
    return ColliderShape{ColliderType::Polygon, {}, std::move(points), "ground"};
  };
  // Boxes come first, then polygons row by row from the top. A diagonal flip swaps x and y inside
  // the cell: the lower half slope has pixel corners (0,32), (32,32), (32,16), which become
  // (32,0), (32,32), (16,32), the triangle (3.5,3), (4,3), (4,4) at column 3. Mirroring that left
  // to right gives the one at column 5.
  const std::vector<ColliderShape> expected = {
      Box(7, 3, 8, 3.25f, "platform"),  // plank flipped upside down sits at the bottom of its cell
      Box(0, 0, 8, 1, "ground"),
      poly({{2, 3}, {2, 4}, {1, 4}}),     // 45 degrees, flipped vertically: a ceiling slope
      poly({{3.5f, 3}, {4, 3}, {4, 4}}),  // half slope, diagonal flip
      poly({{5, 3}, {5.5f, 3}, {5, 4}}),  // half slope turned 90 degrees clockwise (diagonal + horizontal)
      poly({{1, 1}, {2, 1}, {2, 2}}),     // 45 degrees rising to the right
      poly({{3, 1}, {4, 1}, {4, 1.5f}}),  // lower half slope
      poly({{4, 1}, {5, 1}, {5, 2}, {4, 1.5f}}),  // upper half slope
      poly({{6, 1}, {7, 1}, {6, 2}}),             // 45 degrees flipped horizontally: falling to the right
  };
  ExpectShapes(TileColliders::Build(*map, *map->FindTileLayer("Ground")), expected, "slopes");
}

TEST(TileColliders, ConcaveAndRoundTilesBecomeConvexPolygons) {
  auto map = LoadFixture("slopes.tmj");
  ASSERT_TRUE(map);
  auto shapes = TileColliders::Build(*map, *map->FindTileLayer("Odd"));
  // A notch of 16x24 pixels cut from the top of the tile at column 1 (cell spans y 2..3),
  // the same notch flipped to open downwards at column 5, and a 24-pixel ellipse at column 3.
  struct Cell {
    float x0;
    bool notchOnTop;
  };
  for (Cell cell : {Cell{1, true}, Cell{5, false}}) {
    // Sums over the parts of one cell, as a concave tile is split into several polygons.
    float area = 0;
    bool top = false, bottom = false;
    // Both probes sit in the middle of the cell, one near the top and one near the bottom. The
    // notch is 24 / 32 = 0.75 deep, so it contains the probe on its open side and stops short of
    // the other.
    Vec2 upper{cell.x0 + 0.5f, 2.9f}, lower{cell.x0 + 0.5f, 2.1f};
    for (const auto& s : shapes) {
      // Picks the polygons whose bounds lie inside this column, with a little slack for rounding.
      // It relies on Build filling in the box of polygons too.
      if (s.type != ColliderType::Polygon || s.box.min.x < cell.x0 - kTol || s.box.max.x > cell.x0 + 1 + kTol)
        continue;
      EXPECT_TRUE(IsConvexCcw(s.points));
      EXPECT_LE(s.points.size(), 8u);
      EXPECT_GE(s.box.min.y, 2 - kTol);
      EXPECT_LE(s.box.max.y, 3 + kTol);
      area += Area(s.points);
      // It is enough that one of the parts covers the probe.
      top = top || InsideConvex(s.points, upper);
      bottom = bottom || InsideConvex(s.points, lower);
    }
    // A full cell less the notch: 1 - (16 / 32) * (24 / 32) = 0.625. Lost or overlapping parts
    // would change the sum.
    EXPECT_NEAR(area, 1 - 0.5f * 0.75f, 1e-4f) << "column " << cell.x0;
    EXPECT_EQ(top, !cell.notchOnTop) << "column " << cell.x0;
    EXPECT_EQ(bottom, cell.notchOnTop) << "column " << cell.x0;
  }
  auto round =
      std::find_if(shapes.begin(), shapes.end(), [](const ColliderShape& s) { return s.kind == "bumper"; });
  ASSERT_NE(round, shapes.end());
  EXPECT_EQ(round->points.size(), 8u);
  EXPECT_TRUE(IsConvexCcw(round->points));
  // The ellipse is 24 / 32 = 0.75 across and centred in the cell at column 3, which leaves a
  // margin of 0.125 on each side.
  ExpectRect(round->box, {{3.125f, 2.125f}, {3.875f, 2.875f}}, "bumper");
}

TEST(TileColliders, OneWayPlanksMergeAlongRowsOnly) {
  auto map = LoadFixture("platform.tmj");
  ASSERT_TRUE(map);
  const TileLayer* oneWay = map->FindTileLayer("OneWay");
  ASSERT_NE(oneWay, nullptr);
  EXPECT_EQ(engine::PropertyString(oneWay->properties, "layer"), "Platform");
  EXPECT_EQ(engine::PropertyString(oneWay->properties, "tag"), "Through");
  // The first two planks lie in neighbouring rows with the same ends and still stay apart, as each
  // is only the top quarter of its cell.
  ExpectShapes(
      TileColliders::Build(*map, *oneWay),
      {Box(2, 4.75f, 6, 5, "platform"), Box(2, 3.75f, 6, 4, "platform"), Box(7, 1.75f, 9, 2, "platform")},
      "planks");
  ExpectShapes(TileColliders::Build(*map, *map->FindTileLayer("Ground")), {Box(0, 0, 10, 1, "ground")},
               "ground");
}

TEST(TileColliders, WallAndLShapeFromAFile) {
  auto map = LoadFixture("wall.tmj");
  ASSERT_TRUE(map);
  // The corner cell belongs to the wall, whose run stacks over all six rows, so the ground begins
  // at x 1.
  ExpectShapes(TileColliders::Build(*map, *map->FindTileLayer("Solid/Walls")),
               {Box(0, 0, 1, 6, "wall"), Box(1, 0, 10, 1, "ground")}, "walls");
  ExpectShapes(TileColliders::Build(*map, *map->FindTileLayer("Solid/LShape")),
               {Box(3, 3, 4, 5, "ground"), Box(3, 2, 7, 3, "ground")}, "L shape");
}

TEST(TileColliders, TilesLargerThanTheGridAreBoxesOfTheirImage) {
  TiledMap map;
  map.width = map.height = 4;
  map.tileWidth = map.tileHeight = 32;
  // firstGid is not set, so its default has to make gid 1, the '#' below, this tileset's only
  // tile.
  engine::TiledTileset rocks;
  rocks.tileWidth = rocks.tileHeight = 64;
  rocks.tileCount = 1;
  map.tilesets.push_back(rocks);
  TileLayer layer = LayerFromRows({"....", "....", ".#..", "...."});
  // The 64-pixel rock in the 32-pixel cell (1, 2) grows up and right from the cell's bottom-left.
  ExpectShapes(TileColliders::Build(map, layer), {Box(1, 1, 3, 3, "")}, "rock");
}

TEST(TileColliders, CollisionObjectsOfEveryShape) {
  // Pixels and clockwise degrees, as in a map. The shape is not set, so the default object has to
  // be a rectangle.
  auto rect = [](float x, float y, float w, float h, float rotation) {
    TiledObject o;
    o.x = x, o.y = y, o.width = w, o.height = h, o.rotation = rotation;
    return o;
  };
  TiledObject rail;
  rail.shape = TiledShape::Polyline;
  rail.points = {{0, 0}, {32, 0}};
  engine::TiledTileset ts;
  ts.tileWidth = ts.tileHeight = 32;
  ts.tileCount = 4;
  // The second object starts 24 pixels down and is 8 high, so it fills the lowest quarter of the
  // right half: world y 0 to 0.25.
  ts.tiles = {{0, "", {}, {rect(0, 0, 16, 32, 0), rect(16, 24, 16, 8, 0)}, {}, {}, 0, 0},  // two objects
              {1, "", {}, {rect(32, 0, 32, 16, 90)}, {}, {}, 0, 0},  // a quarter turn stays a box
              {2, "", {}, {rect(0, 0, 32, 16, 30)}, {}, {}, 0, 0},   // any other turn is a polygon
              {3, "", {}, {rail}, {}, {}, 0, 0}};
  TiledMap map;
  map.width = 4;
  map.height = 1;
  map.tileWidth = map.tileHeight = 32;
  map.tilesets.push_back(ts);
  TileLayer layer;
  layer.path = "Mixed";
  // One column more than the map, to place tile 4 a second time and show that its warning is not
  // repeated.
  layer.width = 5;
  layer.height = 1;
  for (std::uint32_t gid : {1u, 2u, 3u, 4u, 4u}) layer.tiles.push_back(TiledTile::Decode(gid));

  engine::Log::SetQuiet(true);
  // Forgets earlier messages, so the count below covers this Build alone.
  engine::Log::Clear();
  auto shapes = TileColliders::Build(map, layer);
  // Switched back before the first ASSERT, which could leave the test early and keep the log quiet
  // for the tests after it.
  engine::Log::SetQuiet(false);
  // Two from the first tile, one each from the second and third, and none from the polylines.
  ASSERT_EQ(shapes.size(), 4u);
  ExpectRect(shapes[0].box, {{0, 0}, {0.5f, 1}}, "left half");
  ExpectRect(shapes[1].box, {{0.5f, 0}, {1, 0.25f}}, "bottom right quarter");
  // Turning the 32 by 16 rectangle clockwise about its corner (32, 0) swings it down and to the
  // left, to pixels x 16..32 and y 0..32, the right half of the cell.
  ExpectRect(shapes[2].box, {{1.5f, 0}, {2, 1}}, "turned rectangle");
  EXPECT_EQ(shapes[2].type, ColliderType::Box);
  EXPECT_EQ(shapes[3].type, ColliderType::Polygon);
  EXPECT_EQ(shapes[3].points.size(), 4u);
  // Turning keeps the area: 1 by 0.5 units.
  EXPECT_NEAR(Area(shapes[3].points), 0.5f, 1e-5f);
  // Turned 30 degrees clockwise about its top-left corner, which stays at the cell's top-left (2, 1)
  // while the far bottom corner swings down to (2 + cos30 - sin30 / 2, 1 - sin30 - cos30 / 2).
  auto has = [&](Vec2 q) {
    return std::any_of(shapes[3].points.begin(), shapes[3].points.end(),
                       [&](Vec2 p) { return Vec2::Distance(p, q) < 1e-5f; });
  };
  EXPECT_TRUE(has({2, 1}));
  EXPECT_TRUE(has({2 + 0.8660254f - 0.25f, 1 - 0.5f - 0.4330127f}));
  ASSERT_EQ(engine::Log::Kept().size(), 1u) << "one warning per tile, however often it is used";
  // The message names the tile by its gid 4, not by its local id 3.
  EXPECT_TRUE(
      engine::Log::Contains("layer 'Mixed': tile 4: a point or polyline collision object does not collide"));
}

TEST(TileColliders, ConvexPartsAreConvexCounterClockwiseAndSmall) {
  struct Case {
    const char* name;
    std::vector<Vec2> polygon;
    float area;  // 0: nothing expected
    int maxParts;
  };
  std::vector<Vec2> dodecagon;
  // Steps of 30 degrees (0.5235988 radians) around the unit circle. The area is 12 * sin(30) / 2 =
  // 3, and twelve corners are too many for one part of at most 8, so two are expected.
  for (int k = 11; k >= 0; --k)  // clockwise on purpose
    dodecagon.push_back(
        {std::cos(static_cast<float>(k) * 0.5235988f), std::sin(static_cast<float>(k) * 0.5235988f)});
  // Areas can be checked by hand: the U is 3 by 3 less a 1 by 2 gap, so 7; the comb is 5 by 2 less
  // two unit gaps, so 8. The last three outlines enclose nothing or cross themselves and must give
  // no parts.
  const Case cases[] = {
      {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1},
      {"square with a point on an edge", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
      {"twelve sides", dodecagon, 3, 2},
      {"arrow", {{0, 0}, {2, 1}, {4, 0}, {2, 3}}, 4, 2},
      {"U shape", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 7, 4},
      {"comb",
       {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
       8,
       7},
      {"straight line", {{0, 0}, {1, 1}, {2, 2}}, 0, 0},
      {"repeated point", {{0, 0}, {0, 0}, {1, 0}}, 0, 0},
      {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 0, 0},
  };
  for (const auto& c : cases) {
    auto parts = engine::ConvexParts(c.polygon);
    float area = 0;
    for (const auto& part : parts) {
      EXPECT_TRUE(IsConvexCcw(part)) << c.name;
      EXPECT_LE(part.size(), 8u) << c.name;
      // Each part has to begin at its lowest point, the leftmost on a tie. This fixed start is
      // what lets other tests compare polygons point by point.
      auto lowest = std::min_element(part.begin(), part.end(),
                                     [](Vec2 a, Vec2 b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
      EXPECT_EQ(lowest, part.begin()) << c.name;
      area += Area(part);
    }
    // Parts that left a gap or overlapped would not add up to the area of the outline.
    EXPECT_NEAR(area, c.area, 1e-4f) << c.name;
    // With maxParts 0 this demands an empty result for the degenerate outlines.
    EXPECT_LE(static_cast<int>(parts.size()), c.maxParts) << c.name;
    if (c.area > 0) {
      EXPECT_FALSE(parts.empty()) << c.name;
    }
  }
  // The clockwise input has to come back reversed, still starting at (0, 0).
  auto square = engine::ConvexParts({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  ASSERT_EQ(square.size(), 1u);
  ExpectPoints(square[0], {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, "square order");
}
