#pragma once
// Object templates: the data of an object tree with its components and field values, loaded from
// assets/templates/<path>.json (or another registered source such as Tiled maps) and instantiated as
// live copies. Template file:
//   { "name": "Spikes", "tag": "Untagged", "layer": "Default", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "BoxCollider2D", "size": [1, 0.5] }, { "type": "GiveDamageToPlayer" } ],
//     "children": [ { "name": "Tip", ... }, { "template": "Effects/Glow", "overrides": {
//     "SpriteRenderer.order": 3 } } ] }
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/FieldCodec.h"
#include "engine/object/SceneObject.h"
#include "engine/object/TypeRegistry.h"

namespace engine {

class ObjectTemplate;

/// Field values set on the root of an instance over the template's own: "Component.field" → value.
struct TemplateOverrides {
  struct Entry {
    const ComponentType* type;
    std::string field;
    FieldSetter set;
  };
  std::vector<Entry> entries;
  /// Compiles overrides for `target`'s root; errors name `where` and the key.
  static std::optional<TemplateOverrides> Compile(const ObjectTemplate& target, const nlohmann::json& values,
                                                  const std::string& where, std::vector<std::string>& errors);
};

struct TemplateNode {
  std::string name = "GameObject";
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position{}, rotation{}, scale{1, 1, 1};
  struct ComponentRecipe {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<FieldSetter> setters;
  };
  std::vector<ComponentRecipe> components;
  std::vector<TemplateNode> children;
  /// A number that object references of instances placed beside it may name it by (0 for none).
  int id = 0;

  // A node may stand for an instance of another template, with its own placement and overrides.
  const ObjectTemplate* nested = nullptr;
  bool hasName = false, hasTag = false, hasLayer = false, hasActive = false;
  TemplateOverrides overrides;

  /// Compiles a node from data. Errors are "where: object 'path': ..." lines.
  static bool Compile(const nlohmann::json& data, const std::string& where, const std::string& path,
                      TemplateNode& out, std::vector<std::string>& errors);
};

class ObjectTemplate {
 public:
  std::string path;  ///< resource path, e.g. "Hazards/Spikes"
  std::string file;  ///< file it came from, for messages
  TemplateNode root;
  bool valid = false;
  bool loading = false;  ///< being compiled (templates may refer to each other in a cycle)
  /// A stable number for this template (saved progress may store it).
  int identity() const;

  /// Builds a detached live copy (not yet in a scene). Object references are resolved.
  std::shared_ptr<SceneObject> Build(const TemplateOverrides* overrides = nullptr) const;
};

/// The template library: loads on first use, caches, and reports bad files once.
class Templates {
 public:
  /// The template at resource `path`, or nullptr (with an error logged once) when missing or bad.
  static const ObjectTemplate* Get(std::string_view path);
  /// Like Get, but silent about a missing file (only bad files are reported).
  static const ObjectTemplate* Find(std::string_view path);
  /// Registers a loader for resources in files with `extension` (e.g. ".tmj"), tried after JSON templates.
  using Loader = std::function<bool(const std::filesystem::path& file, ObjectTemplate& out,
                                    std::vector<std::string>& errors)>;
  static void AddSource(std::string extension, Loader loader);
  /// Compiles a template from data held in memory (scenes, tests, generated levels).
  static std::unique_ptr<ObjectTemplate> FromJson(const nlohmann::json& data, const std::string& file,
                                                  std::vector<std::string>& errors);
  /// Every template path available in the data folders.
  static std::vector<std::string> ListAll();
  static void ClearCache();
};

template <>
struct FieldCodec<const ObjectTemplate*> {
  static std::string Kind() { return "template"; }
  static bool Read(const nlohmann::json& v, const ObjectTemplate*& out, std::string& error);
  static nlohmann::json Write(const ObjectTemplate* t) {
    return t ? nlohmann::json(t->path) : nlohmann::json(nullptr);
  }
};

}  // namespace engine
