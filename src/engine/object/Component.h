#pragma once
// The base of every behaviour. Each lifecycle step is called by the scene in the frame's order:
//   Awake        once, when the object first becomes active (creation of an active object, or activation)
//   OnEnable     each time the component becomes active and enabled
//   Start        once, before the component's first Update (step 4 of the frame)
//   Update       every frame while active and enabled (only types that override it are visited)
//   LateUpdate   every frame after the timed sequences have resumed (only types that override it)
//   OnDisable    each time it stops being active and enabled (also just before destruction)
//   OnDestroy    once, when the object or component is destroyed at the end of the frame
//   OnTrigger*2D / OnCollisionEnter2D   physics contacts, delivered after each physics step
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Coroutine.h"
#include "engine/object/OpArg.h"

namespace engine {

class SceneObject;
class Collider2D;
struct Collision2D;
struct ComponentType;
class Scene;

/// Names a running timed sequence so it can be stopped.
struct CoroutineHandle {
  unsigned long id = 0;
  explicit operator bool() const { return id != 0; }
};

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& gameObject() const { return *object_; }
  SceneObject* object() const { return object_; }
  const ComponentType* type() const { return type_; }

  bool enabled() const { return enabled_; }
  /// Left out of the each-frame steps by the activity rule for far objects (see Activity.h).
  bool asleep() const { return asleep_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // --- lifecycle ------------------------------------------------------------------------------
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D& other) {}
  virtual void OnTriggerStay2D(Collider2D& other) {}
  virtual void OnTriggerExit2D(Collider2D& other) {}
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}

  // --- timed sequences and delayed calls ------------------------------------------------------
  /// Starts `task` at once; it runs until its first wait within this call. Does nothing (and returns an
  /// empty handle) when the component's object is not active.
  CoroutineHandle StartCoroutine(Task task);
  void StopCoroutine(CoroutineHandle& handle);
  void StopAllCoroutines();
  /// Calls the named operation of this component after `delay` seconds of scaled time.
  void Invoke(std::string_view operation, float delay);
  /// Calls it after `delay` and then every `rate` seconds.
  void InvokeRepeating(std::string_view operation, float delay, float rate);
  void CancelInvoke(std::string_view operation);
  void CancelInvoke();
  bool IsInvoking(std::string_view operation) const;

  /// Calls a named operation published by this component's type. Returns false when it has none.
  bool CallOperation(std::string_view operation, const OpArg& arg = {});

 private:
  friend class SceneObject;
  friend class Scene;
  friend class World;

  SceneObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool onEnableDelivered_ = false;
  bool destroyed_ = false;
  bool asleep_ = false;  // kept off the each-frame lists while enabled (World::SetAsleep)
  // Ever started a delayed call: only then is cancelling one by name a search.
  bool hadTimedWork_ = false;
  // Raised to stop all of the component's sequences (or delayed calls) at once: each one remembers the
  // value it started under, so stopping them costs the same however many the world runs.
  unsigned sequenceEpoch_ = 0;
  unsigned delayedCallEpoch_ = 0;
  int updateSlot_ = -1;
  int lateUpdateSlot_ = -1;
};

/// A reference to a component that knows when the component (or its object) is gone: what a member or a
/// sequence keeps across frames (see the handle rule in ObjectRef.h).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* component);  // NOLINT: a pointer converts to a reference
  T* get() const;
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }

  /// The object path the data gave, resolved when the template is instantiated.
  std::string path;
  bool hasPath = false;

 private:
  std::weak_ptr<Component> weak_;
  T* raw_ = nullptr;
};

template <class T>
Ref<T>::Ref(T* component) : raw_(component) {
  if (component) weak_ = static_cast<Component*>(component)->weak_from_this();
}

template <class T>
T* Ref<T>::get() const {
  return weak_.expired() ? nullptr : raw_;
}

}  // namespace engine
