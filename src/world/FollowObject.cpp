/*
 * Copies a target's position every frame, axis by axis. An axis that is switched off keeps its own
 * value: with followY off, a target at x 10 and offset x 2 put the object at x 12 and leave y
 * alone.
 */
#include "world/FollowObject.h"

#include "engine/object/SceneObject.h"
#include "engine/render/Camera.h"

using namespace engine;

void FollowObject::Declare(TypeBuilder<FollowObject>& t) {
  t.Field("target", &FollowObject::target);
  t.Field("offset", &FollowObject::offset);
  t.Field("followX", &FollowObject::followX);
  t.Field("followY", &FollowObject::followY);
}

// The main camera is looked up once, here; a later change of main camera is not followed.
void FollowObject::Start() {
  if (target) return;
  if (Camera* camera = Camera::main()) target = &camera->gameObject();
}

void FollowObject::Update() {
  const SceneObject* followed = target.get();
  if (!followed || (!followX && !followY)) return;
  Vec3 at = gameObject().position();
  if (followX) at.x = followed->position().x + offset.x;
  if (followY) at.y = followed->position().y + offset.y;
  gameObject().SetPosition(at);
}

INKBLADE_COMPONENT(FollowObject)
