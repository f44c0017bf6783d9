/*
 * Reuses inactive instances of a template instead of building new ones. Spawn fetches the
 * template's entry, takes the first instance that is switched off, and builds and records another
 * only when none is free. Deactivating an instance is what returns it to the pool.
 */
#include "engine/object/Pool.h"

#include <map>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"

namespace engine {
namespace {
struct Entry {
  const Scene* scene = nullptr;  // instances live in the active scene; a new scene starts a new pool
  std::vector<ObjectRef> instances;
};
std::map<const ObjectTemplate*, Entry>& Entries() {
  static std::map<const ObjectTemplate*, Entry> entries;
  return entries;
}

Entry& EntryFor(const ObjectTemplate& t) {
  // Keyed by the template's address, so a copy of a template gets its own pool.
  Entry& e = Entries()[&t];
  if (e.scene != &World::Get().active()) {
    e.scene = &World::Get().active();
    e.instances.clear();
  }
  // Pruning here lets Spawn dereference each remaining handle without a null check.
  std::erase_if(e.instances, [](const ObjectRef& r) { return !r || r->IsDestroyed(); });
  return e;
}
}  // namespace

SceneObject* Pool::Spawn(const ObjectTemplate& t, Vec3 position, bool activated) {
  Entry& e = EntryFor(t);
  for (auto& r : e.instances) {
    SceneObject* o = r.get();
    // An instance handed out with `activated` false still counts as free until the caller
    // activates it.
    if (o->activeSelf()) continue;
    o->SetPosition(position);
    if (activated) o->SetActive(true);
    return o;
  }
  auto root = t.Build();
  if (!root) return nullptr;
  root->SetLocalPosition(position);
  root->SetLocalEulerAngles(t.root.rotation);
  // Done before Adopt, so the object joins the scene already inactive.
  if (!activated) root->SetActive(false);
  SceneObject& o = World::Get().active().Adopt(root, nullptr);
  e.instances.emplace_back(&o);
  return &o;
}

SceneObject* Pool::Spawn(const ObjectTemplate& t, bool activated) {
  return Spawn(t, t.root.position, activated);
}

int Pool::Count(const ObjectTemplate& t) {
  return int(EntryFor(t).instances.size());
}

}  // namespace engine
