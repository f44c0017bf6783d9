#pragma once
// Switches far parts of a level off: every 0.3 seconds of play, each listed object is on exactly when
// the player is within `distanceActiveContainer` of it. An empty list means the object's own descendants.
#include <vector>

#include "core/GameState.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"

class SetActiveObjInRange : public engine::Component, public IListener {
 public:
  float distanceActiveContainer = 20;  ///< units, in x and y
  std::vector<engine::ObjectRef> listGameObjects;

  void Start() override;
  void IPlay() override;
  void IGameOver() override;
  void CheckDistance();
  static void Declare(engine::TypeBuilder<SetActiveObjInRange>& t);

 private:
  void ListDescendants(const engine::SceneObject& parent);
};
