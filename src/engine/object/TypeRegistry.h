#pragma once
// Component types, their designer-set fields and their named operations, declared once per type:
//
//   class Spikes : public Hazard {
//    public:
//     int damage = 10;
//     const ObjectTemplate* hitEffect = nullptr;
//     void Arm();
//     static void Declare(engine::TypeBuilder<Spikes>& t) {
//       t.Inherit<Hazard>();                       // Hazard's own fields and operations
//       t.Field("damage", &Spikes::damage).Min(0);  // data giving -5 is refused, naming the field
//       t.Field("hitEffect", &Spikes::hitEffect).NotNull();
//       t.Op("Arm", &Spikes::Arm);
//     }
//   };
//   INKBLADE_COMPONENT(Spikes)   // in the .cpp
//
// The declaration serves loading from data (with errors that name the field), named operations
// ("SendMessage", animation events, buttons) and tools.
#include <functional>
#include <limits>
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
  /// Declared checks of values from data: numbers (each number of a list too) within [min, max]; with
  /// notNull, no null reference or empty string.
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool notNull = false;
};

namespace detail {
std::string FormatNumber(double v);

template <class V>
struct IsList : std::false_type {};
template <class V>
struct IsList<std::vector<V>> : std::true_type {};

/// Whether `v` passes the checks `field` declares; otherwise false with `error`.
template <class V>
bool CheckDeclared(const V& v, const FieldInfo& field, std::string& error) {
  if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) {
    double d = static_cast<double>(v);
    if (d < field.min)
      return error = "must be at least " + FormatNumber(field.min) + ", found " + FormatNumber(d), false;
    if (d > field.max)
      return error = "must be at most " + FormatNumber(field.max) + ", found " + FormatNumber(d), false;
  } else if constexpr (IsList<V>::value) {
    for (std::size_t i = 0; i < v.size(); ++i)
      if (!CheckDeclared(v[i], field, error)) return error = "[" + std::to_string(i) + "]: " + error, false;
  } else if constexpr (std::is_pointer_v<V>) {
    if (field.notNull && !v) return error = "must be set", false;
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (field.notNull && v.empty()) return error = "must not be empty", false;
  } else if constexpr (requires { v.hasPath; }) {
    if (field.notNull && !v.hasPath) return error = "must name an object", false;
  }
  return true;
}
}  // namespace detail

/// Checks added to a field where it is declared: `t.Field("speed", &X::speed).Min(0).Max(20)`.
class FieldChecks {
 public:
  FieldChecks(ComponentType& type, std::size_t index) : type_(type), index_(index) {}
  FieldChecks& Min(double v);
  FieldChecks& Max(double v);
  FieldChecks& NotNull();

 private:
  FieldInfo& field();
  ComponentType& type_;
  std::size_t index_;
};

struct OperationInfo {
  std::string name;
  std::function<void(Component&, const OpArg&)> call;
  /// The kind of argument it takes: an index into OpArg's kinds (0 when it takes none).
  std::size_t argument = 0;
  /// Set once an argument of the wrong kind was reported, so the log says it once.
  mutable bool reportedWrongArgument = false;

  /// Whether `arg` reaches the operation as given: none, its own kind, or a number for a number.
  bool Accepts(const OpArg& arg) const;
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
  FieldChecks Field(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldCodec<V>::Kind();
    const ComponentType* type = &type_;
    std::size_t index = type_.fields.size();
    f.compile = [member, type, index](const nlohmann::json& value, std::string& error) -> FieldSetter {
      V decoded{};
      if (!FieldCodec<V>::Read(value, decoded, error)) return {};
      if (!detail::CheckDeclared(decoded, type->fields[index], error)) return {};
      return [member, decoded](Component& c) { static_cast<T&>(c).*member = decoded; };
    };
    if constexpr (FieldCodecResolves<V>) {
      f.resolve = [member](Component& c, SceneObject& root, std::string& error) {
        FieldCodec<V>::Resolve(static_cast<T&>(c).*member, root, error);
      };
    }
    f.read = [member](const Component& c) { return FieldCodec<V>::Write(static_cast<const T&>(c).*member); };
    type_.fields.push_back(std::move(f));
    return FieldChecks(type_, index);
  }

  /// Declares the fields and operations of `Base` (whose own Declare lists them) on this type too.
  template <class Base>
  void Inherit() {
    static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>);
    TypeBuilder<Base> base(type_);
    Base::Declare(base);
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
    OperationInfo op{std::move(name),
                     [fn](Component& c, const OpArg& arg) { (static_cast<T&>(c).*fn)(OpArgAs<Arg>(arg)); }};
    op.argument = OpArg(Arg{}).index();
    type_.operations.push_back(std::move(op));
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
  /// The record of a component's type. One added in code whose type was never registered gets every lifecycle
  /// step (nothing tells which it overrides), data cannot name it, and an error says so once.
  static const ComponentType& For(const Component& component);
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
