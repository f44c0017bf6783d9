#pragma once
// The operations game code uses on the live world: instantiate, destroy, find, keep across scenes.
#include <string_view>
#include <vector>

#include "engine/object/Template.h"
#include "engine/object/World.h"

namespace engine {

/// A live copy of `t` at world `position` and `eulerDegrees` (under `parent` when given, keeping that
/// world placement). Returns nullptr for an invalid template. Creation steps run before it returns.
SceneObject* Instantiate(const ObjectTemplate& t, Vec3 position, Vec3 eulerDegrees = {},
                         SceneObject* parent = nullptr, const TemplateOverrides* overrides = nullptr);
/// A live copy at the template's own placement.
SceneObject* Instantiate(const ObjectTemplate& t, SceneObject* parent = nullptr);

inline void Destroy(SceneObject& object, float delay = 0) {
  World::Get().Destroy(object, delay);
}
inline void Destroy(Component& component) {
  World::Get().Destroy(component);
}
inline void DontDestroyOnLoad(SceneObject& object) {
  World::Get().DontDestroyOnLoad(object);
}

/// Every object of the loaded scenes (active scene first, then the kept-across-scenes one).
std::vector<SceneObject*> AllObjects();
SceneObject* FindWithTag(std::string_view tag);
std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag);
/// The first active object with this name.
SceneObject* Find(std::string_view name);

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (SceneObject* o : AllObjects()) {
    if (o->IsDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
    for (auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (SceneObject* o : AllObjects()) {
    if (o->IsDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
    for (auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

}  // namespace engine
