#include "engine/object/TypeRegistry.h"

#include <map>

namespace engine {
namespace {
struct Registry {
  std::vector<std::unique_ptr<ComponentType>> types;
  std::map<std::string, const ComponentType*, std::less<>> byName;
  std::map<std::type_index, const ComponentType*> byType;
};
Registry& Types() {
  static Registry registry;
  return registry;
}
}  // namespace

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

std::vector<const ComponentType*> TypeRegistry::All() {
  std::vector<const ComponentType*> out;
  for (const auto& t : Types().types) out.push_back(t.get());
  return out;
}

}  // namespace engine
