/*
 * Keeps the one set of physics settings in use, held in a function-local static, and replaces it
 * as a whole from JSON text. Load reads the file and hands the text to LoadText, where Parser
 * fills a separate Values; Commit installs it only when parsing succeeded, so a failed load leaves
 * the current settings alone. The getters read the shared set directly, while the setters edit it
 * in place. Layer pairs are stored twice, once in the mask of each layer, and SetPair keeps both
 * copies equal.
 */
#include "engine/physics/PhysicsSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/base/JsonFile.h"
#include "engine/base/Resources.h"
#include "engine/base/TextFile.h"

namespace engine {
namespace {

using nlohmann::json;

// Start from BuiltIn() rather than a bare Values: masks has no initializer, so its contents are
// indeterminate until they are filled.
struct Values {
  std::array<std::string, Layers::kCount> names;
  std::array<uint32_t, Layers::kCount> masks;  // bit b of masks[a]: layers a and b touch
  Vec2 gravity{0, -9.81f};
  bool queriesHitTriggers = true;
  // All bits but bit 2, that is 0xFFFFFFFB; bit 2 is the layer BuiltIn() names "Ignore Raycast".
  LayerMask defaultRaycastLayers{~(1u << 2)};
  int velocityIterations = 8;
  int positionIterations = 3;
};

// Slots without a name here, such as 3, stay empty and count as unused, yet their masks are filled
// too, so an unnamed layer also touches every layer.
Values BuiltIn() {
  Values v;
  v.names[0] = "Default";
  v.names[1] = "TransparentFX";
  v.names[2] = "Ignore Raycast";
  v.names[4] = "Water";
  v.names[5] = "UI";
  v.masks.fill(0xFFFFFFFFu);
  return v;
}

Values& Current() {
  // Built on first use, so code that runs during static initialization can already read or change
  // the settings.
  static Values values = BuiltIn();
  return values;
}

unsigned long& Version() {
  // Starts at 1 so that a reader whose remembered version starts at 0, as PhysicsWorld's does,
  // sees a difference the first time it compares.
  static unsigned long version = 1;
  return version;
}

bool ValidLayer(int layer) {
  return layer >= 0 && layer < Layers::kCount;
}

// Writes both directions so the table stays symmetric: SetPair(v, 4, 5, false) clears bit 5 of
// masks[4] and bit 4 of masks[5]. Both layers must already be in range, because they are used as
// array indexes and shift counts. With a equal to b it sets or clears the layer's contact with
// itself.
void SetPair(Values& v, int a, int b, bool collide) {
  if (collide) {
    v.masks[a] |= 1u << b;
    v.masks[b] |= 1u << a;
  } else {
    v.masks[a] &= ~(1u << b);
    v.masks[b] &= ~(1u << a);
  }
}

// Reads one file into a fresh set of values; errors name the field.
class Parser {
 public:
  // Keeps a view of the name and a reference to the error string, so both must outlive the parser.
  Parser(std::string_view fileName, std::string& error) : file_(fileName), error_(error) {}

  // Starts from the built-in values, not the current ones: a setting absent from the file goes
  // back to its default. The first problem ends the parse, and the half-filled values are dropped
  // with it.
  std::optional<Values> Parse(const json& root) {
    Values v = BuiltIn();
    if (!root.is_object()) return Fail("", "expected an object at the top");
    static const char* const kKeys[] = {"layers",
                                        "layerCollisions",
                                        "gravity",
                                        "queriesHitTriggers",
                                        "defaultRaycastLayers",
                                        "velocityIterations",
                                        "positionIterations"};
    // Keys are checked before any value is read, so a misspelled setting is reported instead of
    // silently leaving the default in place.
    for (auto it = root.begin(); it != root.end(); ++it) {
      bool known = false;
      for (const char* k : kKeys) known = known || it.key() == k;
      if (!known) return Fail(it.key(), "unknown setting");
    }
    // Names first: the other fields refer to layers by name.
    if (root.contains("layers") && !ReadNames(root["layers"], v)) return std::nullopt;
    if (root.contains("gravity") && !ReadVec2(root["gravity"], "gravity", v.gravity)) return std::nullopt;
    if (root.contains("queriesHitTriggers")) {
      if (!root["queriesHitTriggers"].is_boolean())
        return Fail("queriesHitTriggers", "expected true or false");
      v.queriesHitTriggers = root["queriesHitTriggers"].get<bool>();
    }
    if (root.contains("velocityIterations") &&
        !ReadIterations(root["velocityIterations"], "velocityIterations", v.velocityIterations))
      return std::nullopt;
    if (root.contains("positionIterations") &&
        !ReadIterations(root["positionIterations"], "positionIterations", v.positionIterations))
      return std::nullopt;
    if (root.contains("defaultRaycastLayers") && !ReadDefaultMask(root["defaultRaycastLayers"], v))
      return std::nullopt;
    if (root.contains("layerCollisions") && !ReadCollisions(root["layerCollisions"], v)) return std::nullopt;
    return v;
  }

