/*
 * Moves the level camera after the player and eases its zoom. Update counts how long the player
 * has been idle, and LateUpdate runs DoFollowPlayer unless manualControl is set. There the
 * player's box pushes a focus area, and the size of that push drives the sideways look-ahead. The
 * result is kept within _min and _max and written to the object. Start must have run first, since
 * it sets the zoom sizes and the limits.
 */
#include "camera/CameraFollow.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/base/Time.h"
#include "engine/input/ActionMap.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "player/Controller2D.h"
#include "player/Player.h"

using namespace engine;

namespace {
::Player* ThePlayer() {
  // Falls back to a search when the manager or its player is missing.
  if (GameManager::Instance && GameManager::Instance->Player) return GameManager::Instance->Player.get();
  return FindObjectOfType<::Player>();
}

bool PlayerBounds(Rect& out) {
  ::Player* p = ThePlayer();
  if (!p || !p->controller || !p->controller->boxcollider) return false;
  out = p->controller->boxcollider->bounds();
  return true;
}

}  // namespace

// Centres the area on the box sideways but rests it on the box's lower edge. A box centred at x 2
// with its bottom at 0 and a size of 3 by 5 gives left 0.5, right 3.5, bottom 0, top 5.
CameraFollow::FocusArea::FocusArea(Rect b, Vec2 size) {
  left = b.Center().x - size.x / 2;
  right = b.Center().x + size.x / 2;
  bottom = b.min.y;
  top = b.min.y + size.y;
  velocity = {};
  centre = {(left + right) / 2, (top + bottom) / 2};
}

void CameraFollow::FocusArea::Update(Rect b) {
  float shiftX = 0;
  if (b.min.x < left)
    shiftX = b.min.x - left;
  else if (b.max.x > right)
    shiftX = b.max.x - right;
  left += shiftX;
  right += shiftX;
  float shiftY = 0;
  if (b.min.y < bottom)
    shiftY = b.min.y - bottom;
  else if (b.max.y > top)
    shiftY = b.max.y - top;
  top += shiftY;
  bottom += shiftY;
  centre = {(left + right) / 2, (top + bottom) / 2};
  velocity = {shiftX, shiftY};
}

void CameraFollow::Declare(TypeBuilder<CameraFollow>& t) {
  t.Field("followY", &CameraFollow::followY);
  t.Field("limitLeft", &CameraFollow::limitLeft);
  t.Field("limitRight", &CameraFollow::limitRight);
  t.Field("limitDown", &CameraFollow::limitDown);
  t.Field("limitUp", &CameraFollow::limitUp);
  t.Field("verticalOffset", &CameraFollow::verticalOffset);
  t.Field("lookAheadDstX", &CameraFollow::lookAheadDstX);
  t.Field("lookSmoothTimeX", &CameraFollow::lookSmoothTimeX);
  t.Field("verticalSmoothTime", &CameraFollow::verticalSmoothTime);
  t.Field("focusAreaSize", &CameraFollow::focusAreaSize);
  t.Field("allowAutoZoomIn", &CameraFollow::allowAutoZoomIn);
  t.Field("timeDelay", &CameraFollow::timeDelay);
  t.Field("speed", &CameraFollow::speed);
  t.Field("minPercent", &CameraFollow::minPercent);
  t.Field("zoomSpeed", &CameraFollow::zoomSpeed);
  t.Op("ZoomIn", &CameraFollow::ZoomIn);
  t.Op("ZoomOut", &CameraFollow::ZoomOut);
}

// Gives 0 without a main camera, so the clamp then uses the bare limits.
float CameraFollow::CameraHalfWidth() const {
  Camera* c = Camera::main();
  return c ? c->HalfWidth() : 0.f;
}

