/*
 * Loads a Tiled JSON map, with the tilesets and object templates it names, into a TiledMap, then
 * answers lookups and geometry queries on it. TiledMap::Load runs a short-lived Loader, whose Read
 * methods wrap JSON objects in Fields readers; they share one error string, and its being empty
 * means reading may go on. Tilesets are read and sorted before layers, because tile ids and
 * template objects are matched against them. Group layers are folded into their children, leaving
 * a flat list of tile, object and image layers. Lookups rely on the orders the loader sets up:
 * tilesets by first gid, tiles by id.
 */
#include "engine/tiled/TiledMap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/physics/ConvexParts.h"

#ifdef INKBLADE_HAVE_ZLIB
#include <zlib.h>
#endif

namespace engine {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Bits of a raw tile id that carry orientation rather than the id itself. The complement serves as
// the upper bound for firstgid, and ApplyTemplate sets these bits aside while it renumbers a gid.
constexpr std::uint32_t kFlagMask =
    TiledTile::kFlipX | TiledTile::kFlipY | TiledTile::kFlipDiagonal | TiledTile::kRotateHex;

std::string Quote(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// Returns null for an absent key and also when `j` is not an object, so a Fields over a non-object
// acts like one with no members. A key written as JSON null is present, and the typed reads then
// report it as the wrong type.
const Json* Member(const Json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

bool ToInteger(const Json& v, long long& out) {
  // Unsigned goes first because is_number_integer() is true for unsigned values too, and reading
  // one above LLONG_MAX as signed would wrap to a negative number.
  if (v.is_number_unsigned()) {
    auto u = v.get<unsigned long long>();
    if (u > static_cast<unsigned long long>(LLONG_MAX)) return false;
    out = static_cast<long long>(u);
    return true;
  }
  if (v.is_number_integer()) {
    out = v.get<long long>();
    return true;
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // Whole floats count as integers: 3.0 gives 3 and 3.5 is refused. The 9e15 limit stays below
    // 2^53, where doubles still represent each integer exactly, and keeps the cast defined. NaN
    // fails the floor test.
    if (std::floor(d) != d || std::fabs(d) > 9e15) return false;
    out = static_cast<long long>(d);
    return true;
  }
  return false;
}

std::string Describe(const Json& v) {
  if (v.is_number() || v.is_boolean()) return v.dump();
  return v.type_name();
}

// Larger numbers in a map are mistakes; refusing them keeps every later conversion defined.
constexpr double kMaxNumber = 1e9;

// Typed reads of one JSON object. The first problem is kept in `error` as
// "<where>: <prefix><field>: <message>"; once there is an error every read returns its fallback.
class Fields {
 public:
  // Keeps references to the JSON object and the error string, so both must outlive the reader.
  // `prefix` names the place inside `where`, such as "tilesets[2].", and is put before each field
  // name in a message.
  Fields(const Json& j, std::string where, std::string& error, std::string prefix = {})
      : j_(j), where_(std::move(where)), prefix_(std::move(prefix)), error_(error) {}

  const Json* Find(const char* key) const { return Member(j_, key); }
  bool Has(const char* key) const { return Find(key) != nullptr; }
  const std::string& Where() const { return where_; }

  // Writes only while error_ is empty, so a caller can run on through several reads and still
  // report the first problem. The constant false lets callers fail and return in one expression.
  bool Fail(std::string_view field, std::string_view message) const {
    if (error_.empty()) error_ = where_ + ": " + prefix_ + std::string(field) + ": " + std::string(message);
    return false;
  }
  bool Require(const char* key) const { return Has(key) || Fail(key, "missing"); }

  // A missing key gives the fallback with no error, and the fallback is not itself checked against
  // lo..hi. The comma form below records the error and still returns the fallback.
  long long Integer(const char* key, long long fallback, long long lo, long long hi) const {
    const Json* v = Find(key);
    if (!v) return fallback;
    long long value = 0;
    if (!ToInteger(*v, value)) return Fail(key, "expected an integer, found " + Describe(*v)), fallback;
    if (value < lo || value > hi)
      return Fail(key, std::to_string(value) + " is out of range " + std::to_string(lo) + ".." +
                           std::to_string(hi)),
             fallback;
    return value;
  }
  int Int(const char* key, int fallback = 0) const {
    return static_cast<int>(Integer(key, fallback, INT_MIN, INT_MAX));
  }
  // Gives 1 rather than 0 for a missing or bad value, so code that runs on after the error still
  // has a positive size.
  int Positive(const char* key) const {
    return Require(key) ? static_cast<int>(Integer(key, 1, 1, INT_MAX)) : 1;
  }
  float Float(const char* key, float fallback = 0) const {
    const Json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_number()) return Fail(key, "expected a number, found " + Describe(*v)), fallback;
    double value = v->get<double>();
    // Written as a negated <= so that a NaN, which fails ordered comparisons, would be refused
    // together with values that are too large.
    if (!(std::fabs(value) <= kMaxNumber))
      return Fail(key, Describe(*v) + " is out of range -1e9..1e9"), fallback;
    return static_cast<float>(value);
  }
  bool Bool(const char* key, bool fallback = false) const {
    const Json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) return Fail(key, "expected true or false, found " + Describe(*v)), fallback;
    return v->get<bool>();
  }
  std::string String(const char* key, std::string fallback = {}) const {
    const Json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_string()) return Fail(key, "expected a string, found " + Describe(*v)), fallback;
    return v->get<std::string>();
  }

