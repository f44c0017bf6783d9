#pragma once
// The level camera: follows the player inside a focus area with look-ahead, eases vertically, keeps to
// the level's limits, zooms in when the player idles and to a fixed size inside zoom zones.
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/TypeRegistry.h"

namespace engine {
class Camera;
}

class CameraFollow : public engine::Component, public engine::HasInstance<CameraFollow> {
 public:
  struct FocusArea {
    engine::Vec2 centre, velocity;
    float left = 0, right = 0, top = 0, bottom = 0;
    FocusArea() = default;
    FocusArea(engine::Rect bounds, engine::Vec2 size);
    void Update(engine::Rect bounds);
  };

  bool followY = false;
  float limitLeft = -6, limitRight = 1000, limitDown = -3, limitUp = 1000;
  float verticalOffset = 0;
  float lookAheadDstX = 0;
  float lookSmoothTimeX = 0;
  float verticalSmoothTime = 0;
  engine::Vec2 focusAreaSize{};
  bool allowAutoZoomIn = false;
  float timeDelay = 3;
  float speed = 10;
  float minPercent = 80;
  float zoomSpeed = 1;

  engine::Vec2 _min, _max;
  FocusArea focusArea;
  float currentLookAheadX = 0, targetLookAheadX = 0, lookAheadDirX = 0, smoothLookVelocityX = 0,
        smoothVelocityY = 0;
  float maxSize = 0, minSize = 0;
  float timeCounting = 0;
  bool isZooming = false;
  float ZoomSize = 0;
  engine::Ref<engine::Camera> camera;
  bool manualControl = false;

  bool isFollowing() const { return following_; }
  void SetIsFollowing(bool following) { following_ = following; }
  /// Half the visible width in world units.
  float CameraHalfWidth() const;
  void DoFollowPlayer();
  void ZoomIn(float value);
  void ZoomOut();

  void Awake() override { Instance = this; }
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  static void Declare(engine::TypeBuilder<CameraFollow>& t);

 private:
  bool following_ = false;
  bool started_ = false;
};
