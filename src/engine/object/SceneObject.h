#pragma once
// Scene objects: name, tag, layer, active flag, a transform in a parent/child hierarchy, and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/OpArg.h"
#include "engine/object/Transform.h"

namespace engine {

class Component;
class Scene;

class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  explicit SceneObject(std::string name = "GameObject");
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string name;
  std::string tag = "Untagged";

  /// Unique for the run; never reused, so a stored id tells whether an object is still the same one.
  unsigned long id() const { return id_; }
  Scene* scene() const { return scene_; }

  int layer() const { return layer_; }
  /// A new layer counts as a change of placement for transformVersion() and the moved list, so the
  /// physics, which follows those, sees it.
  void SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    Touch();
  }
  bool CompareTag(std::string_view t) const { return tag == t; }

  // --- activity -------------------------------------------------------------------------------
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activates or deactivates this object and, through it, its children. Deactivation stops the
  /// components' timed sequences and delayed calls and ends their physics contacts.
  void SetActive(bool active);
  /// Marked for destruction at the end of this frame.
  bool IsDestroyed() const { return destroyed_; }

  // --- transform ------------------------------------------------------------------------------
  Vec3 localPosition() const { return localPosition_; }
  Vec3 localEulerAngles() const { return localEuler_; }
  Vec3 localScale() const { return localScale_; }
  // Setting the placement it already has is no change: nothing is marked as moved.
  void SetLocalPosition(Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    Touch();
  }
  void SetLocalEulerAngles(Vec3 e) {
    if (e == localEuler_) return;
    localEuler_ = e;
    Touch();
  }
  void SetLocalScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    Touch();
  }

  /// World position; z is kept as the sum of local depths.
  Vec3 position() const;
  void SetPosition(Vec3 world);
  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
  /// Rotation about the screen axis in world space, degrees.
  float worldRotationZ() const;
  /// World placement of local points.
  Affine2 LocalToWorld() const;
  Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return LocalToWorld().Inverse().Apply(world); }
  /// True when the object is drawn mirrored (an odd number of flips along its parent chain).
  bool IsMirrored() const { return LocalToWorld().Determinant() < 0; }
  /// A counter raised by every change of this object's or an ancestor's placement.
  unsigned long transformVersion() const;
  /// Hands over, and forgets, the objects whose own placement or parent changed since the last call, each
  /// once (a moved object stands for its children too). `out` is replaced; its storage is reused, so a
  /// steady caller allocates nothing. One consumer drains it: the physics, before each query and step.
  static void TakeMoved(std::vector<std::weak_ptr<SceneObject>>& out);

  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  /// Re-parents the object; with keepWorld the world placement stays (position only; angles and scale
  /// are kept local). Pass nullptr to detach.
  void SetParent(SceneObject* newParent, bool keepWorld = true);
  SceneObject* FindChild(std::string_view childName) const;
  /// Builds detached trees (templates): `child` becomes a child of this object, which holds it until
  /// the tree is added to a scene.
  void AttachDetachedChild(std::shared_ptr<SceneObject> child);
  /// Child path like "Body/Hand" below this object.
  SceneObject* FindPath(std::string_view path) const;
  /// Path of names from the scene root, for messages.
  std::string Path() const;

  // --- components -----------------------------------------------------------------------------
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  Component& AddComponent(std::unique_ptr<Component> component);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  /// Calls `f(T&)` for each component of type T, in order, without making a list (for per-frame walks).
  template <class T, class F>
  void ForEachComponent(F&& f) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  /// Calls the named operation on every component of this object that has it; no error when none has.
  /// Returns how many components answered.
  int SendMessage(std::string_view operation, const OpArg& arg = {});

 private:
  friend class Scene;
  friend class Component;
  friend class World;
  void Touch();
  void RefreshActive(bool parentActive);
  void CollectSubtree(std::vector<SceneObject*>& out);

  unsigned long id_;
  Scene* scene_ = nullptr;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // becomes true when added to a scene while active
  bool destroyed_ = false;
  bool awakened_ = false;
  bool inMovedList_ = false;
  Vec3 localPosition_{}, localEuler_{}, localScale_{1, 1, 1};
  unsigned long version_ = 0;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::shared_ptr<Component>> components_;
  std::vector<std::shared_ptr<SceneObject>> heldChildren_;  // detached trees only
};

}  // namespace engine

#include "engine/object/Component.h"

namespace engine {

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *c;
  AddComponent(std::move(c));
  return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T, class F>
void SceneObject::ForEachComponent(F&& f) const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) f(*t);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto* child : children_)
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (auto* t : GetComponents<T>()) out.push_back(t);
  for (auto* child : children_)
    for (auto* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace engine
