#pragma once
// How each kind of designer-set field is read from data and written back. Specialise FieldCodec<T>
// for a new kind: Kind(), Read(json, T&, error) -> bool, Write(const T&) -> json, and optionally
// Resolve(T&, SceneObject& root, error) for references that need the instantiated object tree.
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Layers.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"

namespace engine {

template <class T, class Enable = void>
struct FieldCodec;

template <class T>
concept FieldCodecResolves = requires(T& v, SceneObject& root, std::string& e) {
  FieldCodec<T>::Resolve(v, root, e);
};

namespace detail {
std::string JsonKindName(const nlohmann::json& v);
bool ReadFloats(const nlohmann::json& v, float* out, int count, std::string& error, const char* what);
/// A JSON number as a finite float; false (with `error`) for anything else, or one too large for a float.
bool ReadFloat(const nlohmann::json& v, float& out, std::string& error);

/// Reads a resource named by a string (null for none) through `find(name, error)`, which returns
/// nullptr and sets `error` when there is no such resource. `what` names the expected string.
template <class T, class Find>
bool ReadNamed(const nlohmann::json& v, const T*& out, std::string& error, const char* what, Find find) {
  if (v.is_null()) return out = nullptr, true;
  if (!v.is_string()) return error = std::string("expected ") + what + ", found " + JsonKindName(v), false;
  out = find(v.get<std::string>(), error);
  return out != nullptr;
}
/// While references are resolved: the object of `id` placed by the template that placed the instance
/// being resolved, or nullptr.
SceneObject* PlacedObject(int id);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static std::string Kind() { return "bool"; }
  static bool Read(const nlohmann::json& v, bool& out, std::string& error) {
    if (v.is_boolean()) return out = v.get<bool>(), true;
    if (v.is_number_integer() && (v.get<int>() == 0 || v.get<int>() == 1))
      return out = v.get<int>() == 1, true;
    error = "expected true or false, found " + detail::JsonKindName(v);
    return false;
  }
  static nlohmann::json Write(bool v) { return v; }
};

template <>
struct FieldCodec<int> {
  static std::string Kind() { return "int"; }
  static bool Read(const nlohmann::json& v, int& out, std::string& error);
  static nlohmann::json Write(int v) { return v; }
};

template <>
struct FieldCodec<float> {
  static std::string Kind() { return "float"; }
  static bool Read(const nlohmann::json& v, float& out, std::string& error);
  static nlohmann::json Write(float v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static std::string Kind() { return "string"; }
  static bool Read(const nlohmann::json& v, std::string& out, std::string& error) {
    if (v.is_string()) return out = v.get<std::string>(), true;
    error = "expected a string, found " + detail::JsonKindName(v);
    return false;
  }
  static nlohmann::json Write(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec2> {
  static std::string Kind() { return "vector2"; }
  static bool Read(const nlohmann::json& v, Vec2& out, std::string& error) {
    float f[2];
    if (!detail::ReadFloats(v, f, 2, error, "[x, y]")) return false;
    return out = {f[0], f[1]}, true;
  }
  static nlohmann::json Write(Vec2 v) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vec3> {
  static std::string Kind() { return "vector3"; }
  static bool Read(const nlohmann::json& v, Vec3& out, std::string& error) {
    if (v.is_array() && v.size() == 2) {
      float f[2];
      if (!detail::ReadFloats(v, f, 2, error, "[x, y, z]")) return false;
      return out = {f[0], f[1], 0}, true;
    }
    float f[3];
    if (!detail::ReadFloats(v, f, 3, error, "[x, y, z]")) return false;
    return out = {f[0], f[1], f[2]}, true;
  }
  static nlohmann::json Write(Vec3 v) { return {v.x, v.y, v.z}; }
};

/// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#aarrggbb" (as Tiled writes them).
template <>
struct FieldCodec<Color> {
  static std::string Kind() { return "colour"; }
  static bool Read(const nlohmann::json& v, Color& out, std::string& error);
  static nlohmann::json Write(Color c) { return {c.r, c.g, c.b, c.a}; }
};

/// Layer masks are lists of layer names.
template <>
struct FieldCodec<LayerMask> {
  static std::string Kind() { return "layer mask"; }
  static bool Read(const nlohmann::json& v, LayerMask& out, std::string& error);
  static nlohmann::json Write(LayerMask m);
};

/// Names of an enumeration's values, declared once: `DeclareEnum<LEVELTYPE>({{"Normal", LEVELTYPE::Normal},
/// ...})`.
template <class E>
struct EnumNames {
  static inline std::vector<std::pair<std::string, E>> entries;
};
template <class E>
bool DeclareEnum(std::vector<std::pair<std::string, E>> entries) {
  EnumNames<E>::entries = std::move(entries);
  return true;
}

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string Kind() { return "enum"; }
  static bool Read(const nlohmann::json& v, E& out, std::string& error) {
    if (v.is_string()) {
      for (const auto& [name, value] : EnumNames<E>::entries)
        if (name == v.get<std::string>()) return out = value, true;
      error = "unknown value '" + v.get<std::string>() + "'; expected one of:";
      for (const auto& [name, value] : EnumNames<E>::entries) error += " " + name;
      return false;
    }
    if (v.is_number_integer()) {
      for (const auto& [name, value] : EnumNames<E>::entries)
        if (static_cast<long long>(value) == v.get<long long>()) return out = value, true;
      error = "no value " + v.dump() + "; expected one of:";
      for (const auto& [name, value] : EnumNames<E>::entries)
        error += " " + name + " (" + std::to_string(static_cast<long long>(value)) + ")";
      return false;
    }
    error = "expected a name, found " + detail::JsonKindName(v);
    return false;
  }
  static nlohmann::json Write(E e) {
    for (const auto& [name, value] : EnumNames<E>::entries)
      if (value == e) return name;
    return static_cast<int>(e);
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string Kind() { return "list of " + FieldCodec<T>::Kind(); }
  static bool Read(const nlohmann::json& v, std::vector<T>& out, std::string& error) {
    if (!v.is_array()) return error = "expected a list, found " + detail::JsonKindName(v), false;
    out.clear();
    for (size_t i = 0; i < v.size(); ++i) {
      T item{};
      if (!FieldCodec<T>::Read(v[i], item, error)) {
        error = "[" + std::to_string(i) + "]: " + error;
        return false;
      }
      out.push_back(std::move(item));
    }
    return true;
  }
  static nlohmann::json Write(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& item : v) a.push_back(FieldCodec<T>::Write(item));
    return a;
  }
  static void Resolve(std::vector<T>& v, SceneObject& root,
                      std::string& error) requires FieldCodecResolves<T> {
    for (auto& item : v) FieldCodec<T>::Resolve(item, root, error);
  }
};

/// References to objects in the same template, by path below its root, or to a placed object by its id.
template <>
struct FieldCodec<ObjectRef> {
  static std::string Kind() { return "object reference"; }
  static bool Read(const nlohmann::json& v, ObjectRef& out, std::string& error) {
    if (v.is_null()) return out = {}, true;
    if (v.is_number_integer() && v.get<long long>() > 0 &&
        v.get<long long>() <= std::numeric_limits<int>::max()) {
      out = {};
      out.placedId = v.get<int>();
      return true;
    }
    if (!v.is_string())
      return error = "expected an object path or id, found " + detail::JsonKindName(v), false;
    out.path = v.get<std::string>();
    out.hasPath = true;
    return true;
  }
  static nlohmann::json Write(const ObjectRef& r) {
    return r.get() ? nlohmann::json(r.get()->name) : nlohmann::json(nullptr);
  }
  static void Resolve(ObjectRef& r, SceneObject& root, std::string& error) {
    if (r.placedId != 0) {
      SceneObject* target = detail::PlacedObject(r.placedId);
      if (!target)
        error = "no object " + std::to_string(r.placedId) + " was placed beside '" + root.name + "'";
      r.Set(target);
      return;
    }
    if (!r.hasPath) return;
    SceneObject* target = r.path.empty() ? &root : root.FindPath(r.path);
    if (!target) error = "no object '" + r.path + "' below '" + root.name + "'";
    r.Set(target);
  }
};

/// References to a component on an object of the same template: the object's path; the component
/// is the first of the field's type on it.
template <class T>
struct FieldCodec<Ref<T>> {
  static std::string Kind() { return "component reference"; }
  static bool Read(const nlohmann::json& v, Ref<T>& out, std::string& error) {
    if (v.is_null()) return out = {}, true;
    if (!v.is_string()) return error = "expected an object path, found " + detail::JsonKindName(v), false;
    out.path = v.get<std::string>();
    out.hasPath = true;
    return true;
  }
  static nlohmann::json Write(const Ref<T>& r) {
    return r ? nlohmann::json(r->gameObject().name) : nlohmann::json(nullptr);
  }
  static void Resolve(Ref<T>& r, SceneObject& root, std::string& error) {
    if (!r.hasPath) return;
    SceneObject* target = r.path.empty() ? &root : root.FindPath(r.path);
    T* component = target ? target->template GetComponent<T>() : nullptr;
    if (!target)
      error = "no object '" + r.path + "' below '" + root.name + "'";
    else if (!component)
      error = "object '" + r.path + "' has no component of the referenced type";
    std::string path = r.path;
    r = Ref<T>(component);
    r.path = path;
    r.hasPath = true;
  }
};

}  // namespace engine