 private:
  const Json& j_;
  std::string where_;
  std::string prefix_;
  std::string& error_;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#AARRGGBB" or "#RRGGBB" (Tiled's forms); the '#' may be missing.
std::optional<Color> ParseColor(std::string_view text) {
  if (!text.empty() && text[0] == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  float channels[4] = {1, 1, 1, 1};  // a r g b
  // Six digits carry no alpha, so filling starts at red and alpha keeps its default of 1. With
  // eight digits "#80FF0000" gives a = 128/255, about 0.5, and r = 1.
  std::size_t first = text.size() == 8 ? 0 : 1;
  for (std::size_t i = 0; i < text.size() / 2; ++i) {
    int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[first + i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  // The text puts alpha first while Color takes it last, hence the reordering.
  return Color{channels[1], channels[2], channels[3], channels[0]};
}

// A missing or empty string succeeds and leaves `out` as it was, so callers set their default
// before the call.
bool ReadColor(const Fields& f, const char* key, Color& out) {
  std::string text = f.String(key);
  if (text.empty()) return true;
  auto color = ParseColor(text);
  if (!color) return f.Fail(key, "expected a colour like #AARRGGBB, found " + Quote(text));
  out = *color;
  return true;
}

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Members of a class property become "name.member" entries typed by their JSON values.
void FlattenClass(const Json& value, const std::string& name, TiledProperties& out) {
  // Class members carry no declared type, so the JSON form decides: 2 becomes an int and 2.0 a
  // float. Objects recurse, so a property "stats" holding {"hp": {"max": 5}} is stored as
  // "stats.hp.max" = 5. Arrays, nulls and numbers such as 3000000000, which fits neither int nor
  // kMaxNumber, are skipped with a warning and do not fail the load.
  for (const auto& [member, v] : value.items()) {
    std::string full = name + "." + member;
    if (v.is_boolean())
      out[full] = v.get<bool>();
    else if (v.is_number_integer() && v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX)
      out[full] = v.get<int>();
    else if (v.is_number() && std::fabs(v.get<double>()) <= kMaxNumber)
      out[full] = static_cast<float>(v.get<double>());
    else if (v.is_string())
      out[full] = v.get<std::string>();
    else if (v.is_object())
      FlattenClass(v, full, out);
    else
      Log::Warning("class property member " + Quote(full) + " of type " + v.type_name() + " skipped");
  }
}

// Stores the value under the type the map declares, so "object" becomes an ObjectId and not a
// plain int. The getters further down look at that stored type.
bool ReadPropertyValue(const Fields& f, const std::string& name, const std::string& type,
                       TiledProperties& out) {
  if (type == "string")
    out[name] = f.String("value");
  else if (type == "int")
    out[name] = f.Int("value");
  else if (type == "float")
    out[name] = f.Float("value");
  else if (type == "bool")
    out[name] = f.Bool("value");
  else if (type == "file")
    out[name] = FilePath{f.String("value")};
  else if (type == "object")
    out[name] = ObjectId{f.Int("value")};
  else if (type == "color") {
    // Both the text and the parsed colour are kept, since PropertyString hands the text back. An
    // empty text leaves the colour at Clear.
    ColorString color{f.String("value"), Color::Clear()};
    ReadColor(f, "value", color.value);
    out[name] = color;
  } else if (type == "class") {
    // A class adds one entry per member and none under its own name, so FindProperty on the bare
    // class name finds nothing. A class without a value adds nothing and is no error.
    const Json* value = f.Find("value");
    if (value && !value->is_object()) return f.Fail("value", "expected an object, found " + Describe(*value));
    if (value) FlattenClass(*value, name, out);
  } else {
    return f.Fail("type", "unknown property type " + Quote(type));
  }
  return true;
}

// `out` may already hold the earlier entries when this returns false, so callers must go by the
// error and not by the content.
bool ReadProperties(const Json& owner, const std::string& where, std::string& error, TiledProperties& out) {
  const Json* list = Member(owner, "properties");
  if (!list) return true;
  Fields owned(owner, where, error);
  if (!list->is_array()) return owned.Fail("properties", "expected an array, found " + Describe(*list));
  for (std::size_t i = 0; i < list->size() && error.empty(); ++i) {
    const Json& entry = (*list)[i];
    std::string prefix = "properties[" + std::to_string(i) + "]";
    if (!entry.is_object()) return owned.Fail(prefix, "expected an object, found " + Describe(entry));
    Fields f(entry, where, error, prefix + ".");
    if (!f.Require("name")) return false;
    // The result can be dropped because a failure is already in `error`, which the loop condition
    // and the final return test. A missing type means "string".
    ReadPropertyValue(f, f.String("name"), f.String("type", "string"), out);
  }
  return error.empty();
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Standard base64; whitespace is skipped and '=' ends the data. Returns the offset of a bad character.
std::optional<std::size_t> DecodeBase64(std::string_view text, std::string& out) {
  // Each character adds 6 bits and a byte leaves once 8 are waiting. `count` runs 6, 12 (emit, 4
  // left), 10 (emit, 2 left), 8 (emit, 0 left), so four characters give three bytes. Older bits
  // fall off the top of the unsigned value without effect.
  unsigned bits = 0;
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '=') break;
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    int v = Base64Value(c);
    // The offset counts from the start of the text, skipped whitespace included, so it points at
    // the character in the JSON string.
    if (v < 0) return i;
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  // An empty result means success. Fewer than 8 leftover bits are padding and are dropped.
  return std::nullopt;
}

#ifdef INKBLADE_HAVE_ZLIB
// Stops as soon as the output would pass `limit` bytes, so a small file cannot claim gigabytes.
bool Inflate(const std::string& in, bool gzip, std::size_t limit, std::string& out) {
  z_stream zs{};
  // zlib takes the container from the window size: 15 expects a zlib header, and adding 16 expects
  // a gzip header instead.
  if (inflateInit2(&zs, gzip ? 15 + 16 : 15) != Z_OK) return false;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  zs.avail_in = static_cast<uInt>(in.size());
  char buffer[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    zs.next_out = reinterpret_cast<Bytef*>(buffer);
    zs.avail_out = sizeof buffer;
    status = inflate(&zs, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - zs.avail_out);
    // Tested after the append, so `out` may pass the limit by up to one buffer. Decompress uses
    // that excess to tell oversized data from corrupt data. Exactly `limit` bytes are accepted.
    if (out.size() > limit) status = Z_BUF_ERROR;
    // All input is used and the buffer still has room, yet the end of the stream has not come.
    // Without this test more calls would have nothing to work on. A full buffer is different: more
    // output may be waiting, so the loop goes round again.
    if (status == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) status = Z_DATA_ERROR;  // truncated
  }
  // Reached on success and on failure alike, because errors leave the loop through `status`; a
  // return inside the loop would leak the zlib state.
  inflateEnd(&zs);
  return status == Z_STREAM_END;
}
#endif

// Replaces `bytes` with the inflated data, and leaves it alone when there is no compression or on
// failure. The reason goes to `message`, so that the caller can attach it to the right field.
bool Decompress(const std::string& compression, std::size_t limit, std::string& bytes, std::string& message) {
  if (compression.empty()) return true;
  if (!TiledMap::SupportsCompression(compression)) {
    message = "compression " + Quote(compression) + " not supported";
    return false;
  }
#ifdef INKBLADE_HAVE_ZLIB
  std::string out;
  if (!Inflate(bytes, compression == "gzip", limit, out)) {
    message = out.size() > limit ? compression + " data inflates to more than the " + std::to_string(limit) +
                                       " bytes the layer's size allows"
                                 : "corrupt " + compression + " data";
    return false;
  }
  bytes = std::move(out);
#else
  (void)bytes, (void)limit;
#endif
  return true;
}

// Builds a layer of the wanted kind and copies the shared part into its TiledLayerInfo base. The
// fields of the specific kind keep their defaults until the matching Read method fills them.
template <typename Layer>
Layer WithInfo(const TiledLayerInfo& info) {
  Layer layer;
  static_cast<TiledLayerInfo&>(layer) = info;
  return layer;
}

// What a layer inherits from the groups around it, already combined over all levels. The defaults
// are neutral (factor 1, offset 0, white, visible), so the map's top level needs no special case.
struct GroupState {
  std::string path;
  Vec2 offset;
  Vec2 parallax{1, 1};
  float opacity = 1;
  bool visible = true;
  Color tint = Color::White();
};

// A parsed template file. The gid inside `object` counts from `firstGid`, the template's own
// numbering, and must be moved to the map's numbering before use.
struct TemplateData {
  Json object;
  fs::path tilesetSource;  // canonical; empty when the template has no tileset
  std::uint32_t firstGid = 0;
  std::string where;
};

// Makes labels such as "a.tmj: layer 'things': object 'door' (id 7)"; the quoted name is left out
// when empty, and the id still identifies the object.
std::string ObjectWhere(const std::string& parent, const std::string& name, int id) {
  return parent + ": object " + (name.empty() ? "" : Quote(name) + " ") + "(id " + std::to_string(id) + ")";
}

// Reads one map with the files it names, keeping the first error.
class Loader {
 public:
  // Roots are made canonical once here, because Inside compares them part by part with a canonical
  // path.
  Loader(std::string& error, const std::vector<fs::path>& roots) : error_(error) {
    for (const auto& root : roots) roots_.push_back(Canonical(root));
  }

  std::optional<TiledMap> LoadMap(const fs::path& file);

 private:
  // Resolves links and ".." as far as the path exists, so a file that is not there can still be
  // compared. The error-code forms avoid exceptions; on failure the path is only tidied as text.
  static fs::path Canonical(const fs::path& p) {
    std::error_code ec;
    fs::path absolute = fs::absolute(p, ec);
    if (ec) absolute = p;
    fs::path canonical = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : canonical;
  }

  // Compares whole path parts, not string prefixes: from root /data, /data2/a gives "../data2/a"
  // and is outside, while /data/maps/a gives "maps/a" and is inside. An empty result means the two
  // have no relative path, for example on different drives.
  bool Inside(const fs::path& p) const {
    fs::path full = Canonical(p);
    for (const auto& root : roots_) {
      fs::path rel = full.lexically_relative(root);
      if (!rel.empty() && *rel.begin() != "..") return true;
    }
    return false;
  }

  // Says which folders are allowed and how to allow another, for the messages about a file outside.
  std::string AllowedFolders() const {
    std::string list;
    for (const auto& root : roots_) list += (list.empty() ? "" : ", ") + Quote(root.string());
    return "the allowed folders (" + list + "; add a folder with --data-dir)";
  }

  // `dir` joined with `written`, which must stay inside the allowed roots.
  std::optional<fs::path> Resolve(const fs::path& dir, const std::string& written, const Fields& f,
                                  const char* key) const {
    // An absolute `written` replaces `dir` when joined, so the root check is made on the joined
    // path. The path handed back is the tidied one and not the canonical one, which keeps messages
    // close to what the map says.
    fs::path path = (dir / fs::path(written)).lexically_normal();
    if (!Inside(path))
      return f.Fail(key, Quote(written) + " points outside " + AllowedFolders()), std::nullopt;
    return path;
  }

  // `referrer` and `key` name the field that points at `file`, for a file that cannot be opened.
  std::optional<Json> ReadJson(const fs::path& file, const Fields* referrer = nullptr,
                               const char* key = nullptr);
  void ReadTilesets(const Json& j, TiledMap& map);
  void ReadTilesetBody(const Json& j, const fs::path& dir, const std::string& where, TiledTileset& ts);
  void ReadTilesetTiles(const Json& j, const fs::path& dir, const std::string& where, TiledTileset& ts);
  void ReadTilesetTile(const Json& j, const fs::path& dir, const std::string& where, TiledTilesetTile& tile);
  void ReadLayers(const Json& owner, const GroupState& group, TiledMap& map);
  TiledLayerInfo ReadLayerInfo(const Fields& f, const GroupState& group);
  void ReadTileLayer(const Json& j, const std::string& where, const TiledMap& map, TileLayer& layer);
  bool ReadTileData(const Fields& f, std::size_t expectedTiles, std::vector<std::uint32_t>& raw);
  void ReadObjectLayer(const Json& j, const std::string& where, const TiledMap& map, ObjectLayer& layer);
  void ReadImageLayer(const Json& j, const std::string& where, ImageLayer& layer);
  void ReadObject(const Json& j, const std::string& parent, const fs::path& dir, const TiledMap* map,
                  TiledObject& out);
  void ReadObjectShape(const Fields& f, TiledObject& out);
  const TemplateData* LoadTemplate(const fs::path& dir, const Fields& f);
  Json ApplyTemplate(const TemplateData& tmpl, const Json& instance, const TiledMap* map, const Fields& f);
  bool CheckGid(const Fields& f, const std::string& field, const TiledMap& map, std::uint32_t gid) const;

  std::string& error_;
  std::vector<fs::path> roots_;
  // Base folder for relative paths written in the map itself. Tilesets resolve theirs against
  // their own folder.
  fs::path mapDir_;
  std::string mapLabel_;
  // Keyed by canonical path, so different spellings of one file share an entry. A std::map never
  // moves its elements, which keeps the pointers returned by LoadTemplate valid while more
  // templates load.
  std::map<fs::path, TemplateData> templates_;
};

std::optional<Json> Loader::ReadJson(const fs::path& file, const Fields* referrer, const char* key) {
  std::string label = file.string();
  std::ifstream in(file, std::ios::binary);
  // With a referrer the message names the field that points at the missing file, which is where
  // the user has to correct it. The map itself has no referrer and is reported by its own name.
  if (!in && referrer) return referrer->Fail(key, "cannot open " + Quote(label)), std::nullopt;
  if (!in) return error_ = label + ": cannot open file", std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Tiled's XML formats start with '<', which JSON cannot, so they get a message that says what to
  // do in place of a parse error.
  auto first = text.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && text[first] == '<')
    return error_ = label + ": this is an XML file; save it in Tiled's JSON format (.tmj, .tsj, .tj)",
           std::nullopt;
  auto j = ParseJson(text, label, error_);
  if (j && !j->is_object())
    return error_ = label + ": expected a JSON object, found " + Describe(*j), std::nullopt;
  return j;
}

std::optional<TiledMap> Loader::LoadMap(const fs::path& file) {
  mapLabel_ = file.string();
  mapDir_ = file.parent_path();
  // With no roots given, the map's own folder becomes the only allowed one. A bare file name has
  // an empty parent, which stands for the current folder.
  if (roots_.empty()) roots_.push_back(Canonical(mapDir_.empty() ? fs::path(".") : mapDir_));
  if (!Inside(file)) return error_ = mapLabel_ + ": lies outside " + AllowedFolders(), std::nullopt;
  auto j = ReadJson(file);
  if (!j) return std::nullopt;

  TiledMap map;
  map.file = file;
  // The checks below do not return at once, since Fail keeps the first message. The error is
  // tested before the tilesets and again before the layers.
  Fields f(*j, mapLabel_, error_);
  if (f.Has("type") && f.String("type") != "map")
    f.Fail("type", "expected 'map', found " + Quote(f.String("type")));
  f.Require("orientation");
  std::string orientation = f.String("orientation");
  if (f.Has("orientation") && orientation != "orthogonal")
    f.Fail("orientation", "only orthogonal maps are supported, found " + Quote(orientation));
  if (f.Bool("infinite"))
    f.Fail("infinite",
           "infinite maps are not supported; untick Infinite in the map properties and save again");
  map.width = f.Positive("width");
  map.height = f.Positive("height");
  map.tileWidth = f.Positive("tilewidth");
  map.tileHeight = f.Positive("tileheight");
  map.className = f.String("class");
  if (f.Has("backgroundcolor")) {
    Color background;
    // ReadColor succeeds on an empty string without setting a colour, so the text is tested as
    // well; otherwise an empty entry would store a background that was never given.
    if (ReadColor(f, "backgroundcolor", background) && !f.String("backgroundcolor").empty())
      map.backgroundColor = background;
  }
  ReadProperties(*j, mapLabel_, error_, map.properties);
  // Tilesets must come first: CheckGid and ApplyTemplate search map.tilesets while the layers are
  // being read.
  if (error_.empty()) ReadTilesets(*j, map);
  if (error_.empty()) ReadLayers(*j, GroupState{}, map);
  if (!error_.empty()) return std::nullopt;
  return map;
}

void Loader::ReadTilesets(const Json& j, TiledMap& map) {
  const Json* list = Member(j, "tilesets");
  if (!list) return;
  Fields owner(j, mapLabel_, error_);
  if (!list->is_array()) return (void)owner.Fail("tilesets", "expected an array, found " + Describe(*list));
  for (std::size_t i = 0; i < list->size() && error_.empty(); ++i) {
    const Json& entry = (*list)[i];
    Fields f(entry, mapLabel_, error_, "tilesets[" + std::to_string(i) + "].");
    TiledTileset ts;
    // The upper bound keeps firstgid clear of the orientation bits, so adding a local id starts
    // from a plain tile id.
    if (f.Require("firstgid"))
      ts.firstGid = static_cast<std::uint32_t>(f.Integer("firstgid", 1, 1, ~kFlagMask));
    // Without "source" the tileset is embedded and its paths are relative to the map. With it, the
    // body is in another file and its paths are relative to that file, while firstgid still comes
    // from the map's entry.
    if (!f.Has("source")) {
      ReadTilesetBody(entry, mapDir_, mapLabel_ + ": tileset " + Quote(f.String("name")), ts);
    } else {
      std::string written = f.String("source");
      auto path = Resolve(mapDir_, written, f, "source");
      if (!path) return;
      // Tested before opening, so the message can name the export the user needs.
      if (path->extension() == ".tsx")
        return (void)f.Fail("source",
                            "XML tileset " + Quote(written) + " is not supported; export it as JSON (.tsj)");
      auto tj = ReadJson(*path, &f, "source");
      if (!tj) return;
      ts.source = *path;
      ReadTilesetBody(*tj, path->parent_path(), path->string(), ts);
    }
    map.tilesets.push_back(std::move(ts));
  }
  // TilesetFor walks backwards and stops at the first tileset that starts at or below the gid,
  // which is right only in ascending order. The stable sort keeps equal firstgids in file order.
  std::stable_sort(map.tilesets.begin(), map.tilesets.end(),
                   [](const TiledTileset& a, const TiledTileset& b) { return a.firstGid < b.firstGid; });
}

// Serves embedded and external tilesets alike: `dir` is the base for image paths and `where` the
// label for messages. firstGid and source belong to the map's entry and are set by ReadTilesets.
void Loader::ReadTilesetBody(const Json& j, const fs::path& dir, const std::string& where, TiledTileset& ts) {
  Fields f(j, where, error_);
  if (f.Has("type") && f.String("type") != "tileset")
    f.Fail("type", "expected 'tileset', found " + Quote(f.String("type")));
  ts.name = f.String("name");
  ts.className = f.String("class");
  ts.tileWidth = f.Positive("tilewidth");
  ts.tileHeight = f.Positive("tileheight");
  ts.columns = f.Int("columns");
  ts.tileCount = f.Int("tilecount");
  // The INT_MAX / 4 limit leaves headroom, so two margins plus a spacing still fit in an int.
  ts.margin = static_cast<int>(f.Integer("margin", 0, 0, INT_MAX / 4));
  ts.spacing = static_cast<int>(f.Integer("spacing", 0, 0, INT_MAX / 4));
  ts.imageWidth = f.Int("imagewidth");
  ts.imageHeight = f.Int("imageheight");
  std::string image = f.String("image");
  // A refused path has already been recorded by Resolve, so the empty path only fills the slot
  // until the load is given up.
  if (!image.empty()) ts.image = Resolve(dir, image, f, "image").value_or(fs::path());
  if (const Json* offset = f.Find("tileoffset")) {
    Fields o(*offset, where, error_, "tileoffset.");
    ts.tileOffset = {o.Float("x"), o.Float("y")};
  }
  ReadProperties(j, where, error_, ts.properties);
  ReadTilesetTiles(j, dir, where, ts);
}

void Loader::ReadTilesetTiles(const Json& j, const fs::path& dir, const std::string& where,
                              TiledTileset& ts) {
  const Json* list = Member(j, "tiles");
  if (!list || !error_.empty()) return;
  Fields owner(j, where, error_);
  if (!list->is_array()) return (void)owner.Fail("tiles", "expected an array, found " + Describe(*list));
  for (std::size_t i = 0; i < list->size() && error_.empty(); ++i) {
    Fields f((*list)[i], where, error_, "tiles[" + std::to_string(i) + "].");
    if (!f.Require("id")) return;
    TiledTilesetTile tile;
    tile.id = static_cast<int>(f.Integer("id", 0, 0, INT_MAX));
    ReadTilesetTile((*list)[i], dir, where + ": tile " + std::to_string(tile.id), tile);
    ts.tiles.push_back(std::move(tile));
  }
  // TiledTileset::Tile does a binary search by id and depends on this order.
  std::sort(ts.tiles.begin(), ts.tiles.end(),
            [](const TiledTilesetTile& a, const TiledTilesetTile& b) { return a.id < b.id; });
}

void Loader::ReadTilesetTile(const Json& j, const fs::path& dir, const std::string& where,
                             TiledTilesetTile& tile) {
  Fields f(j, where, error_);
  // Tiled versions differ in whether the class of a tile is written as "type" or "class"; "type"
  // wins when present.
  tile.className = f.Has("type") ? f.String("type") : f.String("class");
  std::string image = f.String("image");
  if (!image.empty()) tile.image = Resolve(dir, image, f, "image").value_or(fs::path());
  tile.imageWidth = f.Int("imagewidth");
  tile.imageHeight = f.Int("imageheight");
  ReadProperties(j, where, error_, tile.properties);
  if (const Json* group = f.Find("objectgroup")) {
    const Json* objects = Member(*group, "objects");
    if (objects && !objects->is_array()) f.Fail("objectgroup.objects", "expected an array");
    for (std::size_t i = 0; objects && objects->is_array() && i < objects->size() && error_.empty(); ++i) {
      tile.collision.emplace_back();
      // The map is passed as null because its tileset list is still being built. Gids in collision
      // shapes are therefore neither checked nor renumbered. Templates named here resolve against
      // the tileset's folder.
      ReadObject((*objects)[i], where, dir, nullptr, tile.collision.back());
    }
  }
  if (const Json* frames = f.Find("animation")) {
    if (!frames->is_array()) return (void)f.Fail("animation", "expected an array");
    for (std::size_t i = 0; i < frames->size(); ++i) {
      Fields frame((*frames)[i], where, error_, "animation[" + std::to_string(i) + "].");
      tile.animation.push_back({frame.Int("tileid"), frame.Int("duration")});
    }
  }
}

// Folds the inherited group state into the layer's own values: offsets add, opacity, parallax and
// tint multiply, and one hidden group hides everything below it. Inside a group with offset 16 and
// opacity 0.5, a layer with offset 8 and opacity 0.5 ends at 24 and 0.25.
TiledLayerInfo Loader::ReadLayerInfo(const Fields& f, const GroupState& group) {
  TiledLayerInfo info;
  info.id = f.Int("id");
  info.name = f.String("name");
  // The path joins the group names, as in "world/ground", and is what the Find*Layer methods
  // compare.
  info.path = group.path.empty() ? info.name : group.path + "/" + info.name;
  info.className = f.String("class");
  info.opacity = group.opacity * f.Float("opacity", 1);
  info.visible = group.visible && f.Bool("visible", true);
  info.offset = group.offset + Vec2{f.Float("offsetx"), f.Float("offsety")};
  info.parallax = {group.parallax.x * f.Float("parallaxx", 1), group.parallax.y * f.Float("parallaxy", 1)};
  Color tint = Color::White();
  ReadColor(f, "tintcolor", tint);
  info.tint = Multiply(group.tint, tint);
  return info;
}

// Recurses through groups depth first, so the flat map.layers keeps the file's order.
void Loader::ReadLayers(const Json& owner, const GroupState& group, TiledMap& map) {
  const Json* list = Member(owner, "layers");
  if (!list) return;
  std::string ownerWhere = group.path.empty() ? mapLabel_ : mapLabel_ + ": layer " + Quote(group.path);
  if (!list->is_array()) return (void)Fields(owner, ownerWhere, error_).Fail("layers", "expected an array");
  for (std::size_t i = 0; i < list->size() && error_.empty(); ++i) {
    const Json& j = (*list)[i];
    std::string field = "layers[" + std::to_string(i) + "]";
    if (!j.is_object())
      return (void)Fields(owner, ownerWhere, error_).Fail(field, "expected an object, found " + Describe(j));
    // The name is needed to build the layer's own label, so an error in the name itself is
    // reported against the owner and the index.
    std::string name = Fields(j, ownerWhere, error_, field + ".").String("name");
    std::string where = mapLabel_ + ": layer " + Quote(group.path.empty() ? name : group.path + "/" + name);
    Fields f(j, where, error_);
    if (!f.Require("type")) return;
    TiledLayerInfo info = ReadLayerInfo(f, group);
    ReadProperties(j, where, error_, info.properties);
    std::string type = f.String("type");
    if (type == "group") {
      // `info` already combines this group with its parents, so it becomes the state for the
      // children. The order must match the fields of GroupState. The group adds no entry to
      // map.layers, and its properties are not passed down.
      ReadLayers(j, {info.path, info.offset, info.parallax, info.opacity, info.visible, info.tint}, map);
    } else if (type == "tilelayer") {
      auto layer = WithInfo<TileLayer>(info);
      ReadTileLayer(j, where, map, layer);
      map.layers.emplace_back(std::move(layer));
    } else if (type == "objectgroup") {
      auto layer = WithInfo<ObjectLayer>(info);
      ReadObjectLayer(j, where, map, layer);
      map.layers.emplace_back(std::move(layer));
    } else if (type == "imagelayer") {
      auto layer = WithInfo<ImageLayer>(info);
      ReadImageLayer(j, where, layer);
      map.layers.emplace_back(std::move(layer));
    } else {
      f.Fail("type", "unknown layer type " + Quote(type));
    }
  }
}

// Gid 0 is an empty cell and passes. Relies on map.tilesets being complete and sorted.
bool Loader::CheckGid(const Fields& f, const std::string& field, const TiledMap& map,
                      std::uint32_t gid) const {
  if (gid == 0 || map.TilesetFor(gid)) return true;
  return f.Fail(field, "tile " + std::to_string(gid) + " belongs to no tileset");
}

// Produces raw 32-bit ids with the orientation bits still in them. The caller must have made sure
// that "data" exists, since `data` is used without a null test, and it compares the number of
// tiles afterwards.
bool Loader::ReadTileData(const Fields& f, std::size_t expectedTiles, std::vector<std::uint32_t>& raw) {
  const Json* data = f.Find("data");
  std::string encoding = f.String("encoding", "csv");
  if (encoding == "csv") {
    if (!data->is_array()) return f.Fail("data", "expected an array of tile ids, found " + Describe(*data));
    for (std::size_t i = 0; i < data->size(); ++i) {
      long long id = 0;
      // The whole unsigned 32-bit range is allowed, because orientation bits can push a raw id far
      // beyond any real tile number.
      if (!ToInteger((*data)[i], id) || id < 0 || id > 0xFFFFFFFFll)
        return f.Fail("data[" + std::to_string(i) + "]", "expected a tile id, found " + Describe((*data)[i]));
      raw.push_back(static_cast<std::uint32_t>(id));
    }
    return true;
  }
  if (encoding != "base64") return f.Fail("encoding", "unknown encoding " + Quote(encoding));
  if (!data->is_string()) return f.Fail("data", "expected a base64 string, found " + Describe(*data));
  std::string bytes, message;
  if (auto bad = DecodeBase64(data->get_ref<const std::string&>(), bytes))
    return f.Fail("data", "invalid base64 character at offset " + std::to_string(*bad));
  // Four bytes per tile bound the inflated size: a layer of 100 by 100 allows 40000 bytes.
  // Uncompressed data is not limited here and meets the tile count test in ReadTileLayer.
  if (!Decompress(f.String("compression"), expectedTiles * 4, bytes, message)) return f.Fail("data", message);
  if (bytes.size() % 4 != 0)
    return f.Fail("data", "decoded " + std::to_string(bytes.size()) + " bytes, not a whole number of tiles");
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    auto byte = [&](std::size_t k) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + k]));
    };
    // Tiles are stored little-endian and are put together byte by byte, so the host's byte order
    // does not matter: 2C 01 00 00 gives 0x12C, which is 300. The cast through unsigned char stops
    // bytes from 0x80 up from being sign-extended.
    raw.push_back(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
  }
  return true;
}

