#pragma once
// A reference to a scene object that knows when the object is gone. In data it is written as a path
// of names below the template's root ("CheckWallUp", "Body/Hand"; "" for the root itself), or as a
// number: the `id` of an object placed by the template that placed this instance (a level map's
// objects carry their ids), resolved once that whole template is built.
//
// The handle rule: anything that outlives the call that found it (a member, a static `Instance`, a
// local of a timed sequence kept across a wait, a pooled projectile's target, a rider's carrier) holds
// an ObjectRef or a Ref<T> (Component.h), never a raw pointer. Objects are destroyed at the end of a
// frame and whole scenes at a scene change, so a raw pointer kept past a frame can point at freed memory;
// a handle reads as empty instead. A raw pointer is fine for the length of one call.
#include <memory>
#include <string>

#include "engine/object/SceneObject.h"

namespace engine {

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(SceneObject* object) { Set(object); }  // NOLINT: a pointer converts to a reference
  SceneObject* get() const { return weak_.lock().get(); }
  SceneObject* operator->() const { return get(); }
  explicit operator bool() const { return !weak_.expired(); }
  void Set(SceneObject* object) { weak_ = object ? object->weak_from_this() : std::weak_ptr<SceneObject>{}; }

  /// The path the data gave, resolved when the template is instantiated.
  std::string path;
  bool hasPath = false;
  /// The placed object's id the data gave instead of a path (0 for none).
  int placedId = 0;

 private:
  std::weak_ptr<SceneObject> weak_;
};

}  // namespace engine
