/*
 * Holds the pieces that steer or decorate the camera. CameraLookPoint and ZoomZone react to the
 * player's collider and act through CameraFollow: the first switches following off while a
 * coroutine moves the camera, the second only asks for another size. The parallax, menu and
 * chasing pieces work from camera or target positions on their own. The fade writes a colour
 * shared by the whole file, which Overlay hands to whoever draws it.
 */
#include "camera/CameraZones.h"

#include "camera/CameraFollow.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/base/Layers.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldRenderer.h"
#include "player/Player.h"
#include "ui/MenuManager.h"

using namespace engine;

namespace {
// Outlives the fade component that writes it, so OnDisable has to clear it.
Color g_fadeOverlay = Color::Clear();

::Player* PlayerOf(Collider2D& other) {
  // The collider may sit on a child of the player's object.
  return other.gameObject().GetComponentInParent<::Player>();
}
}  // namespace

// --- look point ---------------------------------------------------------------------------------

void CameraLookPoint::Declare(TypeBuilder<CameraLookPoint>& t) {
  t.Field("setCameraLimitMin", &CameraLookPoint::setCameraLimitMin);
  t.Field("setCameraLimitMax", &CameraLookPoint::setCameraLimitMax);
  t.Field("movePlayerToPoint", &CameraLookPoint::movePlayerToPoint);
  t.Field("activeGate", &CameraLookPoint::activeGate);
  t.Field("changeGameMusic", &CameraLookPoint::changeGameMusic);
  t.Field("soundShowUp", &CameraLookPoint::soundShowUp);
  t.Field("cameraMoveToSpeed", &CameraLookPoint::cameraMoveToSpeed);
  t.Field("cameraMoveBackSpeed", &CameraLookPoint::cameraMoveBackSpeed);
  t.Field("targetCameraLook", &CameraLookPoint::targetCameraLook);
  t.Field("limitMinPos", &CameraLookPoint::limitMinPos);
  t.Field("limitMaxPos", &CameraLookPoint::limitMaxPos);
  t.Field("movePlayerToPointPos", &CameraLookPoint::movePlayerToPointPos);
  t.Field("movePlayerSpeed", &CameraLookPoint::movePlayerSpeed);
  t.Field("delayGate", &CameraLookPoint::delayGate);
  t.Field("theGate", &CameraLookPoint::theGate);
  t.Field("newMusic", &CameraLookPoint::newMusic);
}

void CameraLookPoint::Start() {
  mainCamera = CameraFollow::Instance;
}

void CameraLookPoint::OnTriggerEnter2D(Collider2D& other) {
  if (isWorked || !mainCamera || !PlayerOf(other)) return;
  // Set before the coroutine starts, so entering again during its waits cannot start a second
  // look.
  isWorked = true;
  StartCoroutine(Look());
}

