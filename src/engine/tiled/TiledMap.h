#pragma once
// A level saved by the Tiled editor as a JSON map (.tmj), read into plain data: tilesets, tile layers,
// object layers and image layers. Nothing here creates scene objects or physics bodies.
//
// Units: every coordinate stored in these structs is in Tiled's pixels, y pointing down, exactly as in
// the file. The world helpers on TiledMap convert to world units (one tile = 1 unit, y pointing up).
//
// Groups: group layers are flattened. Each layer inside a group appears in `TiledMap::layers` in file
// order, with `path` = group names and its own name joined by '/', and with the group's offset added,
// opacity, tint and parallax multiplied and visibility combined. Group properties are not inherited.
//
// Templates: an object that names a template file (.tj) is merged with the template's object; fields
// and properties written on the instance win.
//
// Class properties (Tiled's "class" property type) are flattened into one property per member, named
// "property.member", with the member's type taken from its JSON value (bool, int, float or string).
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

/// A "color" property: the text as Tiled wrote it ("#AARRGGBB" or "#RRGGBB"; empty when unset) and its value.
struct ColorString {
  std::string text;
  Color value;
  bool operator==(const ColorString&) const = default;
};

/// A "file" property: the path exactly as written, relative to the file that holds it.
struct FilePath {
  std::string path;
  bool operator==(const FilePath&) const = default;
};

/// An "object" property: the id of another object in the map (0 when unset).
struct ObjectId {
  int id = 0;
  bool operator==(const ObjectId&) const = default;
};

using PropertyValue = std::variant<bool, int, float, std::string, ColorString, FilePath, ObjectId>;
/// Custom properties by name.
using TiledProperties = std::map<std::string, PropertyValue, std::less<>>;

/// The property called `name`, or nullptr.
const PropertyValue* FindProperty(const TiledProperties& properties, std::string_view name);
/// A string, file or colour property as text; `fallback` when missing or of another type.
std::string PropertyString(const TiledProperties& properties, std::string_view name,
                           std::string_view fallback = {});
/// An int property; `fallback` when missing or of another type.
int PropertyInt(const TiledProperties& properties, std::string_view name, int fallback = 0);
/// A float or int property; `fallback` when missing or of another type.
float PropertyFloat(const TiledProperties& properties, std::string_view name, float fallback = 0);
/// A bool property; `fallback` when missing or of another type.
bool PropertyBool(const TiledProperties& properties, std::string_view name, bool fallback = false);

/// One cell of a tile layer (or the tile of a tile object): a global tile id with its flip flags taken out.
struct TiledTile {
  static constexpr std::uint32_t kFlipX = 0x80000000u;
  static constexpr std::uint32_t kFlipY = 0x40000000u;
  static constexpr std::uint32_t kFlipDiagonal = 0x20000000u;
  static constexpr std::uint32_t kRotateHex = 0x10000000u;  // hexagonal maps only; dropped

  std::uint32_t gid = 0;      ///< 0 = empty cell
  bool flipX = false;         ///< mirrored left-right
  bool flipY = false;         ///< mirrored top-bottom
  bool flipDiagonal = false;  ///< x and y swapped (applied before flipX and flipY)

  constexpr bool Empty() const { return gid == 0; }
  static constexpr TiledTile Decode(std::uint32_t raw) {
    return {raw & ~(kFlipX | kFlipY | kFlipDiagonal | kRotateHex), (raw & kFlipX) != 0, (raw & kFlipY) != 0,
            (raw & kFlipDiagonal) != 0};
  }
  bool operator==(const TiledTile&) const = default;
};

enum class TiledShape { Rectangle, Point, Ellipse, Polygon, Polyline, Tile, Text };

/// An object of an object layer, or a collision shape of a tileset tile. Pixels, y down.
struct TiledObject {
  int id = 0;
  std::string name;
  std::string className;  ///< "type" or "class" in the file
  TiledShape shape = TiledShape::Rectangle;
  float x = 0, y = 0;  ///< anchor: top-left for rectangles and ellipses, bottom-left for tile objects
  float width = 0, height = 0;
  float rotation = 0;  ///< degrees, clockwise on screen, about the anchor
  bool visible = true;
  std::vector<Vec2> points;  ///< polygon/polyline points relative to the anchor, before rotation
  TiledTile tile;            ///< the tile of a Tile object
  std::string templateFile;  ///< the template it was made from, as written; empty when none
  TiledProperties properties;

  /// The outline in the pixels of the containing layer or tile: rotated, offset by the anchor, in the
  /// file's point order. A point gives one point; an ellipse gives `ellipseSegments` points.
  std::vector<Vec2> PixelOutline(int ellipseSegments = 16) const;
};

struct TiledFrame {
  int tileId = 0;
  int durationMs = 0;
};

/// A tile of a tileset that carries data of its own.
struct TiledTilesetTile {
  int id = 0;  ///< local id within the tileset
  std::string className;
  TiledProperties properties;
  std::vector<TiledObject> collision;  ///< pixels relative to the tile image's top-left
  std::vector<TiledFrame> animation;
  std::filesystem::path image;  ///< image-collection tilesets only, resolved like TiledTileset::image
  int imageWidth = 0, imageHeight = 0;
};

