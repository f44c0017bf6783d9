#pragma once
// The ad components live for the whole run: the first of a kind keeps its object across scene loads
// and becomes Instance; a later copy (a second scene carrying ads) destroys its object.
#include "engine/object/Object.h"
#include "engine/object/World.h"

template <class T>
bool KeepFirstInstance(T& self) {
  if (T::Instance && T::Instance.get() != &self) {
    engine::World::Get().Destroy(self.gameObject());
    return false;
  }
  T::Instance = &self;
  engine::SceneObject* root = &self.gameObject();
  while (root->parent()) root = root->parent();
  engine::DontDestroyOnLoad(*root);
  return true;
}