  // Returns nullopt so that functions returning an optional can write "return Fail(...)"; the bool
  // readers add ", false" for the same effect. A gravity error reads "physics.json: gravity:
  // expected [x, y]", and an empty field name leaves out the middle part.
  std::nullopt_t Fail(const std::string& field, const std::string& problem) {
    error_ = std::string(file_) + ": " + (field.empty() ? "" : field + ": ") + problem;
    return std::nullopt;
  }

 private:
  bool ReadNames(const json& names, Values& v) {
    if (!names.is_array()) return Fail("layers", "expected a list of up to 32 layer names"), false;
    if (names.size() > Layers::kCount)
      return Fail("layers", "has " + std::to_string(names.size()) + " entries; there are only 32 layers"),
             false;
    // The list replaces the built-in names entirely. With two entries, layers 2 and up become
    // nameless and can't be referred to in the rest of the file. Masks go by number and don't
    // follow the names: the default raycast mask still leaves out layer 2, whatever it is now
    // called.
    v.names = {};
    for (size_t i = 0; i < names.size(); ++i) {
      std::string field = "layers[" + std::to_string(i) + "]";
      if (!names[i].is_string())
        return Fail(field, "expected a layer name (\"\" for an unused layer)"), false;
      std::string name = names[i].get<std::string>();
      // Empty names skip the duplicate check, since several layers may be unused. Other names must
      // be unique, or a lookup by name would only ever find the first.
      for (size_t j = 0; j < i && !name.empty(); ++j)
        if (v.names[j] == name)
          return Fail(field, "layer name '" + name + "' is already layer " + std::to_string(j)), false;
      v.names[i] = std::move(name);
    }
    return true;
  }

  bool ReadVec2(const json& value, const std::string& field, Vec2& out) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
      return Fail(field, "expected [x, y]"), false;
    out = {value[0].get<float>(), value[1].get<float>()};
    return true;
  }

  bool ReadIterations(const json& value, const std::string& field, int& out) {
    // The type is tested first because get<int>() throws on a string or list. A value written as
    // 8.0 is held as floating point and is refused.
    if (!value.is_number_integer() || value.get<int>() < 1 || value.get<int>() > 100)
      return Fail(field, "expected a whole number from 1 to 100"), false;
    out = value.get<int>();
    return true;
  }

  // Finds a layer's index by exact, case-sensitive name. Unused layers are skipped, so "" is
  // reported as unknown instead of matching the first empty slot. A returned index is within
  // range, which the callers rely on when they shift by it.
  std::optional<int> Layer(const Values& v, const json& value, const std::string& field) {
    if (!value.is_string()) return Fail(field, "expected a layer name");
    for (int i = 0; i < Layers::kCount; ++i)
      if (!v.names[i].empty() && v.names[i] == value.get<std::string>()) return i;
    return Fail(field, "unknown layer '" + value.get<std::string>() + "'");
  }

  // Builds the mask from zero: ["Default", "Water"] with the built-in names gives bits 0 and 4, or
  // 0x11. An empty list gives 0, and a repeated name changes nothing.
  bool ReadMask(const Values& v, const json& list, const std::string& field, uint32_t& mask) {
    if (!list.is_array()) return Fail(field, "expected a list of layer names"), false;
    mask = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      auto layer = Layer(v, list[i], field + "[" + std::to_string(i) + "]");
      if (!layer) return false;
      mask |= 1u << *layer;
    }
    return true;
  }

  bool ReadDefaultMask(const json& value, Values& v) {
    uint32_t mask = 0;
    if (value.is_object()) {
      if (value.size() != 1 || !value.contains("allExcept"))
        return Fail("defaultRaycastLayers", "expected a list of layer names or {\"allExcept\": [names]}"),
               false;
      if (!ReadMask(v, value["allExcept"], "defaultRaycastLayers.allExcept", mask)) return false;
      // Inverting also turns on the layers that have no name, which a plain list can't reach.
      // Excepting only layer 2 gives 0xFFFFFFFB.
      mask = ~mask;
    } else if (!ReadMask(v, value, "defaultRaycastLayers", mask)) {
      return false;
    }
    v.defaultRaycastLayers = {mask};
    return true;
  }