void Loader::ReadTileLayer(const Json& j, const std::string& where, const TiledMap& map, TileLayer& layer) {
  Fields f(j, where, error_);
  if (f.Has("chunks")) return (void)f.Fail("chunks", "infinite maps are not supported");
  layer.width = f.Positive("width");
  layer.height = f.Positive("height");
  // Widened before multiplying, because the product of two large ints would overflow int.
  std::size_t expected = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
  std::vector<std::uint32_t> raw;
  if (!f.Require("data") || !ReadTileData(f, expected, raw)) return;
  if (raw.size() != expected)
    return (void)f.Fail(
        "data", "expected " + std::to_string(expected) + " tiles, found " + std::to_string(raw.size()));
  // Memory is reserved only after the data has matched the declared size; width and height alone
  // could claim far more tiles than the file holds.
  layer.tiles.reserve(expected);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    layer.tiles.push_back(TiledTile::Decode(raw[i]));
    // Checked after decoding, on the gid rather than the raw id. The index in the message is row
    // by row: in a layer 10 wide, data[23] is column 3 of row 2, counted from zero.
    if (!CheckGid(f, "data[" + std::to_string(i) + "]", map, layer.tiles.back().gid)) return;
  }
}

void Loader::ReadObjectLayer(const Json& j, const std::string& where, const TiledMap& map,
                             ObjectLayer& layer) {
  Fields f(j, where, error_);
  const Json* objects = f.Find("objects");
  if (!objects) return;
  if (!objects->is_array()) return (void)f.Fail("objects", "expected an array, found " + Describe(*objects));
  for (std::size_t i = 0; i < objects->size() && error_.empty(); ++i) {
    layer.objects.emplace_back();
    // Objects are filled in place. The map is passed so that tile objects are checked and template
    // gids renumbered.
    ReadObject((*objects)[i], where, mapDir_, &map, layer.objects.back());
  }
}

