#pragma once
// The level's carrying platform: waits `delayStart` and then its `waitTime` before it sets off; it can
// wait for a first rider (`moveWhenPlayer`), be held by a lever (PlatformControllerSwitcher) or by the
// stop notifications, follow another object instead of waypoints, take its waypoints from the children
// of `Paths`, turn to face along its path, make a one-way trip that ends at its last point (and starts
// over from its first point when the player respawns), and draw its path as a line.
#include "core/GameState.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/ObjectRef.h"
#include "engine/render/Sprite.h"
#include "world/PlatformController.h"

class PlatformControllerNEW : public PlatformController, public IListener {
 public:
  PlatformControllerNEW() {
    speed = 3;
    waitTime = 1;
  }

  bool moveWhenPlayer = false;  ///< hold still until something first rides or is pushed
  bool autoMove = true;         ///< false: the platform never moves
  bool isLoop = true;           ///< false: a one-way trip that ends at the last point
  bool lookAtNextPoint = false;
  float lookAtOffset = 0;  ///< degrees added to the facing angle
  float speedLook = 1;     ///< turning factor, 0..1
  engine::ObjectRef followTarget;
  float delayStart = 0;
  engine::ObjectRef Paths;  ///< its active children are the waypoints (when there are two or more)
  const engine::AudioClip* soundEndPoint = nullptr;
  engine::Ref<engine::AudioSource> ASource;
  bool drawLine = false;
  float lineWidth = 0.2f;
  const engine::Sprite* lineMat = nullptr;
  float offsetLineZ = -1;

  engine::Vec3 firstPoint, lastPoint;
  bool isReverseMoving = false;
  bool isStanding = false;  ///< something rode or was pushed this frame
  bool isStop = true;
  bool isManualControl = false;  ///< a switcher decides when it moves
  float oldPercent = 0;
  int toWaypointIndex = 0;
  bool lookTempStop = false;

  bool isFinishedWays() const { return isFinishedWays_; }
  bool allowMoving() const { return allowMoving_; }
  void SetAllowMoving(bool allow) { allowMoving_ = allow; }

  void Play();
  void AllowLookAgain() { lookTempStop = false; }
  void IOnStopMovingOn() override { isStop = true; }
  void IOnStopMovingOff() override { isStop = false; }
  void IOnRespawn() override;

  void Start() override;
  void Update() override {}
  void LateUpdate() override;
  engine::Vec3 CalculatePlatformMovement() override;
  std::string DataProblem() const override;
  static void Declare(engine::TypeBuilder<PlatformControllerNEW>& t);

 protected:
  void OnPassengerFound() override;
  void OnPointReached() override;

 private:
  void TakeWaypointsFromPaths();
  void DrawPathLine();
  void Look();

  bool isFinishedWays_ = false;
  bool allowMoving_ = true;
  // Where a one-way trip starts over after a respawn.
  engine::Vec3 startPosition_, startEuler_;
  bool startMoveWhenPlayer_ = false;
};