  // Both entries only remove contacts from a table where everything touches, so their order
  // doesn't matter and a pair must survive both to collide.
  bool ReadCollisions(const json& table, Values& v) {
    if (!table.is_object())
      return Fail("layerCollisions", "expected {\"ignore\": [[a, b], ...], \"only\": {...}}"), false;
    for (auto it = table.begin(); it != table.end(); ++it)
      if (it.key() != "ignore" && it.key() != "only")
        return Fail("layerCollisions." + it.key(), "unknown entry"), false;
    if (table.contains("ignore")) {
      const json& pairs = table["ignore"];
      if (!pairs.is_array())
        return Fail("layerCollisions.ignore", "expected a list of [layer, layer] pairs"), false;
      for (size_t i = 0; i < pairs.size(); ++i) {
        std::string field = "layerCollisions.ignore[" + std::to_string(i) + "]";
        if (!pairs[i].is_array() || pairs[i].size() != 2)
          return Fail(field, "expected [layer, layer]"), false;
        auto a = Layer(v, pairs[i][0], field + "[0]");
        if (!a) return false;
        auto b = Layer(v, pairs[i][1], field + "[1]");
        if (!b) return false;
        SetPair(v, *a, *b, false);
      }
    }
    if (table.contains("only")) {
      const json& only = table["only"];
      if (!only.is_object())
        return Fail("layerCollisions.only", "expected {\"layer\": [layers it touches]}"), false;
      for (auto it = only.begin(); it != only.end(); ++it) {
        std::string field = "layerCollisions.only." + it.key();
        // The key is a plain string, so it is wrapped in a json value to go through the same
        // lookup as list entries.
        auto layer = Layer(v, json(it.key()), field);
        if (!layer) return false;
        uint32_t touches = 0;
        if (!ReadMask(v, it.value(), field, touches)) return false;
        // Clears every layer not listed, the layer itself included: "UI": ["Default"] leaves UI
        // touching Default but not other UI colliders. As each removal is symmetric, two layers
        // that both have an entry touch only if each lists the other.
        for (int other = 0; other < Layers::kCount; ++other)
          if (!(touches >> other & 1u)) SetPair(v, *layer, other, false);
      }
    }
    return true;
  }

  std::string_view file_;
  std::string& error_;
};

// The names are read back from Current() because the argument has been moved from. Unnamed layers
// are passed on too, so the names of an earlier load get overwritten. The version rises last, once
// everything is in place.
void Commit(Values values) {
  Current() = std::move(values);
  for (int i = 0; i < Layers::kCount; ++i) Layers::SetName(i, Current().names[i]);
  ++Version();
}

}  // namespace

bool PhysicsSettings::Load(const std::filesystem::path& file, std::string& error) {
  std::string name = Resources::Display(file);
  auto text = ReadTextFile(file, error, name);
  return text && LoadText(*text, name, error);
}

// Nothing shared is touched until Commit, which runs only after the whole text has been parsed and
// checked.
bool PhysicsSettings::LoadText(std::string_view text, std::string_view fileName, std::string& error) {
  auto root = ParseJson(text, fileName, error);
  if (!root) return false;
  Parser parser(fileName, error);
  std::optional<Values> values = CatchJsonErrors(fileName, error, [&] { return parser.Parse(*root); });
  if (!values) return false;
  Commit(std::move(*values));
  return true;
}

// Goes through Commit, so the layer names are reset as well and the version rises.
void PhysicsSettings::ResetToDefaults() {
  Commit(BuiltIn());
}

Vec2 PhysicsSettings::gravity() {
  return Current().gravity;
}
void PhysicsSettings::SetGravity(Vec2 g) {
  Current().gravity = g;
  ++Version();
}

bool PhysicsSettings::queriesHitTriggers() {
  return Current().queriesHitTriggers;
}
void PhysicsSettings::SetQueriesHitTriggers(bool hit) {
  Current().queriesHitTriggers = hit;
}

LayerMask PhysicsSettings::defaultRaycastLayers() {
  return Current().defaultRaycastLayers;
}
void PhysicsSettings::SetDefaultRaycastLayers(LayerMask mask) {
  Current().defaultRaycastLayers = mask;
}

int PhysicsSettings::velocityIterations() {
  return Current().velocityIterations;
}
int PhysicsSettings::positionIterations() {
  return Current().positionIterations;
}

// A layer out of range collides with nothing, so GetIgnoreLayerCollision returns true for it. The
// range checks come first to guard both the index and the shift.
bool PhysicsSettings::LayersCollide(int a, int b) {
  return ValidLayer(a) && ValidLayer(b) && (Current().masks[a] >> b & 1u);
}

// A layer out of range is ignored without raising the version. The flag is inverted because
// SetPair takes whether the pair collides.
void PhysicsSettings::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  SetPair(Current(), a, b, !ignore);
  ++Version();
}

LayerMask PhysicsSettings::GetLayerCollisionMask(int layer) {
  return ValidLayer(layer) ? LayerMask{Current().masks[layer]} : LayerMask{};
}

unsigned long PhysicsSettings::version() {
  return Version();
}

}  // namespace engine
