/*
 * Turns a Tiled map into an object template by building a JSON tree and compiling it. Load indexes
 * the map's objects by id, then walks the layers in order: a tile layer adds a child with its view
 * and any colliders, an object adds a child of its own. Problems in objects are gathered as texts
 * while the walk goes on, so one load can report several. The settings and loaded maps share one
 * state; settings are read during Load, so they must be made before it. The map stays in that
 * state because TiledLayerView looks its tiles up by the same key.
 */
#include "engine/tiled/TiledLevel.h"

#include <map>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/physics/ConvexParts.h"
#include "engine/tiled/TileColliders.h"

namespace engine {
namespace {
using nlohmann::json;

// A surface a tile's `kind` gives its collider, whatever its layer says.
struct SurfaceKind {
  std::string kind;
  std::string tag;
  bool trigger;
};

struct LevelState {
  std::string rootComponent;
  std::string defaultSortingLayer = "Default";
  std::vector<SurfaceKind> surfaceKinds;
  // By normalised path, as Load makes the key.
  std::map<std::string, std::unique_ptr<TiledMap>> maps;
};
LevelState& Levels() {
  // Built on first use, so the setters also work when called during static initialisation.
  static LevelState s;
  return s;
}

json PropertyJson(const PropertyValue& v) {
  return std::visit(
      [](const auto& value) -> json {
        using T = std::decay_t<decltype(value)>;
        // The wrapper types are unpacked into plain JSON, a colour as [r, g, b, a]; other values
        // convert directly.
        if constexpr (std::is_same_v<T, ColorString>)
          return {value.value.r, value.value.g, value.value.b, value.value.a};
        else if constexpr (std::is_same_v<T, FilePath>)
          return value.path;
        else if constexpr (std::is_same_v<T, ObjectId>)
          return value.id;
        else
          return value;
      },
      v);
}

std::string ObjectLabel(const TiledObject& o) {
  return "object '" + (o.name.empty() ? o.className : o.name) + "' (id " + std::to_string(o.id) + ")";
}

// Returns the component and puts the object's place in `position`; sizes and points are relative
// to that centre. A box from (2, 0) to (6, 1) gives position (4, 0.5) and size (4, 1).
json Collider(const ColliderShape& shape, Vec2& position) {
  if (shape.type == ColliderType::Box) {
    position = shape.box.Center();
    Vec2 size = shape.box.Size();
    return {{"type", "BoxCollider2D"}, {"size", {size.x, size.y}}};
  }
  position = shape.box.Center();
  json points = json::array();
  for (Vec2 p : shape.points) points.push_back({p.x - position.x, p.y - position.y});
  return {{"type", "PolygonCollider2D"}, {"points", points}};
}

void AddTileLayer(const TiledMap& map, const TileLayer& layer, const std::string& file, json& children,
                  int order) {
  json node = {{"name", layer.path}, {"children", json::array()}};
  // These keys must match the names in TiledLayerView::Declare, and `map` must be the key under
  // which Load stores the map.
  node["components"] = json::array(
      {{{"type", "TiledLayerView"},
        {"map", file},
        {"layer", layer.path},
        {"sortingOrder", order},
        {"sortingLayer", PropertyString(layer.properties, "sortingLayer", Levels().defaultSortingLayer)}}});
  std::string physicsLayer = PropertyString(layer.properties, "layer");
  if (!physicsLayer.empty()) {
    std::string tag = PropertyString(layer.properties, "tag", "Untagged");
    int index = 0;
    for (const auto& shape : TileColliders::Build(map, layer)) {
      Vec2 position;
      json collider = Collider(shape, position);
      std::string shapeTag = tag;
      // At most one entry matches, since AddSurfaceKind keeps kinds unique. Its tag replaces the
      // layer's even when it is no trigger.
      for (const auto& k : Levels().surfaceKinds)
        if (shape.kind == k.kind) {
          shapeTag = k.tag;
          if (k.trigger) collider["isTrigger"] = true;
        }
      node["children"].push_back({{"name", layer.path + " collider " + std::to_string(index++)},
                                  {"tag", shapeTag},
                                  {"layer", physicsLayer},
                                  {"position", {position.x, position.y, 0}},
                                  {"components", json::array({collider})}});
    }
  }
  children.push_back(std::move(node));
}

// Every object of the map by id, with the layer it lies on (whose offset places it).
struct PlacedObject {
  // Both pointers lead into the map, so an index must not be used after its map is gone.
  const TiledObject* object;
  const ObjectLayer* layer;
};
using ObjectIndex = std::map<int, PlacedObject>;

ObjectIndex IndexObjects(const TiledMap& map) {
  ObjectIndex index;
  for (const auto& layer : map.layers)
    if (const auto* objects = std::get_if<ObjectLayer>(&layer))
      for (const auto& o : objects->objects) index[o.id] = {&o, objects};
  return index;
}

// "Component.field.3" -> "Component.field" and 3; a key without a number after its field gets 0.
std::pair<std::string, int> SplitPointNumber(const std::string& key) {
  std::size_t dot = key.rfind('.');
  // With a single dot the last part is the field itself, so "Mover.2" is not split, while
  // "Mover.path.2" gives "Mover.path" and 2.
  if (dot == std::string::npos || dot + 1 == key.size() || key.find('.') == dot) return {key, 0};
  std::string number = key.substr(dot + 1);
  // At most six digits, so stoi cannot overflow; a longer number stays part of the key.
  if (number.size() > 6 || number.find_first_not_of("0123456789") != std::string::npos) return {key, 0};
  return {key.substr(0, dot), std::stoi(number)};
}

// The points of a referenced polyline or point object relative to `origin`, as [x, y, 0] each, in the
// line's own order; an error text when the reference names something else.
std::string PathPoints(const TiledMap& map, const ObjectIndex& index, int id, Vec2 origin, json& out) {
  auto it = index.find(id);
  // Id 0 counts as no object, even if the index should hold one.
  if (id == 0 || it == index.end()) return "names no object of this map (id " + std::to_string(id) + ")";
  const TiledObject& target = *it->second.object;
  if (target.shape != TiledShape::Polyline && target.shape != TiledShape::Point)
    return "object " + std::to_string(id) + " is no polyline or point; only those give points";
  // Uses the offset of the target's own layer, which can differ from that of the object referring
  // to it.
  for (Vec2 p : map.WorldOutline(target, it->second.layer->offset))
    out.push_back({p.x - origin.x, p.y - origin.y, 0});
  return {};
}

// True when "Component.field" names an object reference field (so an object property sets it to the placed
// object, rather than giving it a line's points).
bool IsObjectReferenceField(const std::string& key) {
  // Splits at the first dot, so the rest must be the field's full name. An unknown component or
  // field gives false, and the property is then read as a list of points.
  std::size_t dot = key.find('.');
  const ComponentType* type = dot == std::string::npos ? nullptr : TypeRegistry::Find(key.substr(0, dot));
  const FieldInfo* field = type ? type->FindField(key.substr(dot + 1)) : nullptr;
  return field && field->kind == FieldCodec<ObjectRef>::Kind();
}

void AddObject(const TiledMap& map, const ObjectLayer& layer, const TiledObject& o, const ObjectIndex& index,
               json& children, std::vector<std::string>& errors, const std::string& shown) {
  std::string where = shown + ": " + ObjectLabel(o);
  json node;
  node["name"] = o.name.empty() ? o.className + " " + std::to_string(o.id) : o.name;
  node["id"] = o.id;
  Rect bounds = map.WorldBounds(o, layer.offset);
  Vec2 position = map.WorldPosition(o, layer.offset);
  // Must be settled before the properties are read, because path points are stored relative to it.
  // A rectangle from (2, 1) to (4, 5) gives (3, 1).
  if (!o.className.empty() && (o.shape == TiledShape::Rectangle || o.shape == TiledShape::Tile))
    position = {bounds.Center().x, bounds.min.y};
  json overrides = json::object();
  // Point lists from referenced polylines and points, by field and then by the number after the field.
  std::map<std::string, std::map<int, json>> pointLists;
  for (const auto& [key, value] : o.properties) {
    if (key == "tag" || key == "layer") {
      node[key] = PropertyJson(value);
    } else if (key == "active") {
      node["active"] = PropertyJson(value);
    } else if (key == "trigger") {
      // Read further down for objects without a class; skipped here so that it is not reported as
      // unknown.
      continue;
    } else if (key.find('.') != std::string::npos) {
      if (const auto* ref = std::get_if<ObjectId>(&value); ref && IsObjectReferenceField(key)) {
        // The index covers the whole map, so the target may lie on a later layer.
        if (ref->id == 0 || !index.count(ref->id))
          errors.push_back(where + ": " + key + ": names no object of this map (id " +
                           std::to_string(ref->id) + ")");
        else
          overrides[key] = ref->id;  // resolved to the placed object once the whole map is placed
        continue;
      }
      if (const auto* ref = std::get_if<ObjectId>(&value)) {
        // Only collected here, since properties need not arrive in number order; the lists are
        // joined after the loop.
        auto [field, number] = SplitPointNumber(key);
        json points = json::array();
        std::string error = PathPoints(map, index, ref->id, position, points);
        if (!error.empty())
          errors.push_back(where + ": " + key + ": " + error +
                           " (an object property gives the points of a polyline or point object)");
        else
          pointLists[field][number] = std::move(points);
        continue;
      }
      overrides[key] = PropertyJson(value);
    } else {
      errors.push_back(where + ": property '" + key +
                       "': expected \"Component.field\", tag, layer, active or trigger");
    }
  }
  // The inner map sorts by number, not by text: "Mover.path.2" comes before "Mover.path.10", and a
  // key without a number, counted as 0, before both.
  for (auto& [field, numbered] : pointLists) {
    json all = json::array();
    for (auto& [number, points] : numbered)
      for (auto& p : points) all.push_back(std::move(p));
    overrides[field] = std::move(all);
  }
  if (!o.className.empty()) {
    // Templates stand on the middle of the bottom edge of their rectangle (or on their point).
    node["template"] = o.className;
    if (!overrides.empty()) node["overrides"] = overrides;
  } else {
    // Without a template there is nothing to override. The object is still added, but the error
    // makes Load return false.
    if (!overrides.empty()) errors.push_back(where + ": field overrides need a template class");
    bool trigger = PropertyBool(o.properties, "trigger", false);
    if (o.shape == TiledShape::Rectangle || o.shape == TiledShape::Ellipse) {
      position = bounds.Center();
      Vec2 size = bounds.Size();
      // A rectangle or ellipse without area keeps its node but gets no collider.
      if (size.x > 0 && size.y > 0)
        node["components"] =
            json::array({{{"type", "BoxCollider2D"}, {"size", {size.x, size.y}}, {"isTrigger", trigger}}});
    } else if (o.shape == TiledShape::Polygon) {
      auto outline = map.WorldOutline(o, layer.offset);
      OrderCounterClockwise(outline);
      position = bounds.Center();
      json points = json::array();
      for (Vec2 p : outline) points.push_back({p.x - position.x, p.y - position.y});
      node["components"] =
          json::array({{{"type", "PolygonCollider2D"}, {"points", points}, {"isTrigger", trigger}}});
    }
  }
  // Written last because the collider branches above move it to the centre of the shape.
  node["position"] = {position.x, position.y, 0};
  children.push_back(std::move(node));
}
}  // namespace

void TiledLevel::SetRootComponent(std::string typeName) {
  Levels().rootComponent = std::move(typeName);
}

void TiledLevel::SetDefaultSortingLayer(std::string name) {
  Levels().defaultSortingLayer = std::move(name);
}

void TiledLevel::AddSurfaceKind(std::string kind, std::string tag, bool trigger) {
  auto& kinds = Levels().surfaceKinds;
  // Must run before the push below, which moves `kind` away while this comparison still needs it.
  std::erase_if(kinds, [&](const SurfaceKind& k) { return k.kind == kind; });
  kinds.push_back({std::move(kind), std::move(tag), trigger});
}

void TiledLevel::Register() {
  Templates::AddSource(".tmj", &TiledLevel::Load);
}

const TiledMap* TiledLevel::Map(const std::string& file) {
  auto it = Levels().maps.find(file);
  // Null for a file not loaded; `file` must be spelled as Load's normalised key.
  return it == Levels().maps.end() ? nullptr : it->second.get();
}

bool TiledLevel::Load(const std::filesystem::path& file, ObjectTemplate& out,
                      std::vector<std::string>& errors) {
  // The caller's list may already hold errors, so only those added from here on count against this
  // file.
  size_t before = errors.size();
  std::string error;
  // A level file may use what lies beside it (a designer's map kept outside the game's folders).
  std::vector<std::filesystem::path> roots = Resources::Roots();
  // A bare file name has no parent path, so the current folder stands in for it.
  roots.push_back(file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path());
  auto map = TiledMap::Load(file, error, roots);
  if (!map) {
    errors.push_back(error);
    return false;
  }
  std::string shown = Resources::Display(file);
  // Normalised as text only: "a/../b.tmj" and "b.tmj" share an entry, but a relative and an
  // absolute path to one file do not.
  std::string key = file.lexically_normal().string();
  json root = {{"name", file.stem().string()}, {"children", json::array()}};
  root["components"] = json::array();
  if (!Levels().rootComponent.empty()) {
    json descriptor = {{"type", Levels().rootComponent}};
    for (const auto& [name, value] : map->properties) descriptor[name] = PropertyJson(value);
    root["components"].push_back(std::move(descriptor));
  } else if (!map->properties.empty()) {
    errors.push_back(shown + ": map properties need a level component to hold them, and none is set");
  }
  // Counts tile layers only: tile, object, tile gives sorting orders 0 and 1.
  int order = 0;
  // Built before the walk so that objects can refer to ones that come later.
  const ObjectIndex index = IndexObjects(*map);
  for (const auto& layer : map->layers) {
    if (const auto* tiles = std::get_if<TileLayer>(&layer)) {
      AddTileLayer(*map, *tiles, key, root["children"], order++);
    } else if (const auto* objects = std::get_if<ObjectLayer>(&layer)) {
      for (const auto& o : objects->objects)
        AddObject(*map, *objects, o, index, root["children"], errors, shown);
    }
  }
  // Moves the map away, so it has to follow the last use of `map` and `index`. Loading a file
  // again destroys its earlier map, and with it what pointers from Map referred to. The map is
  // kept even if compiling fails.
  Levels().maps[key] = std::make_unique<TiledMap>(std::move(*map));
  bool compiled = TemplateNode::Compile(root, shown, "", out.root, errors);
  // Compiling alone is not enough: an error noted during the walk also makes the template invalid.
  out.valid = compiled && errors.size() == before;
  return out.valid;
}

// The field names here are the keys AddTileLayer writes, so a change to one needs the same change
// in the other.
void TiledLayerView::Declare(TypeBuilder<TiledLayerView>& t) {
  t.Field("map", &TiledLayerView::map);
  t.Field("layer", &TiledLayerView::layer);
  t.Field("sortingOrder", &TiledLayerView::sortingOrder);
  t.Field("sortingLayer", &TiledLayerView::sortingLayer);
}

}  // namespace engine

INKBLADE_COMPONENT(engine::TiledLayerView)
