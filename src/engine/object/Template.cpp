/*
 * Turns template files into checked recipes and builds object trees from them. Templates::Get and
 * Find load a file through Load, which compiles it into a tree of TemplateNode with ready field
 * setters; nested templates are loaded on the way into the same Library cache.
 * ObjectTemplate::Build then walks those nodes, building nested templates recursively, and notes
 * each tree in the one BuildSession. References between objects are filled in only when the
 * outermost build is whole. Library and session are shared static state whose lists of work under
 * way act as stacks, so each push needs its matching pop.
 */
#include "engine/object/Template.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <map>
#include <utility>

#include "engine/base/JsonFile.h"
#include "engine/base/Layers.h"
#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "engine/object/World.h"

namespace engine {
namespace {

struct Source {
  std::string extension;
  Templates::Loader loader;
};

// Entries are held by pointer, so an ObjectTemplate keeps its address while nested loads add more.
// A refused template stays in the cache as invalid; a missing one is removed again.
struct Library {
  std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>> cache;
  std::vector<Source> sources;
  std::vector<std::string> loading;  // paths being loaded, outermost first
  int objectDepth = 0;                // of the object being compiled, in the file being compiled
};

// Deeper than this, a template's objects or its chain of nested templates is refused: real content stays
// far below it, and the recursive build would otherwise run out of stack.
constexpr int kMaxNesting = 64;
Library& Lib() {
  static Library lib;
  return lib;
}

std::string Where(const std::string& where, const std::string& path) {
  return where + ": object '" + path + "'";
}

bool ReadVec3(const nlohmann::json& data, const char* key, Vec3& out, const std::string& at,
              std::vector<std::string>& errors) {
  auto it = data.find(key);
  if (it == data.end()) return false;
  std::string error;
  if (!FieldCodec<Vec3>::Read(*it, out, error)) errors.push_back(at + ": " + key + ": " + error);
  return true;
}

// Carries on after a bad field so that one pass reports the other faults of the component too;
// only a missing or unknown type ends it early. Values are decoded here once, and each build just
// runs the stored setters.
bool CompileComponent(const nlohmann::json& data, const std::string& at, TemplateNode::ComponentRecipe& out,
                      std::vector<std::string>& errors) {
  if (!data.is_object() || !data.contains("type") || !data["type"].is_string()) {
    errors.push_back(at + ": components: each component needs a \"type\"");
    return false;
  }
  std::string typeName = data["type"].get<std::string>();
  out.type = TypeRegistry::Find(typeName);
  if (!out.type || !out.type->create) {
    errors.push_back(at + ": unknown component '" + typeName + "'");
    return false;
  }
  bool ok = true;
  // This JSON type keeps its keys sorted, so the setters are stored, and later run, in
  // alphabetical order of the field names rather than in file order.
  for (auto& [key, value] : data.items()) {
    if (key == "type") continue;
    if (key == "enabled") {
      std::string error;
      if (!FieldCodec<bool>::Read(value, out.enabled, error)) {
        errors.push_back(at + ": component '" + typeName + "': enabled: " + error);
        ok = false;
      }
      continue;
    }
    const FieldInfo* field = out.type->FindField(key);
    if (!field) {
      errors.push_back(at + ": component '" + typeName + "': unknown field '" + key + "'");
      ok = false;
      continue;
    }
    std::string error;
    FieldSetter setter = field->compile(value, error);
    if (!setter) {
      errors.push_back(at + ": component '" + typeName + "': field '" + key + "': " + error);
      ok = false;
      continue;
    }
    out.setters.push_back(std::move(setter));
  }
  return ok;
}

// References are resolved once the outermost template being built is whole, so a reference may name an
// object placed after the instance holding it. Each template built on the way keeps the objects it placed
// by id; the instances it placed resolve their ids against those.
struct PendingReferences {
  SceneObject* root;               // an instance, owned by the tree being built
  std::vector<SceneObject*> skip;  // instances placed inside it, resolved on their own
  const std::string* file;         // of the instance's template, for messages
  size_t placedBy;                 // the build whose placed objects its ids name
};
// Say template Level places an instance of Door, and Door one of Lock. Their builds get the
// indexes 0, 1 and 2. Lock is noted with placedBy 1, Door with 0, and Level, having no build
// around it, with its own 0. Inner builds finish first, so pending holds Lock, Door, Level, and
// ids inside Lock are looked up among the objects placed by Door's template.
struct BuildSession {
  std::vector<std::map<int, SceneObject*>> placed;  // per build, in the order the builds started
  std::vector<size_t> building;                     // builds under way, outermost first
  std::vector<PendingReferences> pending;
  const std::map<int, SceneObject*>* resolvingAgainst = nullptr;
};
BuildSession& Session() {
  static BuildSession session;
  return session;
}

// Instances of other templates inside a template resolve their references against their own root;
// `skip` holds them.
void ResolveReferences(SceneObject& root, SceneObject& at, const std::string& file,
                       const std::vector<SceneObject*>& skip) {
  // A template whose top node is itself an instance has that object both as root and in skip; the
  // first test keeps the walk from ending before it starts.
  if (&at != &root && std::find(skip.begin(), skip.end(), &at) != skip.end()) return;
  for (auto& c : at.components()) {
    if (!c->type()) continue;
    for (const auto& f : c->type()->fields) {
      if (!f.resolve) continue;
      std::string error;
      f.resolve(*c, root, error);
      if (!error.empty())
        Log::Error(file + ": object '" + at.Path() + "': component '" + c->type()->name + "': field '" +
                   f.name + "': " + error);
    }
  }
  for (auto* child : at.children()) ResolveReferences(root, *child, file, skip);
}

std::shared_ptr<SceneObject> BuildNode(const TemplateNode& node, const std::string& file,
                                       std::vector<SceneObject*>& nestedRoots);

void ResolvePending(BuildSession& s) {
  for (const PendingReferences& p : s.pending) {
    s.resolvingAgainst = &s.placed[p.placedBy];
    ResolveReferences(*p.root, *p.root, *p.file, p.skip);
  }
  s.resolvingAgainst = nullptr;
  s.pending.clear();
  s.placed.clear();
}

// Only the first component of a matching type gets the value; an entry without a matching
// component is passed over.
void ApplyOverrides(SceneObject& object, const TemplateOverrides& overrides) {
  for (const auto& e : overrides.entries)
    for (auto& c : object.components())
      if (c->type() == e.type) {
        e.set(*c);
        break;
      }
}

std::shared_ptr<SceneObject> BuildNode(const TemplateNode& node, const std::string& file,
                                       std::vector<SceneObject*>& nestedRoots) {
  std::shared_ptr<SceneObject> object;
  if (node.nested) {
    // The nested build applies the overrides to its root before returning, so they do not reach
    // the components this node adds further down.
    object = node.nested->Build(&node.overrides);
    if (!object) return nullptr;
    nestedRoots.push_back(object.get());
    // Name, tag, layer and activity replace the instance's own only if the file gave them.
    // Position, rotation and scale are always set, which is why Compile fills in the last two from
    // the nested template.
    if (node.hasName) object->name = node.name;
    if (node.hasTag) object->tag = node.tag;
    if (node.hasLayer) object->SetLayer(node.layer);
    if (node.hasActive) object->SetActive(node.active);
    object->SetLocalPosition(node.position);
    object->SetLocalEulerAngles(node.rotation);
    object->SetLocalScale(node.scale);
  } else {
    object = std::make_shared<SceneObject>(node.name);
    object->tag = node.tag;
    object->SetLayer(node.layer);
    object->SetActive(node.active);
    object->SetLocalPosition(node.position);
    object->SetLocalEulerAngles(node.rotation);
    object->SetLocalScale(node.scale);
  }
  for (const auto& recipe : node.components) {
    std::unique_ptr<Component> c = recipe.type->create();
    for (const auto& set : recipe.setters) set(*c);
    c->SetEnabled(recipe.enabled);
    object->AddComponent(std::move(c));
  }
  // A nested instance is recorded under the surrounding build, as its own build has been popped by
  // now. If an id occurs twice in one build, the later node replaces the earlier one.
  if (node.id != 0) Session().placed[Session().building.back()][node.id] = object.get();
  for (const auto& childNode : node.children) {
    auto child = BuildNode(childNode, file, nestedRoots);
    if (!child) continue;
    object->AttachDetachedChild(std::move(child));
  }
  return object;
}

// "A > B > A" when `path` is being loaded (so nesting it now would nest it in itself); empty otherwise.
std::string LoadingChain(const std::string& path) {
  const auto& loading = Lib().loading;
  auto first = std::find(loading.begin(), loading.end(), path);
  if (first == loading.end()) return {};
  std::string chain;
  for (auto it = first; it != loading.end(); ++it) chain += *it + " > ";
  return chain + path;
}

}  // namespace

// Answers only while ResolvePending is running, from the build whose objects the current
// instance's ids name. Outside it, or for an id that build did not place, the result is null.
SceneObject* detail::PlacedObject(int id) {
  const auto* placed = Session().resolvingAgainst;
  if (!placed) return nullptr;
  auto it = placed->find(id);
  return it == placed->end() ? nullptr : it->second;
}

bool TemplateNode::Compile(const nlohmann::json& data, const std::string& where, const std::string& path,
                           TemplateNode& out, std::vector<std::string>& errors) {
  // Success is judged by whether the list has grown, which also counts faults in children; it may
  // already hold messages from earlier objects.
  size_t before = errors.size();
  if (!data.is_object()) {
    errors.push_back(Where(where, path) + ": expected an object");
    return false;
  }
  int& depth = Lib().objectDepth;
  // The root enters with depth 0 and the 64th level with 63; a 65th finds 64 and is refused.
  if (depth >= kMaxNesting) {
    errors.push_back(Where(where, path) + ": objects nested deeper than " + std::to_string(kMaxNesting));
    return false;
  }
  struct Deeper {
    int& depth;
    explicit Deeper(int& d) : depth(++d) {}
    ~Deeper() { --depth; }
  } deeper(depth);
  auto nameIt = data.find("name");
  std::string name = nameIt != data.end() && nameIt->is_string() ? nameIt->get<std::string>() : std::string();
  std::string at = Where(where, path.empty() ? (name.empty() ? "(root)" : name) : path);
  static const char* const kKeys[] = {"name",      "tag",     "layer",      "active",   "position",
                                      "rotation",  "scale",   "components", "children", "template",
                                      "overrides", "comment", "id"};
  for (auto& [key, value] : data.items()) {
    bool known = false;
    for (const char* k : kKeys) known = known || key == k;
    if (!known) errors.push_back(at + ": unknown key '" + key + "'");
  }
  if (data.contains("template")) {
    const auto& t = data["template"];
    if (!t.is_string()) {
      errors.push_back(at + ": template: expected a template path");
    } else {
      std::string nestedPath = t.get<std::string>();
      // Has to come before Get, which hands out a template that is still loading; without this
      // test a half-filled template would be nested in itself.
      std::string cycle = LoadingChain(nestedPath);
      if (!cycle.empty()) {
        errors.push_back(at + ": template: '" + nestedPath + "' would contain itself (" + cycle + ")");
      } else if (static_cast<int>(Lib().loading.size()) >= kMaxNesting) {
        errors.push_back(at + ": template: templates nested deeper than " + std::to_string(kMaxNesting));
      } else {
        out.nested = Templates::Get(nestedPath);
        // A refused template is left in the cache but a missing one is not, so the count picks the
        // right message.
        if (!out.nested)
          errors.push_back(at + ": template: " +
                           (Lib().cache.count(nestedPath) ? "template '" + nestedPath + "' was refused"
                                                          : "unknown template '" + nestedPath + "'"));
      }
    }
  }
  if (auto it = data.find("name"); it != data.end()) {
    if (it->is_string())
      out.name = it->get<std::string>(), out.hasName = true;
    else
      errors.push_back(at + ": name: expected a string");
  }
  if (auto it = data.find("tag"); it != data.end()) {
    if (it->is_string())
      out.tag = it->get<std::string>(), out.hasTag = true;
    else
      errors.push_back(at + ": tag: expected a string");
  }
  if (auto it = data.find("layer"); it != data.end()) {
    auto layer = it->is_string() ? Layers::NameToLayer(it->get<std::string>()) : std::nullopt;
    if (layer)
      out.layer = *layer, out.hasLayer = true;
    else
      errors.push_back(at + ": layer: unknown layer " + it->dump());
  }
  if (auto it = data.find("active"); it != data.end()) {
    if (it->is_boolean())
      out.active = it->get<bool>(), out.hasActive = true;
    else
      errors.push_back(at + ": active: expected true or false");
  }
  // 0 stays free to mean "no id", which is what BuildNode tests for. The range is checked as a
  // long long first, so 2147483648 is refused rather than cut down to an int.
  if (auto it = data.find("id"); it != data.end()) {
    if (it->is_number_integer() && it->get<long long>() > 0 &&
        it->get<long long>() <= std::numeric_limits<int>::max())
      out.id = it->get<int>();
    else
      errors.push_back(at + ": id: expected a whole number above 0");
  }
  ReadVec3(data, "position", out.position, at, errors);
  ReadVec3(data, "rotation", out.rotation, at, errors);
  ReadVec3(data, "scale", out.scale, at, errors);
  // BuildNode always writes rotation and scale onto an instance, so a node that leaves them out
  // takes the nested root's values; otherwise this node's defaults would overwrite them. Position
  // has no such fallback: an instance is placed by the node that holds it.
  if (out.nested && !data.contains("scale")) out.scale = out.nested->root.scale;
  if (out.nested && !data.contains("rotation")) out.rotation = out.nested->root.rotation;
  if (auto it = data.find("components"); it != data.end()) {
    if (!it->is_array())
      errors.push_back(at + ": components: expected a list");
    else
      for (const auto& c : *it) {
        ComponentRecipe recipe;
        if (CompileComponent(c, at, recipe, errors)) out.components.push_back(std::move(recipe));
      }
  }
  if (auto it = data.find("overrides"); it != data.end() && out.nested) {
    if (auto o = TemplateOverrides::Compile(*out.nested, *it, at, errors)) out.overrides = std::move(*o);
  }
  if (auto it = data.find("children"); it != data.end()) {
    if (!it->is_array())
      errors.push_back(at + ": children: expected a list");
    else
      for (size_t i = 0; i < it->size(); ++i) {
        const auto& childData = (*it)[i];
        std::string childName = "#" + std::to_string(i);
        if (childData.is_object())
          if (auto n = childData.find("name"); n != childData.end() && n->is_string())
            childName = n->get<std::string>();
        TemplateNode child;
        // Under a root named Hero, a child Arm is reported as Hero/Arm and an unnamed third child
        // as Hero/#2; under an unnamed root the child's name stands alone.
        std::string base = path.empty() ? (name.empty() ? std::string() : name) : path;
        if (Compile(childData, where, base.empty() ? childName : base + "/" + childName, child, errors))
          out.children.push_back(std::move(child));
      }
  }
  return errors.size() == before;
}

std::optional<TemplateOverrides> TemplateOverrides::Compile(const ObjectTemplate& target,
                                                            const nlohmann::json& values,
                                                            const std::string& where,
                                                            std::vector<std::string>& errors) {
  if (!values.is_object()) {
    errors.push_back(where + ": overrides: expected an object of \"Component.field\": value");
    return std::nullopt;
  }
  TemplateOverrides out;
  bool ok = true;
  for (auto& [key, value] : values.items()) {
    // Split at the first dot: "Health.max" gives component Health and field max.
    auto dot = key.find('.');
    if (dot == std::string::npos) {
      errors.push_back(where + ": override '" + key + "': expected \"Component.field\"");
      ok = false;
      continue;
    }
    std::string typeName = key.substr(0, dot), fieldName = key.substr(dot + 1);
    const ComponentType* type = nullptr;
    for (const auto& recipe : target.root.components)
      if (recipe.type->name == typeName) type = recipe.type;
    if (!type) {
      errors.push_back(where + ": override '" + key + "': template '" + target.path + "' has no component '" +
                       typeName + "'");
      ok = false;
      continue;
    }
    const FieldInfo* field = type->FindField(fieldName);
    if (!field) {
      errors.push_back(where + ": override '" + key + "': component '" + typeName + "' has no field '" +
                       fieldName + "'");
      ok = false;
      continue;
    }
    std::string error;
    FieldSetter set = field->compile(value, error);
    if (!set) {
      errors.push_back(where + ": override '" + key + "': " + error);
      ok = false;
      continue;
    }
    out.entries.push_back({type, fieldName, std::move(set)});
  }
  // One bad entry rejects the whole set, but only after the rest were checked for their messages.
  if (!ok) return std::nullopt;
  return out;
}

// An FNV-1a hash of the path, so the same path gives the same number in each run. The mask clears
// the top bit, which keeps the result from being negative. Different paths can still share a
// value, as 31 bits cannot tell all strings apart.
int ObjectTemplate::identity() const {
  uint32_t h = 2166136261u;
  for (unsigned char ch : path) h = (h ^ ch) * 16777619u;
  return int(h & 0x7FFFFFFF);
}

std::shared_ptr<SceneObject> ObjectTemplate::Build(const TemplateOverrides* overrides) const {
  if (!valid) {
    Log::Error("template '" + path + "' could not be loaded and is not instantiated");
    return nullptr;
  }
  BuildSession& s = Session();
  // Finished builds stay in placed until ResolvePending, so its size is a fresh index. The top of
  // building, read before this build is pushed, names the build around it.
  size_t build = s.placed.size();
  s.placed.emplace_back();
  size_t placedBy = s.building.empty() ? build : s.building.back();
  s.building.push_back(build);
  std::vector<SceneObject*> nestedRoots;
  auto root = BuildNode(this->root, file, nestedRoots);
  s.building.pop_back();
  if (root) {
    if (overrides) ApplyOverrides(*root, *overrides);
    s.pending.push_back({root.get(), std::move(nestedRoots), &file, placedBy});
  }
  // Empty only once the outermost build is done; the tree is then complete, and the local root
  // still keeps alive the objects that pending points to.
  if (s.building.empty()) ResolvePending(s);
  return root;
}

// --- library ----------------------------------------------------------------------------------

std::unique_ptr<ObjectTemplate> Templates::FromJson(const nlohmann::json& data, const std::string& file,
                                                    std::vector<std::string>& errors) {
  // A template comes back even when compiling fails; valid and errors tell the outcome. It does
  // not enter the cache, and its path is left unset.
  auto t = std::make_unique<ObjectTemplate>();
  t->file = file;
  t->valid = TemplateNode::Compile(data, file, "", t->root, errors);
  return t;
}

namespace {
const ObjectTemplate* Load(std::string_view path, bool reportMissing) {
  auto& lib = Lib();
  // An entry still loading is handed out, while a refused one gives null without reading the file
  // or logging again.
  if (auto it = lib.cache.find(path); it != lib.cache.end())
    return it->second->loading || it->second->valid ? it->second.get() : nullptr;
  if (!Resources::IsSafeRelative(path)) {
    if (reportMissing) Log::Error("template path '" + std::string(path) + "' leaves the data folders");
    return nullptr;
  }
  // Insert first: templates may refer to each other in a cycle.
  auto& slot = lib.cache[std::string(path)];
  slot = std::make_unique<ObjectTemplate>();
  ObjectTemplate& t = *slot;
  t.path = std::string(path);
  t.loading = true;
  lib.loading.push_back(t.path);
  // Object depth counts within one file: if the outer file is at depth 5 here, the nested file
  // starts from 0 and the 5 is put back at the end.
  int outerDepth = std::exchange(lib.objectDepth, 0);
  std::vector<std::string> errors;
  bool found = false;
  if (auto file = Resources::Find("templates", path, ".json")) {
    found = true;
    t.file = Resources::Display(*file);
    std::string error;
    if (auto data = ReadJsonFile(*file, error, t.file))
      t.valid = TemplateNode::Compile(*data, t.file, "", t.root, errors);
    else
      errors.push_back(error);
  } else {
    // Tried only when there is no JSON template, in the order the sources were added; the first
    // one with a file decides, even if its loader refuses it.
    for (const auto& source : lib.sources) {
      auto file = Resources::Find("", path, source.extension);
      if (!file) continue;
      found = true;
      t.file = Resources::Display(*file);
      t.valid = source.loader(*file, t, errors);
      break;
    }
  }
  t.loading = false;
  lib.loading.pop_back();
  lib.objectDepth = outerDepth;
  for (const auto& e : errors) Log::Error(e);
  if (!found) {
    // Not remembered: a later Get must still report it, and a file added later is found.
    lib.cache.erase(std::string(path));
    if (reportMissing) Log::Error("no template '" + std::string(path) + "' in the data folders");
    return nullptr;
  }
  if (!t.valid && errors.empty()) Log::Error(t.file + ": template refused");
  return t.valid ? &t : nullptr;
}
}  // namespace

const ObjectTemplate* Templates::Get(std::string_view path) {
  auto& lib = Lib();
  if (auto it = lib.cache.find(path); it != lib.cache.end())
    return it->second->loading || it->second->valid ? it->second.get() : nullptr;
  return Load(path, true);
}

// An absent template gives null without a message here; one that is found but faulty is still
// reported while it loads.
const ObjectTemplate* Templates::Find(std::string_view path) {
  auto& lib = Lib();
  if (lib.cache.count(path)) return Get(path);
  return Load(path, false);
}

void Templates::AddSource(std::string extension, Loader loader) {
  Lib().sources.push_back({std::move(extension), std::move(loader)});
}

std::vector<std::string> Templates::ListAll() {
  return Resources::List("templates", ".json");
}

// Destroys the cached templates, so pointers obtained from Get or Find, and nested links to them,
// must not be used afterwards.
void Templates::ClearCache() {
  Lib().cache.clear();
}

bool FieldCodec<const ObjectTemplate*>::Read(const nlohmann::json& v, const ObjectTemplate*& out,
                                             std::string& error) {
  // Looking up the name loads that template if it is not cached yet. A path still being loaded
  // yields its unfinished entry, which lets templates refer to each other through fields; should
  // that template turn out invalid, Build refuses it later.
  return detail::ReadNamed(v, out, error, "a template path", [](const std::string& path, std::string& e) {
    const ObjectTemplate* t = Templates::Get(path);
    if (!t) e = "unknown template '" + path + "'";
    return t;
  });
}

}  // namespace engine