Task CameraLookPoint::Look() {
  // Everything kept across the waits below is a reference that knows when its target is gone.
  Ref<::Player> player = GameManager::Instance ? GameManager::Instance->Player.get() : nullptr;
  // Written straight to the live limits, because CameraFollow reads its limit fields only in
  // Start. The new left limit also decides where the camera returns to below.
  if (setCameraLimitMin && limitMinPos) mainCamera->_min.x = limitMinPos->position().x;
  if (setCameraLimitMax && limitMaxPos) mainCamera->_max.x = limitMaxPos->position().x;
  if (player) player->Frozen(true);
  if (MenuManager::Instance) MenuManager::Instance->TurnController(false);
  SoundManager::PlaySfx(soundShowUp);
  // Otherwise DoFollowPlayer would set the camera's position too and fight the moves below.
  mainCamera->SetIsFollowing(false);
  ObjectRef cam = &mainCamera->gameObject();
  mainCameraStartPoint = cam->position();
  SoundManager::PauseMusic(true);

  // Each phase moves a fraction a frame and ends on the frame after it arrived (or when the object goes).
  auto move = [](ObjectRef o, Vec3 from, Vec3 to, float rate) -> Task {
    // The parameters are copies held in the coroutine's frame, so they stay valid across the
    // waits. A rate of 2 takes half a second whatever the distance.
    float percent = 0;
    while (o) {
      percent = std::min(1.f, percent + Time::deltaTime() * rate);
      o->SetPosition(Lerp(from, to, percent));
      co_await NextFrame();
      if (percent >= 1) break;
    }
  };
  // Keeps the camera's own depth. Without a target the camera rests where it is for as long as the
  // move would take, one second at a rate of 1.
  Vec3 target = targetCameraLook ? Vec3{targetCameraLook->position().x, targetCameraLook->position().y,
                                        mainCameraStartPoint.z}
                                 : mainCameraStartPoint;
  co_await move(cam, mainCameraStartPoint, target, cameraMoveToSpeed);
  if (!mainCamera) co_return;
  // Returns to the spot where the view's left edge touches the limit: _min.x 20 and a half width
  // of 10 give x 30. Following then resumes from a place its clamp allows.
  Vec3 back = setCameraLimitMin ? Vec3{mainCamera->_min.x + mainCamera->CameraHalfWidth(),
                                       mainCameraStartPoint.y, mainCameraStartPoint.z}
                                : mainCameraStartPoint;
  co_await move(cam, target, back, cameraMoveBackSpeed);
  if (movePlayerToPoint && player && movePlayerToPointPos) {
    ObjectRef p = &player->gameObject();
    // Only x and z come from the point; the player keeps the height it had when the move began.
    Vec3 to{movePlayerToPointPos->position().x, p->position().y, movePlayerToPointPos->position().z};
    co_await move(p, p->position(), to, movePlayerSpeed);
  }
  if (activeGate && theGate) {
    theGate->SetActive(true);
    // The delay gives the gate time before control returns; with no gate there is no wait.
    co_await WaitForSeconds(delayGate);
  }
  if (changeGameMusic) SoundManager::PlayMusic(newMusic, 1.f);
  // The focus area stood still while following was off, so the first follow shifts it by the
  // player's whole move at once.
  if (mainCamera) mainCamera->SetIsFollowing(true);
  SoundManager::PauseMusic(false);
  if (player) player->Frozen(false);
  if (MenuManager::Instance) MenuManager::Instance->TurnController(true);
}

// --- zoom zone ----------------------------------------------------------------------------------

void ZoomZone::Declare(TypeBuilder<ZoomZone>& t) {
  t.Field("orthographicSize", &ZoomZone::orthographicSize);
}

// Asks on stay rather than on enter, so a zone that finds no CameraFollow tries again on the next
// call. isZooming ends the asking after one success.
void ZoomZone::OnTriggerStay2D(Collider2D& other) {
  if (isZooming || !PlayerOf(other)) return;
  if (auto* follow = FindObjectOfType<CameraFollow>()) {
    follow->ZoomIn(orthographicSize);
    isZooming = true;
  }
}

// Only a zone that started a zoom ends it, and clearing the flag lets the next visit zoom again.
void ZoomZone::OnTriggerExit2D(Collider2D& other) {
  if (!isZooming || !PlayerOf(other)) return;
  if (auto* follow = FindObjectOfType<CameraFollow>()) follow->ZoomOut();
  isZooming = false;
}

// --- parallax and layers ------------------------------------------------------------------------

void FollowPlayerOffset::Start() {
  originalThis = gameObject().position();
  if (Camera* c = Camera::main()) originalCamera = c->gameObject().position();
}

// Works from the two starting points instead of adding up steps, so no error builds up. speed is a
// percentage of the camera's travel: at 50, a camera 10 units on moves this object 5. Depth is
// left alone.
void FollowPlayerOffset::Update() {
  Camera* c = Camera::main();
  if (!c) return;
  newPos = c->gameObject().position() - originalCamera;
  Vec3 own = gameObject().position();
  gameObject().SetPosition(
      {originalThis.x + newPos.x * speed * 0.01f, originalThis.y + newPos.y * speed * 0.01f, own.z});
}

void SetLayerFollowPlayer::Start() {
  // Gathered once, so renderers added to the object later keep their own layer.
  for (auto* r : gameObject().GetComponentsInChildren<Renderer>(true)) renderers_.push_back(r);
}

