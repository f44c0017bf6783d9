#pragma once
// Levels drawn in Tiled become object templates:
// - a tile layer is drawn as it is; when it has the custom property `layer` (a physics layer) its tiles
//   also become colliders (merged boxes, a tile's own collision shapes for slopes) with the layer's `tag`;
//   a tile whose `kind` names a special surface gets that surface's tag (see AddSurfaceKind);
// - an object whose class (Tiled's "type") is set is an instance of the template at that resource path;
//   its custom properties override the template's fields as "Component.field", and "tag", "layer" and
//   "active" set the instance's own. An object property (Tiled's type "object") on an object reference
//   field sets it to the placed object of that id, once every object of the map is placed; on a list
//   field, naming a polyline or point object, it gives that line's points, relative to the instance's
//   position; "Component.field.1", ".2", ... join several such objects in number order. An object without
//   a class is a plain collider (rectangle or polygon; `trigger` true makes it a trigger) named after the
//   object;
// - the map's own properties set the fields of the root component (the level descriptor).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/tiled/TiledMap.h"

namespace engine {

class TiledLevel {
 public:
  /// The component put on every level's root and filled from the map's properties.
  static void SetRootComponent(std::string typeName);
  /// The sorting layer of tile layers that name none ("Default" unless set).
  static void SetDefaultSortingLayer(std::string name);
  /// Tiles whose `kind` property is `kind` get colliders tagged `tag` (triggers when `trigger`), whatever
  /// their layer's tag. A second call for the same kind replaces the first.
  static void AddSurfaceKind(std::string kind, std::string tag, bool trigger);
  /// Makes Templates find ".tmj" levels.
  static void Register();
  /// Loads a map file into `out`; problems are "file: object 'name' (id N): field: what" lines.
  static bool Load(const std::filesystem::path& file, ObjectTemplate& out, std::vector<std::string>& errors);
  /// A map loaded before, by file (drawing needs its tiles).
  static const TiledMap* Map(const std::string& file);
};

/// Draws one tile layer of a level map.
class TiledLayerView : public Component {
 public:
  std::string map;
  std::string layer;
  int sortingOrder = 0;
  std::string sortingLayer = "Default";
  void Awake() override;
  static void Declare(TypeBuilder<TiledLayerView>& t);
};

}  // namespace engine
