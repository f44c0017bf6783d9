#pragma once
// Game-wide settings that survive scene changes: frame rate, screen resolution, the frame-time overlay
// and the store page.
#include <string>

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/TypeRegistry.h"

namespace engine {
class UiText;
}

class GameMode : public engine::Component, public engine::HasInstance<GameMode> {
 public:
  bool showInfor = true;
  int setFPS = 60;
  bool setScreenResolution = true;
  engine::Vec2 screenResolution{1280, 720};
  float deltaTime = 0;
  std::string androidLink;
  int rateRewarded = 200;
  bool showPassLevelButton = false;

  /// The overlay's label: frame time and rate.
  std::string InfoText() const;
  void OpenStoreLink();
  void OpenFacebook() {}
  void OpenGooglePlayLink() {}

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  static void Declare(engine::TypeBuilder<GameMode>& t);

 private:
  engine::Ref<engine::UiText> infoLabel_;
  engine::Ref<engine::UiText> resolutionLabel_;
};