void Loader::ReadImageLayer(const Json& j, const std::string& where, ImageLayer& layer) {
  Fields f(j, where, error_);
  std::string image = f.String("image");
  if (!image.empty()) layer.image = Resolve(mapDir_, image, f, "image").value_or(fs::path());
  layer.repeatX = f.Bool("repeatx");
  layer.repeatY = f.Bool("repeaty");
}

// Returns null when the path is refused or the file is bad, with the error recorded. The result
// belongs to templates_ and lives as long as the Loader.
const TemplateData* Loader::LoadTemplate(const fs::path& dir, const Fields& f) {
  std::string written = f.String("template");
  auto path = Resolve(dir, written, f, "template");
  if (!path) return nullptr;
  fs::path key = Canonical(*path);
  if (auto it = templates_.find(key); it != templates_.end()) return &it->second;
  auto j = ReadJson(*path, &f, "template");
  if (!j) return nullptr;
  Fields t(*j, path->string(), error_);
  if (t.Has("type") && t.String("type") != "template")
    return t.Fail("type", "expected 'template', found " + Quote(t.String("type"))), nullptr;
  const Json* object = t.Find("object");
  if (!object || !object->is_object()) return t.Fail("object", "expected an object"), nullptr;
  // The object is copied because the parsed document goes away when this returns.
  TemplateData data{*object, {}, 0, path->string()};
  if (const Json* tileset = t.Find("tileset")) {
    Fields ts(*tileset, path->string(), error_, "tileset.");
    data.firstGid = static_cast<std::uint32_t>(ts.Integer("firstgid", 1, 1, ~kFlagMask));
    auto source = Resolve(path->parent_path(), ts.String("source"), ts, "source");
    if (!source) return nullptr;
    // Stored in canonical form so that ApplyTemplate can compare it with the map's tilesets
    // however each file spells the path.
    data.tilesetSource = Canonical(*source);
  }
  return &templates_.emplace(key, std::move(data)).first->second;
}