void CameraFollow::Start() {
  camera = gameObject().GetComponent<Camera>();
  if (!camera) camera = Camera::main();
  maxSize = camera ? camera->orthographicSize : 5.625f;
  // A starting size of 5.625 with minPercent 80 gives an idle size of 4.5.
  minSize = maxSize * minPercent / 100;
  Rect bounds;
  if (PlayerBounds(bounds)) focusArea = FocusArea(bounds, focusAreaSize);
  // The limit fields are copied here once. Later changes must go to _min and _max, as
  // CameraLookPoint does.
  _min = {limitLeft, limitDown};
  _max = {limitRight, limitUp};
  following_ = true;
  started_ = true;
}

void CameraFollow::Update() {
  if (!GameManager::Instance || GameManager::Instance->State != GameState::Playing) return;
  timeCounting += Time::deltaTime();
  ::Player* p = ThePlayer();
  // Actions, not keys: a replay presses actions, and must see the same idle time as the run it replays.
  if (ActionMap::AnyActionHeld() || (p && p->input.SqrLength() >= 1e-10f)) timeCounting = 0;
}

void CameraFollow::LateUpdate() {
  if (!manualControl) DoFollowPlayer();
}

void CameraFollow::ZoomIn(float value) {
  isZooming = true;
  ZoomSize = value;
}

void CameraFollow::ZoomOut() {
  isZooming = false;
}

void CameraFollow::DoFollowPlayer() {
  if (!following_ || !started_) return;
  Rect bounds;
  ::Player* p = ThePlayer();
  if (!p || !PlayerBounds(bounds)) return;
  focusArea.Update(bounds);
  Vec2 focus = focusArea.centre + Vec2{0, verticalOffset};

  // A quarter of the remaining way: from 0 towards 2 this is 0.5.
  float stepTowards = currentLookAheadX + (lookAheadDirX * lookAheadDstX - currentLookAheadX) / 4;
  // An exact test is fine, because the shift stays at literal 0 while the box is inside the area.
  if (focusArea.velocity.x == 0) {
    if ((p->isFacingRight && currentLookAheadX >= 0) || (!p->isFacingRight && currentLookAheadX < 0))
      targetLookAheadX = stepTowards;
  } else {
    lookAheadDirX = Sign(focusArea.velocity.x);
    // The full look-ahead needs input in the direction of the push; a player carried along without
    // it gets only a quarter step.
    float inputX = p->controller->playerInput.x;
    if (Sign(inputX) == lookAheadDirX && inputX != 0)
      targetLookAheadX = lookAheadDirX * lookAheadDstX;
    else
      targetLookAheadX = currentLookAheadX + (lookAheadDirX * lookAheadDstX - currentLookAheadX) / 4;
  }

  float dt = Time::deltaTime();
  if (camera) {
    // A reference, so each branch changes the camera itself. Clamp01 keeps a long frame from
    // overshooting: speed 10 over 0.2 s gives 2, cut to 1, which lands on the target size.
    float& s = camera->orthographicSize;
    if (isZooming)
      s = s + (ZoomSize - s) * Clamp01(zoomSpeed * dt);
    else if (timeCounting >= timeDelay && allowAutoZoomIn)
      s = s + (minSize - s) * Clamp01(speed * dt);
    else
      s = s + (maxSize - s) * Clamp01(speed * dt * 3);
  }

  // The velocity variable is kept between frames by SmoothDamp and must not be reset here.
  currentLookAheadX =
      SmoothDamp(currentLookAheadX, targetLookAheadX, smoothLookVelocityX, lookSmoothTimeX, dt);
  Vec3 here = gameObject().position();
  float y = SmoothDamp(here.y, focus.y, smoothVelocityY, verticalSmoothTime, dt);
  float x = focus.x + currentLookAheadX;
  // Taken after the zoom step, so the clamp fits this frame's view. With _min.x at -6 and a half
  // width of 10, x cannot go below 4.
  float half = CameraHalfWidth();
  float size = camera ? camera->orthographicSize : 0.f;
  x = x < _min.x + half ? _min.x + half : (x > _max.x - half ? _max.x - half : x);
  y = y < _min.y + size ? _min.y + size : (y > _max.y - size ? _max.y - size : y);
  if (!followY) y = here.y;
  gameObject().SetPosition({x, y, -10});
}

INKBLADE_COMPONENT(CameraFollow)
