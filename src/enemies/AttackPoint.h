#pragma once
// Where an attack component acts: the world position of its point object, or of its own object when the
// point is not set.
#include "engine/object/ObjectRef.h"
#include "engine/object/SceneObject.h"

namespace enemy_attack {

inline engine::Vec3 PointOf(const engine::ObjectRef& point, const engine::SceneObject& fallback) {
  const engine::SceneObject* at = point.get();
  return (at ? *at : fallback).position();
}
inline engine::Vec2 PointOf2(const engine::ObjectRef& point, const engine::SceneObject& fallback) {
  const engine::Vec3 p = PointOf(point, fallback);
  return {p.x, p.y};
}
/// Unit x direction of a facing.
inline engine::Vec2 Facing(bool isFacingRight) { return {isFacingRight ? 1.f : -1.f, 0}; }

}  // namespace enemy_attack
