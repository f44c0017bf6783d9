/*
 * Sizes the trigger box and the drawn water from one width and depth on Awake, so that they agree;
 * later changes to the fields have no effect by themselves.
 */
#include "world/WaterZone.h"

#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"

using namespace engine;

void WaterZone::Declare(TypeBuilder<WaterZone>& t) {
  t.Field("width", &WaterZone::width).Min(0);
  t.Field("depth", &WaterZone::depth).Min(0);
  t.Field("body", &WaterZone::body);
  t.Field("surface", &WaterZone::surface);
}

void WaterZone::Awake() {
  const Vec2 size{width, depth};
  if (auto* box = gameObject().GetComponent<BoxCollider2D>()) {
    box->SetSize(size);
    // Raising the centre by half the depth puts the bottom at the origin: depth 3 spans 0 to 3.
    box->SetOffset({0, size.y / 2});
  }
  if (SceneObject* water = body.get()) {
    water->SetLocalPosition({0, size.y / 2, 0});
    water->SetLocalScale({size.x, size.y, 1});
  }
  if (SceneObject* top = surface.get()) {
    top->SetLocalPosition({0, size.y, 0});
    top->SetLocalScale({size.x, 1, 1});
  }
}

INKBLADE_COMPONENT(WaterZone)
