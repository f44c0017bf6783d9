#pragma once
// The static `Instance` of a manager type (game manager, camera, menus, sound):
//
//   class SoundManager : public engine::Component, public engine::HasInstance<SoundManager> {
//     void Awake() override { Instance = this; }   // the newest one created wins
//   };
//   if (SoundManager::Instance) SoundManager::Instance->PlaySfx(clip);
//
// `Instance` is a Ref: it reads as empty once that component or its object is gone, so nothing has to
// clear it and nothing can reach a destroyed manager through it.
#include "engine/object/Component.h"

namespace engine {

template <class T>
class HasInstance {
 public:
  static inline Ref<T> Instance;
};

}  // namespace engine

namespace engine {

/// The current implementer of an interface `I` that lower code calls without knowing the type behind it
/// (the level run calling its menus): the component registers itself, the newest one wins, and `Get`
/// is null once it is gone.
template <class I>
class Current {
 public:
  static I* Get() { return dynamic_cast<I*>(current_.get()); }
  static void Set(Component& implementer) { current_ = &implementer; }

 private:
  static inline Ref<Component> current_;
};

}  // namespace engine
