#pragma once
// A full-screen picture that fades in (to black or a colour) and out, over the whole interface.
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"

class BlackScreenUI : public engine::Component {
 public:
  static inline engine::Ref<BlackScreenUI> instance;
  engine::Ref<engine::UiGroup> canvas;  ///< the panel's opacity
  engine::Ref<engine::UiImage> image;   ///< the panel's picture, whose colour is set

  void Show(float timer);
  void Show(float timer, engine::Color _color);
  void Hide(float timer);
  void Awake() override;
  void Start() override;
  static void Declare(engine::TypeBuilder<BlackScreenUI>& t);
};
