/*
 * Holds two level markers that also describe themselves through Landmark. GameFinishFlag reports
 * the finish to GameManager when the player touches it. LevelCameraBounds copies its four limits
 * into CameraFollow during Awake.
 */
#include "world/GameFinishFlag.h"

#include "camera/CameraFollow.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/object/Object.h"
#include "engine/physics/Collider2D.h"
#include "player/Player.h"

using namespace engine;

void GameFinishFlag::OnTriggerEnter2D(Collider2D& other) {
  if (!other.gameObject().GetComponentInParent<Player>()) return;
  // Without a level run, or once it is finished, the touch does nothing and the flag stays in
  // place.
  if (!GameManager::Instance || GameManager::Instance->State == GameState::Finish) return;
  GameManager::Instance->GameFinish(0);
  SoundManager::PlaySfx(sound, 0.5f);
  Destroy(*this);  // the flag fires once
}

void LevelCameraBounds::Declare(TypeBuilder<LevelCameraBounds>& t) {
  t.Field("limitLeft", &LevelCameraBounds::limitLeft);
  t.Field("limitRight", &LevelCameraBounds::limitRight);
  t.Field("limitDown", &LevelCameraBounds::limitDown);
  t.Field("limitUp", &LevelCameraBounds::limitUp);
}

// A default-built instance serves as the yardstick for limitsSet: limitRight 80 with the rest
// untouched counts as set, while data that repeats all four defaults counts as not set.
LevelLandmark LevelCameraBounds::Landmark() const {
  const LevelCameraBounds defaults;
  const bool set = limitLeft != defaults.limitLeft || limitRight != defaults.limitRight ||
                   limitDown != defaults.limitDown || limitUp != defaults.limitUp;
  return {.kind = LevelLandmark::Kind::CameraLimits,
          .left = limitLeft,
          .right = limitRight,
          .down = limitDown,
          .up = limitUp,
          .limitsSet = set};
}

// Falls back to a scene search in case CameraFollow has not set its Instance yet; with no camera
// at all the limits go nowhere.
void LevelCameraBounds::Awake() {
  // The level is created before the camera's first frame, which turns these into its active limits.
  CameraFollow* follow =
      CameraFollow::Instance ? CameraFollow::Instance.get() : FindObjectOfType<CameraFollow>();
  if (!follow) return;
  follow->limitLeft = limitLeft;
  follow->limitRight = limitRight;
  follow->limitDown = limitDown;
  follow->limitUp = limitUp;
}

INKBLADE_COMPONENT(GameFinishFlag)
INKBLADE_COMPONENT(LevelCameraBounds)