void SetLayerFollowPlayer::Update() {
  if (!GameManager::Instance || !GameManager::Instance->Player) return;
  // The name of the player's object layer is used as a sorting layer name, so both sets need
  // matching names. Doing it each Update follows a player who changes layer.
  const std::string& layer = Layers::LayerToName(GameManager::Instance->Player->gameObject().layer());
  for (auto& r : renderers_)
    if (r) r->sortingLayer = layer;
}

// --- menu camera, chasing camera, fade ---------------------------------------------------------

void CameraAutoZoomInOutUI::Declare(TypeBuilder<CameraAutoZoomInOutUI>& t) {
  t.Field("speed", &CameraAutoZoomInOutUI::speed);
  t.Field("minSize", &CameraAutoZoomInOutUI::minSize);
  t.Field("maxSize", &CameraAutoZoomInOutUI::maxSize);
}

void CameraAutoZoomInOutUI::Start() {
  StartCoroutine(Breathe());
}

// Runs until the camera is gone, swapping direction after each full pass. At speed 0.5 a pass from
// minSize to maxSize takes two seconds.
Task CameraAutoZoomInOutUI::Breathe() {
  Ref<Camera> camera = gameObject().GetComponent<Camera>();
  bool out = true;
  while (camera) {
    float percent = 0;
    for (;;) {
      percent = std::min(1.f, percent + Time::deltaTime() * speed);
      camera->orthographicSize = out ? Lerp(minSize, maxSize, percent) : Lerp(maxSize, minSize, percent);
      co_await NextFrame();
      // Tested after the wait, since the camera may have gone meanwhile and the next pass would
      // write to it.
      if (percent >= 1 || !camera) break;
    }
    out = !out;
  }
}

void CameraController::Declare(TypeBuilder<CameraController>& t) {
  t.Field("target", &CameraController::target);
  t.Field("trackingSpeed", &CameraController::trackingSpeed);
}

void CameraController::Start() {
  if (!target) target = Find("Character");
}

void CameraController::Update() {
  if (!target) return;
  // Aims one unit to the right of the target at a fixed depth. With trackingSpeed 2 and a 60th of
  // a second, the camera covers a tenth of the gap.
  Vec3 to{target->position().x + 1, target->position().y, -15};
  gameObject().SetPosition(Lerp(gameObject().position(), to, Clamp01(trackingSpeed * 3 * Time::deltaTime())));
}

void CameraFadeInEffect::Declare(TypeBuilder<CameraFadeInEffect>& t) {
  t.Field("color", &CameraFadeInEffect::color);
  t.Field("time", &CameraFadeInEffect::time);
}

Color CameraFadeInEffect::Overlay() {
  return g_fadeOverlay;
}

// Sets the overlay at once, so the full colour is in place before the first Update.
void CameraFadeInEffect::Start() {
  colorLerp = color;
  currentTime = 0;
  g_fadeOverlay = colorLerp;
}

void CameraFadeInEffect::Update() {
  currentTime += Time::deltaTime();
  // A time of 0 or less counts as finished, which avoids dividing by zero. With time 2, half a
  // second in is a quarter of the way to clear.
  colorLerp = Lerp(color, Color::Clear(), Clamp01(time > 0 ? currentTime / time : 1));
  g_fadeOverlay = colorLerp;
  // Removes the whole object, not just this component, so nothing else that must last belongs on
  // it.
  if (currentTime > time) Destroy(gameObject());
}

void CameraFadeInEffect::OnDisable() {
  g_fadeOverlay = Color::Clear();
}

INKBLADE_COMPONENT(CameraLookPoint)
INKBLADE_COMPONENT(ZoomZone)
INKBLADE_COMPONENT(FollowPlayerOffset)
INKBLADE_COMPONENT(SetLayerFollowPlayer)
INKBLADE_COMPONENT(CameraAutoZoomInOutUI)
INKBLADE_COMPONENT(CameraController)
INKBLADE_COMPONENT(CameraFadeInEffect)
