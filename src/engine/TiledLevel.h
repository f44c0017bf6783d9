#pragma once
// Levels drawn in Tiled become object templates:
// - a tile layer is drawn as it is; when it has the custom property `layer` (a physics layer) its tiles
//   also become colliders (merged boxes, a tile's own collision shapes for slopes) with the layer's `tag`;
//   a tile whose `kind` names a special surface gets that surface's tag (see kKindTags);
// - an object whose class (Tiled's "type") is set is an instance of the template at that resource path;
//   its custom properties override the template's fields as "Component.field", and "tag", "layer" and
//   "active" set the instance's own. An object without a class is a plain collider (rectangle or
//   polygon; `trigger` true makes it a trigger) named after the object;
// - the map's own properties set the fields of the root component (the level descriptor).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Template.h"
#include "engine/TiledMap.h"
#include "engine/TypeRegistry.h"

namespace engine {

class TiledLevel {
 public:
  /// The component put on every level's root and filled from the map's properties.
  static void SetRootComponent(std::string typeName);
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
  std::string sortingLayer = "Ground";
  void Awake() override;
  static void Declare(TypeBuilder<TiledLayerView>& t);
};

}  // namespace engine
