/*
 * Creates live objects from templates and searches the loaded scenes. Instantiate builds the tree,
 * places it, then hands it to a scene through Adopt. The lookups walk the list from AllObjects and
 * skip inactive or destroyed objects.
 */
#include "engine/object/Object.h"

namespace engine {

SceneObject* Instantiate(const ObjectTemplate& t, Vec3 position, Vec3 eulerDegrees, SceneObject* parent,
                         const TemplateOverrides* overrides) {
  auto root = t.Build(overrides);
  if (!root) return nullptr;
  root->SetLocalEulerAngles(eulerDegrees);
  // A parent that belongs to no scene falls back to the active scene.
  Scene& scene = parent && parent->scene() ? *parent->scene() : World::Get().active();
  // Placed before it joins the scene, so its creation steps already see where it is.
  if (parent) {
    // x and y go through the parent's inverse transform, while z is a plain difference: world z 5
    // under a parent at z 2 becomes local z 3.
    Vec2 local = parent->InverseTransformPoint(position.xy());
    root->SetLocalPosition({local.x, local.y, position.z - parent->position().z});
  } else {
    root->SetLocalPosition(position);
  }
  return &scene.Adopt(root, parent);
}

SceneObject* Instantiate(const ObjectTemplate& t, SceneObject* parent) {
  return Instantiate(t, t.root.position, t.root.rotation, parent);
}

// The result is a snapshot of raw pointers that can include objects already marked destroyed,
// which is why the searches test IsDestroyed.
std::vector<SceneObject*> AllObjects() {
  std::vector<SceneObject*> out;
  for (Scene* s : {&World::Get().active(), &World::Get().persistent()})
    for (const auto& o : s->objects()) out.push_back(o.get());
  return out;
}

SceneObject* FindWithTag(std::string_view tag) {
  for (SceneObject* o : AllObjects())
    if (o->activeInHierarchy() && !o->IsDestroyed() && o->tag == tag) return o;
  return nullptr;
}

std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  for (SceneObject* o : AllObjects())
    if (o->activeInHierarchy() && !o->IsDestroyed() && o->tag == tag) out.push_back(o);
  return out;
}

SceneObject* Find(std::string_view name) {
  for (SceneObject* o : AllObjects())
    if (o->activeInHierarchy() && !o->IsDestroyed() && o->name == name) return o;
  return nullptr;
}

}  // namespace engine
