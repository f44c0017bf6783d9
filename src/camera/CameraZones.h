#pragma once
// Pieces around the level camera: a one-time look at a point of interest, zoom zones, parallax layers
// that follow the camera, renderers kept in the player's sorting layer, menu camera breathing, a simple
// chasing camera and a screen fade-in.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/WorldRenderer.h"

class CameraLookPoint : public engine::Component {
 public:
  bool setCameraLimitMin = true, setCameraLimitMax = true, movePlayerToPoint = true, activeGate = true,
       changeGameMusic = true;
  const engine::AudioClip* soundShowUp = nullptr;
  float cameraMoveToSpeed = 1;
  float cameraMoveBackSpeed = 2;
  engine::ObjectRef targetCameraLook, limitMinPos, limitMaxPos, movePlayerToPointPos;
  float movePlayerSpeed = 1.5f;
  float delayGate = 1;
  engine::ObjectRef theGate;
  const engine::AudioClip* newMusic = nullptr;
  engine::Vec3 mainCameraStartPoint;
  engine::Ref<class CameraFollow> mainCamera;
  bool isWorked = false;

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<CameraLookPoint>& t);

 private:
  engine::Task Look();
};

class ZoomZone : public engine::Component {
 public:
  float orthographicSize = 2.5f;
  bool isZooming = false;
  void OnTriggerStay2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<ZoomZone>& t);
};

class FollowPlayerOffset : public engine::Component {
 public:
  float speed = 1;
  engine::Vec3 originalThis, originalCamera, newPos;
  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<FollowPlayerOffset>& t) {
    t.Field("speed", &FollowPlayerOffset::speed);
  }
};

class SetLayerFollowPlayer : public engine::Component {
 public:
  void Start() override;
  void Update() override;

 private:
  std::vector<engine::Ref<engine::Renderer>> renderers_;
};

class CameraAutoZoomInOutUI : public engine::Component {
 public:
  float speed = 1, minSize = 4, maxSize = 5;
  void Start() override;
  static void Declare(engine::TypeBuilder<CameraAutoZoomInOutUI>& t);

 private:
  engine::Task Breathe();
};

class CameraController : public engine::Component {
 public:
  engine::ObjectRef target;
  float trackingSpeed = 2;
  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<CameraController>& t);
};

class CameraFadeInEffect : public engine::Component {
 public:
  engine::Color color{0, 0, 0, 1};
  float time = 1;
  float currentTime = 0;
  engine::Color colorLerp;
  /// The overlay colour drawn over the whole screen now (transparent when no fade runs).
  static engine::Color Overlay();
  void Start() override;
  void Update() override;
  void OnDisable() override;
  static void Declare(engine::TypeBuilder<CameraFadeInEffect>& t);
};