// Starts from the template's object and lets each key of the instance replace it. Properties are
// the exception and merge by name, so an instance can change one and keep the rest.
Json Loader::ApplyTemplate(const TemplateData& tmpl, const Json& instance, const TiledMap* map,
                           const Fields& f) {
  Json merged = tmpl.object;
  // Only a gid inherited from the template needs renumbering; one written on the instance already
  // uses the map's numbering. Without a map there is nothing to renumber against.
  if (map && merged.contains("gid") && !instance.contains("gid") && !tmpl.tilesetSource.empty()) {
    auto used = std::find_if(map->tilesets.begin(), map->tilesets.end(), [&](const TiledTileset& ts) {
      return Canonical(ts.source) == tmpl.tilesetSource;
    });
    long long raw = 0;
    if (used == map->tilesets.end()) {
      f.Fail("template",
             "its tileset " + Quote(tmpl.tilesetSource.filename().string()) + " is not used by the map");
    } else if (ToInteger(merged["gid"], raw) && raw >= 0 && raw <= 0xFFFFFFFFll) {
      auto gid = static_cast<std::uint32_t>(raw);
      // Swaps one first gid for the other and puts the orientation bits back. Template gid 5 with
      // first gid 1, in a map where that tileset starts at 101, becomes 5 - 1 + 101 = 105.
      merged["gid"] = (gid & kFlagMask) | ((gid & ~kFlagMask) - tmpl.firstGid + used->firstGid);
    }
  }
  // A working copy of the template's list. With hp = 3 and speed = 2 in the template and hp = 5 on
  // the instance, the result is hp = 5 and speed = 2; a name the template lacks is appended.
  Json properties = merged.contains("properties") ? merged["properties"] : Json::array();
  for (const auto& [key, value] : instance.items()) {
    if (key != "properties" || !value.is_array() || !properties.is_array()) {
      merged[key] = value;
      continue;
    }
    for (const Json& p : value) {
      auto same = std::find_if(properties.begin(), properties.end(), [&](const Json& q) {
        return q.contains("name") && p.contains("name") && q["name"] == p["name"];
      });
      if (same != properties.end())
        *same = p;
      else
        properties.push_back(p);
    }
    merged["properties"] = properties;
  }
  return merged;
}

