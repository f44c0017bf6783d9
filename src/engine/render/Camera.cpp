/*
 * Turns world positions into pixels and back, and picks the camera to look through. Constructors
 * add cameras to one shared list and destructors take them out; main() searches it. The point and
 * rectangle conversions go through View(), which combines the object's position, PixelsPerUnit()
 * and the logical screen size, so they share one mapping.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/object/SceneObject.h"
#include "engine/render/Graphics.h"

namespace engine {
namespace {
// Every live camera in creation order. The flag guards destruction of cameras after the list at exit.
struct CameraList {
  std::vector<Camera*> cameras;
  static inline bool gone = false;
  ~CameraList() { gone = true; }
};
CameraList& Cameras() {
  static CameraList list;
  return list;
}
}  // namespace

INKBLADE_COMPONENT(Camera)

Camera::Camera() {
  Cameras().cameras.push_back(this);
}

Camera::~Camera() {
  if (CameraList::gone) return;
  auto& list = Cameras().cameras;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Camera* Camera::main() {
  Camera* any = nullptr;
  for (Camera* c : Cameras().cameras) {
    // A camera without an object has no position or tag, so object() is tested before gameObject()
    // is used.
    if (!c->object() || c->gameObject().IsDestroyed() || !c->isActiveAndEnabled()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    // The search goes on after this, because a tagged camera later in the list still wins.
    if (!any) any = c;
  }
  return any;
}

float Camera::aspect() const {
  Vec2 size = Graphics::LogicalSize();
  return size.x / size.y;
}

float Camera::PixelsPerUnit() const {
  // The floor keeps a zero or negative size from dividing by zero or flipping the view. Size 4.5
  // on a 720-pixel screen gives 720 / 9 = 80.
  float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  return Graphics::LogicalSize().y / (2.0f * size);
}

Vec2 Camera::Center() const {
  return object() ? gameObject().position().xy() : Vec2{};
}

RenderView Camera::View(Vec2 offset) const {
  return {Center() + offset, PixelsPerUnit(), Graphics::LogicalSize()};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  RenderView view = View();
  Vec2 pixel = view.ToPixel(world.xy());
  float cameraZ = object() ? gameObject().position().z : 0;
  return {pixel.x, view.screenSize.y - pixel.y, world.z - cameraZ};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  RenderView view = View();
  Vec2 world = view.ToWorld({screen.x, view.screenSize.y - screen.y});
  float cameraZ = object() ? gameObject().position().z : 0;
  return {world.x, world.y, cameraZ + screen.z};
}

Vec2 Camera::WorldToLogicalPixel(Vec2 world) const {
  return View().ToPixel(world);
}
Vec2 Camera::LogicalPixelToWorld(Vec2 pixel) const {
  return View().ToWorld(pixel);
}
Rect Camera::ViewRect() const {
  return View().WorldRect();
}

}  // namespace engine