struct TiledTileset {
  std::uint32_t firstGid = 1;
  std::string name;
  std::string className;
  std::filesystem::path
      source;  ///< the .tsj file (map directory joined with the written path); empty when embedded
  std::filesystem::path
      image;  ///< the sheet: the holding file's directory joined with the written path; empty for collections
  int imageWidth = 0, imageHeight = 0;
  int tileWidth = 0, tileHeight = 0;  ///< pixels
  int columns = 0, tileCount = 0;
  int margin = 0, spacing = 0;  ///< pixels
  Vec2 tileOffset;              ///< pixels, y down
  TiledProperties properties;
  std::vector<TiledTilesetTile> tiles;  ///< only tiles that carry data, sorted by id

  /// The data of local tile `id`, or nullptr when it has none.
  const TiledTilesetTile* Tile(int id) const;
  /// True when `gid` (flags already taken out) names a tile of this tileset.
  bool Contains(std::uint32_t gid) const;
};

/// What every kind of layer has. Offsets, opacity, tint, parallax and visibility include enclosing groups.
struct TiledLayerInfo {
  int id = 0;
  std::string name;
  std::string path;  ///< "Group/Sub/Name" inside groups, else the name
  std::string className;
  TiledProperties properties;
  float opacity = 1;
  bool visible = true;
  Vec2 offset;  ///< pixels, y down
  Vec2 parallax{1, 1};
  Color tint = Color::White();
};

struct TileLayer : TiledLayerInfo {
  int width = 0, height = 0;     ///< tiles
  std::vector<TiledTile> tiles;  ///< row by row from the top-left, width * height cells

  /// Position in `tiles` of the cell at `column`, `row` (row 0 at the top).
  std::size_t Index(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column);
  }
  TiledTile At(int column, int row) const { return tiles[Index(column, row)]; }
};

struct ObjectLayer : TiledLayerInfo {
  std::vector<TiledObject> objects;
};

struct ImageLayer : TiledLayerInfo {
  std::filesystem::path image;  ///< map directory joined with the written path; empty when none
  bool repeatX = false, repeatY = false;
};

using TiledLayer = std::variant<TileLayer, ObjectLayer, ImageLayer>;
const TiledLayerInfo& LayerInfo(const TiledLayer& layer);

struct TiledMap {
  std::filesystem::path file;
  int width = 0, height = 0;          ///< tiles
  int tileWidth = 0, tileHeight = 0;  ///< pixels
  std::string className;
  std::optional<Color> backgroundColor;
  TiledProperties properties;
  std::vector<TiledTileset> tilesets;  ///< sorted by firstGid
  std::vector<TiledLayer> layers;      ///< file order, groups flattened

  /// Reads a .tmj map and the tilesets (.tsj) and templates (.tj) it uses. The map and every file it
  /// names (tilesets, templates, images) must lie inside one of `allowedRoots` (default: the map's own
  /// folder). On failure returns nothing and sets `error` to one message naming the file, the layer or
  /// object and the field. Errors are not logged here: that is the caller's choice.
  static std::optional<TiledMap> Load(const std::filesystem::path& file, std::string& error,
                                      const std::vector<std::filesystem::path>& allowedRoots = {});
  /// True for "" (uncompressed) and for the base64 compressions this build can read.
  static bool SupportsCompression(std::string_view compression);

  /// Map pixel (y down, origin top-left) to world units (y up, origin bottom-left).
  Vec2 ToWorld(float px, float py) const {
    return {px / static_cast<float>(tileWidth),
            static_cast<float>(height) - py / static_cast<float>(tileHeight)};
  }
  Vec2 ToWorld(Vec2 pixel) const { return ToWorld(pixel.x, pixel.y); }

  /// The object's anchor in world units; pass the layer's `offset` for objects of an offset layer.
  Vec2 WorldPosition(const TiledObject& object, Vec2 layerOffset = {}) const;
  /// The outline in world units. Closed shapes (rectangles, tiles, ellipses, polygons, text) come
  /// counter-clockwise starting at the lowest, then leftmost point; polylines keep their order.
  std::vector<Vec2> WorldOutline(const TiledObject& object, Vec2 layerOffset = {},
                                 int ellipseSegments = 16) const;
  /// Axis-aligned bounds of WorldOutline (zero size for a point).
  Rect WorldBounds(const TiledObject& object, Vec2 layerOffset = {}) const;
  /// The object's rotation in world radians, counter-clockwise.
  static float WorldAngle(const TiledObject& object) { return -object.rotation * kDeg2Rad; }

  /// The tileset holding `gid`, or nullptr.
  const TiledTileset* TilesetFor(std::uint32_t gid) const;
  /// The tileset data of `gid`'s tile, or nullptr when the tile has none.
  const TiledTilesetTile* TileData(std::uint32_t gid) const;

  /// First layer of that kind whose path (or name, at top level) equals `path`, or nullptr.
  const TileLayer* FindTileLayer(std::string_view path) const;
  const ObjectLayer* FindObjectLayer(std::string_view path) const;
  const ImageLayer* FindImageLayer(std::string_view path) const;
  /// The object with this id in any object layer, or nullptr.
  const TiledObject* FindObject(int id) const;
};

}  // namespace engine
