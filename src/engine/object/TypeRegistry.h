#pragma once
// Component types, their designer-set fields and their named operations, declared once per type:
//
//   class Spikes : public engine::Component {
//    public:
//     int damage = 10;
//     void Arm();
//     static void Declare(engine::TypeBuilder<Spikes>& t) {
//       t.Field("damage", &Spikes::damage);
//       t.Op("Arm", &Spikes::Arm);
//     }
//   };
//   INKBLADE_COMPONENT(Spikes)   // in the .cpp
//
// The declaration serves loading from data (with errors that name the field), named operations
// ("SendMessage", animation events, buttons) and tools.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/FieldCodec.h"
#include "engine/object/OpArg.h"

namespace engine {

/// Applies a value decoded from data to a component.
using FieldSetter = std::function<void(Component&)>;

struct FieldInfo {
  std::string name;
  std::string kind;  // e.g. "float", "list of template", for messages and tools
  /// Decodes `value` once; the returned setter applies it to any component of the type.
  std::function<FieldSetter(const nlohmann::json& value, std::string& error)> compile;
  /// Resolves object references after instantiation (paths below `root`); empty for plain fields.
  std::function<void(Component&, SceneObject& root, std::string& error)> resolve;
  /// The current value as data.
  std::function<nlohmann::json(const Component&)> read;
};

struct OperationInfo {
  std::string name;
  std::function<void(Component&, const OpArg&)> call;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  bool hasUpdate = false;
  bool hasLateUpdate = false;

  const FieldInfo* FindField(std::string_view fieldName) const;
  const OperationInfo* FindOperation(std::string_view opName) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  template <class C, class V>
  void Field(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.kind = FieldCodec<V>::Kind();
    f.compile = [member](const nlohmann::json& value, std::string& error) -> FieldSetter {
      V decoded{};
      if (!FieldCodec<V>::Read(value, decoded, error)) return {};
      return [member, decoded](Component& c) { static_cast<T&>(c).*member = decoded; };
    };
    if constexpr (FieldCodecResolves<V>) {
      f.resolve = [member](Component& c, SceneObject& root, std::string& error) {
        FieldCodec<V>::Resolve(static_cast<T&>(c).*member, root, error);
      };
    }
    f.read = [member](const Component& c) { return FieldCodec<V>::Write(static_cast<const T&>(c).*member); };
    type_.fields.push_back(std::move(f));
  }

  template <class C>
  void Op(std::string name, void (C::*fn)()) {
    type_.operations.push_back(
        {std::move(name), [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
  }
  /// A static operation of the type, callable by name on any of its components.
  void Op(std::string name, void (*fn)()) {
    type_.operations.push_back({std::move(name), [fn](Component&, const OpArg&) { fn(); }});
  }
  template <class C, class A>
  void Op(std::string name, void (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    type_.operations.push_back({std::move(name), [fn](Component& c, const OpArg& arg) {
                                  (static_cast<T&>(c).*fn)(OpArgAs<Arg>(arg));
                                }});
  }

 private:
  template <class Arg>
  static Arg OpArgAs(const OpArg& arg) {
    if (auto* v = std::get_if<Arg>(&arg)) return *v;
    if constexpr (std::is_arithmetic_v<Arg>) {
      if (auto* i = std::get_if<int>(&arg)) return static_cast<Arg>(*i);
      if (auto* f = std::get_if<float>(&arg)) return static_cast<Arg>(*f);
      if (auto* b = std::get_if<bool>(&arg)) return static_cast<Arg>(*b);
    }
    return Arg{};
  }
  ComponentType& type_;
};

template <class T>
concept Declares = requires(TypeBuilder<T>& b) {
  T::Declare(b);
};

class TypeRegistry {
 public:
  /// Registers `T` under `name` (once); returns its type record.
  template <class T>
  static const ComponentType& Register(std::string name) {
    static const ComponentType* registered = [&] {
      auto type = std::make_unique<ComponentType>();
      // Engine types are named in data without their namespace ("BoxCollider2D").
      if (name.rfind("engine::", 0) == 0) name.erase(0, 8);
      type->name = std::move(name);
      type->type = typeid(T);
      if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        type->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
      type->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
      type->hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
      if constexpr (Declares<T>) {
        TypeBuilder<T> builder(*type);
        T::Declare(builder);
      }
      return Add(std::move(type));
    }();
    return *registered;
  }
  /// The record of `T`; types never registered by name get their C++ name.
  template <class T>
  static const ComponentType& Of() {
    return Register<T>(typeid(T).name());
  }
  static const ComponentType* Find(std::string_view name);
  static const ComponentType* Find(std::type_index type);
  static std::vector<const ComponentType*> All();

 private:
  static const ComponentType* Add(std::unique_ptr<ComponentType> type);
};

}  // namespace engine

#define INKBLADE_COMPONENT_CAT2(a, b) a##b
#define INKBLADE_COMPONENT_CAT(a, b) INKBLADE_COMPONENT_CAT2(a, b)
/// Registers a component type under its C++ name (without "engine::"), so data can name it.
#define INKBLADE_COMPONENT(T)                                                     \
  namespace {                                                                     \
  [[maybe_unused]] const bool INKBLADE_COMPONENT_CAT(kRegistered_, __COUNTER__) = \
      (::engine::TypeRegistry::Register<T>(#T), true);                            \
  }
