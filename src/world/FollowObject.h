#pragma once
// Keeps its object at another object's place (the main camera's when none is set), plus an offset,
// on the axes chosen; its depth stays.
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"

class FollowObject : public engine::Component {
 public:
  engine::ObjectRef target;  ///< none: the main camera
  engine::Vec2 offset{0, 0};
  bool followX = true, followY = true;

  void Init(engine::SceneObject* newTarget) { target = newTarget; }
  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<FollowObject>& t);
};