void Loader::ReadObjectShape(const Fields& f, TiledObject& out) {
  // The first match wins, and an object with none of these keys keeps the shape it was constructed
  // with. "point" and "ellipse" are flags and count only when true; for the others the key's
  // presence is enough.
  if (f.Bool("point"))
    out.shape = TiledShape::Point;
  else if (f.Bool("ellipse"))
    out.shape = TiledShape::Ellipse;
  else if (f.Has("polygon"))
    out.shape = TiledShape::Polygon;
  else if (f.Has("polyline"))
    out.shape = TiledShape::Polyline;
  else if (f.Has("gid"))
    out.shape = TiledShape::Tile;
  else if (f.Has("text"))
    out.shape = TiledShape::Text;
  const char* key = out.shape == TiledShape::Polygon ? "polygon" : "polyline";
  if (out.shape != TiledShape::Polygon && out.shape != TiledShape::Polyline) return;
  // Not null here, because these two shapes are chosen only when their key exists.
  const Json* list = f.Find(key);
  if (!list->is_array()) return (void)f.Fail(key, "expected an array of points, found " + Describe(*list));
  for (std::size_t i = 0; i < list->size(); ++i) {
    std::string field = std::string(key) + "[" + std::to_string(i) + "]";
    if (!(*list)[i].is_object())
      return (void)f.Fail(field, "expected a point, found " + Describe((*list)[i]));
    Fields p((*list)[i], f.Where(), error_, field + ".");
    // The && stops after the first missing coordinate. The point is still added with 0 in its
    // place, but the recorded error ends the load.
    p.Require("x") && p.Require("y");
    out.points.push_back({p.Float("x"), p.Float("y")});
  }
}

