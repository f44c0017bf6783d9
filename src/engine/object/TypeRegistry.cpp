/*
 * Keeps the process-wide table of component type records and answers lookups by name and by C++
 * type. Add indexes a finished record both ways, while For makes a bare record for a component
 * whose type was never registered. Records live on the heap and are not removed here, so the
 * pointers handed out stay valid as the table grows.
 */
#include "engine/object/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/base/Log.h"

namespace engine {
namespace {
struct Registry {
  std::vector<std::unique_ptr<ComponentType>> types;
  std::map<std::string, const ComponentType*, std::less<>> byName;
  std::map<std::type_index, const ComponentType*> byType;
};
// Built on first use, so registrations run by static initializers in other .cpp files find it
// ready whatever their order.
Registry& Types() {
  static Registry registry;
  return registry;
}
}  // namespace

std::string detail::FormatNumber(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

FieldChecks& FieldChecks::Min(double v) {
  field().min = v;
  return *this;
}

FieldChecks& FieldChecks::Max(double v) {
  field().max = v;
  return *this;
}

FieldChecks& FieldChecks::NotNull() {
  field().notNull = true;
  return *this;
}

// Looked up by index each time: declaring further fields can reallocate the vector, which would
// leave a stored reference dangling.
FieldInfo& FieldChecks::field() {
  return type_.fields[index_];
}

// An operation that takes no argument accepts whatever is sent, since its call ignores it. An int
// sent to a float operation passes by the number rule and is converted in OpArgAs.
bool OperationInfo::Accepts(const OpArg& arg) const {
  if (arg.index() == 0 || arg.index() == argument || argument == 0) return true;
  return OpArgIsNumber(arg.index()) && OpArgIsNumber(argument);
}

// The first match wins, so when Inherit runs first, a base field hides a later one of the same
// name.
const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
  for (const auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view opName) const {
  for (const auto& op : operations)
    if (op.name == opName) return &op;
  return nullptr;
}

const ComponentType* TypeRegistry::Add(std::unique_ptr<ComponentType> type) {
  auto& r = Types();
  // Taken before the move below; moving the unique_ptr leaves the record at the same address.
  const ComponentType* t = type.get();
  r.byName[t->name] = t;
  r.byType[t->type] = t;
  r.types.push_back(std::move(type));
  return t;
}

const ComponentType* TypeRegistry::Find(std::string_view name) {
  auto& r = Types();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::Find(std::type_index type) {
  auto& r = Types();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

namespace {
std::string Demangled(const std::type_info& info) {
  int status = 0;
  char* name = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : info.name();
  std::free(name);  // NOLINT(cppcoreguidelines-owning-memory): the demangler allocates with malloc
  return out;
}
}  // namespace

const ComponentType& TypeRegistry::For(const Component& component) {
  // Component has virtual methods, so typeid gives the dynamic type of the object, not Component
  // itself.
  const std::type_info& info = typeid(component);
  if (const ComponentType* known = Find(std::type_index(info))) return *known;
  auto type = std::make_unique<ComponentType>();
  type->name = Demangled(info);
  type->type = std::type_index(info);
  type->hasUpdate = type->hasLateUpdate = true;
  Log::Error("component type '" + type->name +
             "' is not registered (INKBLADE_COMPONENT in its .cpp): data cannot name it");
  auto& r = Types();
  const ComponentType* t = type.get();
  r.byType[t->type] = t;  // not by name: data must not reach it
  r.types.push_back(std::move(type));
  return *t;
}

std::vector<const ComponentType*> TypeRegistry::All() {
  std::vector<const ComponentType*> out;
  for (const auto& t : Types().types) out.push_back(t.get());
  return out;
}

}  // namespace engine
