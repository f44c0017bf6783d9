#pragma once
// A scene: a named list of scene objects. The World holds the active scene and the scene of objects kept
// across scene changes, and runs the lifecycle steps of their components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/SceneObject.h"

namespace engine {

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  /// Creates an empty active object (under `parent` when given); its components come with AddComponent.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  /// Adds a detached, fully built object tree (as made from a template) and runs its creation steps.
  SceneObject& Adopt(const std::shared_ptr<SceneObject>& root, SceneObject* parent);
  /// Every object of the scene, roots and children, in creation order.
  const std::vector<std::shared_ptr<SceneObject>>& objects() const { return objects_; }

  /// Destroys every object at once (scene unload).
  void Clear();
  /// True while Clear runs: what its objects leave as they go (physics, lists) may be batched.
  bool clearing() const { return clearing_; }

 private:
  friend class World;
  friend class SceneObject;
  void Register(const std::shared_ptr<SceneObject>& object);
  /// Takes the object out of the scene; the list drops it at the next DropUnregistered, so taking out
  /// many objects costs one pass over the list rather than one each.
  void Unregister(SceneObject* object);
  /// Hands `root` and everything under it to `to`, which then owns and unloads them.
  void MoveSubtree(SceneObject& root, Scene& to);
  void DropUnregistered();

  std::string name_;
  int buildIndex_;
  std::vector<std::shared_ptr<SceneObject>> objects_;
  bool clearing_ = false;
  size_t unregistered_ = 0;
};

}  // namespace engine