void Loader::ReadObject(const Json& j, const std::string& parent, const fs::path& dir, const TiledMap* map,
                        TiledObject& out) {
  // A first reader for the raw entry, used to get the id and name for the label before a template
  // is looked at.
  Fields first(j, parent, error_);
  if (!j.is_object()) return (void)first.Fail("objects", "expected an object, found " + Describe(j));
  out.id = first.Int("id");
  std::string where = ObjectWhere(parent, first.String("name"), out.id);
  Json merged;
  const Json* source = &j;
  // `merged` is declared outside this block because `source`, and through it the reader `f`,
  // refers to it until the end of the method.
  if (first.Has("template")) {
    Fields instance(j, where, error_);
    const TemplateData* tmpl = LoadTemplate(dir, instance);
    if (!tmpl) return;
    out.templateFile = instance.String("template");
    merged = ApplyTemplate(*tmpl, j, map, instance);
    source = &merged;
  }
  Fields f(*source, where, error_);
  out.name = f.String("name");
  // An empty "type" counts as absent, so "class" still gets its turn.
  out.className = f.Has("type") && !f.String("type").empty() ? f.String("type") : f.String("class");
  out.x = f.Float("x");
  out.y = f.Float("y");
  out.width = f.Float("width");
  out.height = f.Float("height");
  out.rotation = f.Float("rotation");
  out.visible = f.Bool("visible", true);
  ReadObjectShape(f, out);
  if (out.shape == TiledShape::Tile) {
    out.tile = TiledTile::Decode(static_cast<std::uint32_t>(f.Integer("gid", 0, 0, 0xFFFFFFFFll)));
    if (map) CheckGid(f, "gid", *map, out.tile.gid);
  }
  ReadProperties(*source, where, error_, out.properties);
}

// Tells which outlines enclose an area. WorldOutline may reorder only those, since the order of a
// polyline's points is its path.
bool IsClosed(TiledShape shape) {
  return shape != TiledShape::Point && shape != TiledShape::Polyline;
}

// Exact sine and cosine for quarter turns, so rotated rectangles keep exact corners.
void SinCos(float degrees, float& s, float& c) {
  // Brings the angle within one turn either way and keeps its sign, so the cast to int below is in
  // range: 450 becomes 90, which is quarter 1.
  degrees = std::fmod(degrees, 360.0f);
  float turns = degrees / 90.0f;
  if (std::round(turns) == turns) {
    static constexpr float kSin[] = {0, 1, 0, -1}, kCos[] = {1, 0, -1, 0};
    // % keeps the sign of a negative number, so 4 is added before the second %: -90 degrees is -1,
    // then 3, giving sine -1 and cosine 0.
    int quarter = ((static_cast<int>(turns) % 4) + 4) % 4;
    s = kSin[quarter];
    c = kCos[quarter];
    return;
  }
  s = std::sin(degrees * kDeg2Rad);
  c = std::cos(degrees * kDeg2Rad);
}

}  // namespace

// ---- properties ----

const PropertyValue* FindProperty(const TiledProperties& properties, std::string_view name) {
  auto it = properties.find(name);
  return it == properties.end() ? nullptr : &it->second;
}

std::string PropertyString(const TiledProperties& properties, std::string_view name,
                           std::string_view fallback) {
  // Accepts the three types that carry text. Any other type gives the fallback, with no conversion
  // from numbers.
  const PropertyValue* v = FindProperty(properties, name);
  if (!v) return std::string(fallback);
  if (auto s = std::get_if<std::string>(v)) return *s;
  if (auto f = std::get_if<FilePath>(v)) return f->path;
  if (auto c = std::get_if<ColorString>(v)) return c->text;
  return std::string(fallback);
}

// Strict about the type: a float gives the fallback even when it is whole, so a class member
// written as 2.0 is not seen here.
int PropertyInt(const TiledProperties& properties, std::string_view name, int fallback) {
  const PropertyValue* v = FindProperty(properties, name);
  auto i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : fallback;
}

// Also takes an int, since a whole number inside a class property is stored as one.
float PropertyFloat(const TiledProperties& properties, std::string_view name, float fallback) {
  const PropertyValue* v = FindProperty(properties, name);
  if (!v) return fallback;
  if (auto f = std::get_if<float>(v)) return *f;
  if (auto i = std::get_if<int>(v)) return static_cast<float>(*i);
  return fallback;
}

bool PropertyBool(const TiledProperties& properties, std::string_view name, bool fallback) {
  const PropertyValue* v = FindProperty(properties, name);
  auto b = v ? std::get_if<bool>(v) : nullptr;
  return b ? *b : fallback;
}

// ---- tilesets and layers ----

const TiledTilesetTile* TiledTileset::Tile(int id) const {
  // Needs `tiles` sorted by id. Null means only that the tile has no entry of its own; it may
  // still be an ordinary tile of the tileset.
  auto it = std::lower_bound(tiles.begin(), tiles.end(), id,
                             [](const TiledTilesetTile& t, int value) { return t.id < value; });
  return it != tiles.end() && it->id == id ? &*it : nullptr;
}

