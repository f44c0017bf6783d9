/*
 * Keeps a scene's objects alive in a flat list of shared pointers, while child links are plain
 * pointers. Adopt registers a whole subtree before refreshing its active state. Leaving takes two
 * steps: Unregister clears the scene pointer and counts, then DropUnregistered sweeps the list
 * once for the whole batch. Clear deactivates from the roots down before it runs OnDestroy.
 */
#include "engine/object/Scene.h"

#include <algorithm>

#include "engine/object/World.h"

namespace engine {

Scene::~Scene() {
  Clear();
}

SceneObject& Scene::CreateObject(std::string objectName, SceneObject* parent) {
  return Adopt(std::make_shared<SceneObject>(std::move(objectName)), parent);
}

SceneObject& Scene::Adopt(const std::shared_ptr<SceneObject>& root, SceneObject* parent) {
  Register(root);
  SceneObject& r = *root;
  if (parent) r.SetParent(parent, false);
  r.RefreshActive(parent ? parent->activeInHierarchy() : true);
  return r;
}

void Scene::Register(const std::shared_ptr<SceneObject>& object) {
  object->scene_ = this;
  objects_.push_back(object);
  for (auto* child : object->children_) Register(child->shared_from_this());
  // Released only after objects_ holds the children.
  object->heldChildren_.clear();
}

void Scene::Unregister(SceneObject* object) {
  object->scene_ = nullptr;
  ++unregistered_;
}

void Scene::DropUnregistered() {
  if (unregistered_ == 0) return;
  unregistered_ = 0;
  // Compares with this, not null, because MoveSubtree has already pointed moved objects at their
  // new scene.
  std::erase_if(objects_, [this](const auto& o) { return o->scene_ != this; });
}

void Scene::MoveSubtree(SceneObject& root, Scene& to) {
  std::vector<SceneObject*> subtree;
  root.CollectSubtree(subtree);
  for (auto* o : subtree) {
    auto keep = o->shared_from_this();
    Unregister(o);
    o->scene_ = &to;
    to.objects_.push_back(std::move(keep));
  }
  DropUnregistered();
}

void Scene::Clear() {
  if (clearing_) return;
  clearing_ = true;
  // Roots first: deactivation and destruction walk down their children.
  std::vector<std::shared_ptr<SceneObject>> roots;
  for (auto& o : objects_)
    if (!o->parent()) roots.push_back(o);
  for (auto& r : roots) {
    r->destroyed_ = true;
    r->RefreshActive(false);
  }
  // Loops over a copy, so OnDestroy may change objects_ meanwhile.
  for (auto& o : std::vector(objects_))
    for (auto& c : o->components_)
      if (c->awakened_) {
        c->awakened_ = false;  // OnDestroy runs once
        c->destroyed_ = true;
        World::Get().StopSequences(*c);
        World::Get().StopDelayedCalls(*c);
        c->OnDestroy();
      }
  // Objects still referenced elsewhere outlive the list, so their links are cut first.
  for (auto& o : objects_) {
    o->children_.clear();
    o->parent_ = nullptr;
    o->scene_ = nullptr;
  }
  objects_.clear();
  unregistered_ = 0;
  clearing_ = false;
}

}  // namespace engine
