#pragma once
// The splash: waits, then loads the next scene behind its progress bar.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

class FlashScene : public engine::Component {
 public:
  std::string sceneLoad = "scene name";
  float delay = 2;
  engine::Ref<engine::UiSlider> slider;
  engine::Ref<engine::UiText> progressText;

  void Start() override;
  static void Declare(engine::TypeBuilder<FlashScene>& t);

 private:
  engine::Task WaitThenLoad();
};