bool TiledTileset::Contains(std::uint32_t gid) const {
  // Must come before the subtraction, which would wrap round to a huge local id.
  if (gid < firstGid) return false;
  std::uint32_t local = gid - firstGid;
  // A tileset may have gaps in its ids: with three tiles numbered 0, 2 and 7, local id 7 is beyond
  // the count but is found by its entry. The INT_MAX test keeps the cast to int defined.
  return local < static_cast<std::uint32_t>(std::max(tileCount, 0)) ||
         (local <= static_cast<std::uint32_t>(INT_MAX) && Tile(static_cast<int>(local)) != nullptr);
}

const TiledLayerInfo& LayerInfo(const TiledLayer& layer) {
  // The explicit return type matters: a deduced one would return a copy, and the reference handed
  // out would dangle.
  return std::visit([](const auto& l) -> const TiledLayerInfo& { return l; }, layer);
}

// ---- objects ----

std::vector<Vec2> TiledObject::PixelOutline(int ellipseSegments) const {
  std::vector<Vec2> local;
  switch (shape) {
    case TiledShape::Rectangle:
    case TiledShape::Text:
      local = {{0, 0}, {width, 0}, {width, height}, {0, height}};
      break;
    case TiledShape::Tile:
      // A tile object's origin is its bottom-left corner. In pixels y grows downwards, so the body
      // lies at negative y.
      local = {{0, -height}, {width, -height}, {width, 0}, {0, 0}};
      break;
    case TiledShape::Point:
      local = {{0, 0}};
      break;
    case TiledShape::Polygon:
    case TiledShape::Polyline:
      local = points;
      break;
    case TiledShape::Ellipse: {
      // At least three points, so the outline always has the corners of a polygon. Points start at
      // the right-hand end: width 4 and height 2 give (4, 1) for k = 0.
      int n = std::max(3, ellipseSegments);
      for (int k = 0; k < n; ++k) {
        float a = 2.0f * 3.14159265358979f * static_cast<float>(k) / static_cast<float>(n);
        local.push_back({width * 0.5f * (1 + std::cos(a)), height * 0.5f * (1 + std::sin(a))});
      }
      break;
    }
  }
  float s = 0, c = 1;
  SinCos(rotation, s, c);
  // Rotates about the object's origin, not its centre, and then moves to its position. At 90
  // degrees s = 1 and c = 0, so the corner (width, 0) lands at (x, y + width).
  for (Vec2& p : local) p = Vec2{x + p.x * c - p.y * s, y + p.x * s + p.y * c};
  return local;
}

Vec2 TiledMap::WorldPosition(const TiledObject& object, Vec2 layerOffset) const {
  return ToWorld(Vec2{object.x, object.y} + layerOffset);
}

std::vector<Vec2> TiledMap::WorldOutline(const TiledObject& object, Vec2 layerOffset,
                                         int ellipseSegments) const {
  // The layer offset is in pixels and so is added before the conversion to world units.
  std::vector<Vec2> outline = object.PixelOutline(ellipseSegments);
  for (Vec2& p : outline) p = ToWorld(p + layerOffset);
  // Done last, on world points, so the winding holds whatever the conversion does to it. Open
  // shapes keep their order.
  if (IsClosed(object.shape)) OrderCounterClockwise(outline);
  return outline;
}

Rect TiledMap::WorldBounds(const TiledObject& object, Vec2 layerOffset) const {
  std::vector<Vec2> outline = WorldOutline(object, layerOffset);
  // A polygon or polyline with an empty point list has no outline; its bounds shrink to its
  // position. This also guards the outline[0] below.
  if (outline.empty()) {
    Vec2 p = WorldPosition(object, layerOffset);
    return {p, p};
  }
  Rect r{outline[0], outline[0]};
  for (Vec2 p : outline) {
    r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
    r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
  }
  return r;
}

// ---- lookups ----

const TiledTileset* TiledMap::TilesetFor(std::uint32_t gid) const {
  // The nearest tileset starting at or below the gid decides alone. If it does not contain the gid
  // the answer is null, even if an earlier tileset claims a larger range.
  for (auto it = tilesets.rbegin(); it != tilesets.rend(); ++it)
    if (it->firstGid <= gid) return it->Contains(gid) ? &*it : nullptr;
  return nullptr;
}

const TiledTilesetTile* TiledMap::TileData(std::uint32_t gid) const {
  const TiledTileset* ts = TilesetFor(gid);
  // The cast fits in an int, because Contains accepted the gid either through the int tile count
  // or under its INT_MAX test.
  return ts ? ts->Tile(static_cast<int>(gid - ts->firstGid)) : nullptr;
}

namespace {
// Compares the full path including group names and returns the first match of the requested kind,
// so layers of different kinds may share a path. The pointer refers into the map's own list.
template <typename Layer>
const Layer* FindLayer(const std::vector<TiledLayer>& layers, std::string_view path) {
  for (const auto& layer : layers)
    if (auto l = std::get_if<Layer>(&layer); l && l->path == path) return l;
  return nullptr;
}
}  // namespace

const TileLayer* TiledMap::FindTileLayer(std::string_view path) const {
  return FindLayer<TileLayer>(layers, path);
}
const ObjectLayer* TiledMap::FindObjectLayer(std::string_view path) const {
  return FindLayer<ObjectLayer>(layers, path);
}
const ImageLayer* TiledMap::FindImageLayer(std::string_view path) const {
  return FindLayer<ImageLayer>(layers, path);
}

const TiledObject* TiledMap::FindObject(int id) const {
  // A linear search through all object layers that returns the first match. Collision shapes
  // inside tilesets are not searched.
  for (const auto& layer : layers)
    if (auto l = std::get_if<ObjectLayer>(&layer))
      for (const auto& object : l->objects)
        if (object.id == id) return &object;
  return nullptr;
}

// ---- loading ----

bool TiledMap::SupportsCompression(std::string_view compression) {
  // Empty means uncompressed, which works with or without zlib. Decompress asks here before it
  // touches the data.
  if (compression.empty()) return true;
#ifdef INKBLADE_HAVE_ZLIB
  return compression == "zlib" || compression == "gzip";
#else
  return false;
#endif
}

std::optional<TiledMap> TiledMap::Load(const fs::path& file, std::string& error,
                                       const std::vector<fs::path>& allowedRoots) {
  // Must be cleared first: Fail writes only into an empty string, and LoadMap takes any text in it
  // as failure, so a message from an earlier load would make this one fail.
  error.clear();
  // Turns exceptions from the libraries used below into the same error result, so callers have one
  // way of failing to handle.
  try {
    return Loader(error, allowedRoots).LoadMap(file);
  } catch (const std::exception& e) {
    error = file.string() + ": " + e.what();
    return std::nullopt;
  }
}

}  // namespace engine
