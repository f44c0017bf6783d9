#pragma once
// A plain path follower that carries nothing (saws, moving traps). It can wait for Play(), start after a
// delay, be set up at run time by Init, and stop for good at the end of a one-way path.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Coroutine.h"
#include "engine/object/TypeRegistry.h"
#include "world/WaypointPath.h"

class SimplePathedMoving : public engine::Component, public WaypointPath {
 public:
  SimplePathedMoving() {
    speed = 1;
    waitTime = 0.5f;
  }

  bool use = true;
  bool manualControl = false;
  bool _manualControl = false;
  float delayOnStart = 0;
  const engine::AudioClip* soundWhenMoveNextTarget = nullptr;
  float playSoundWhenPlayerInRange = 8;
  bool loop = false;  ///< a back-and-forth path runs again and again; otherwise it ends at its last point
  bool isPlaying = false;

  /// Sets it up before its first frame (from code that adds it at run time).
  void Init(float _delay, float _speed, std::vector<engine::Vec3> _localWaypoints, bool _loop);
  void Play() { _manualControl = false; }

  void Start() override;
  void LateUpdate() override;
  static void Declare(engine::TypeBuilder<SimplePathedMoving>& t);

 private:
  engine::Task StartSequence();
  void OnPointReached();
};
