#pragma once
// The speech bubble of a talking character (template "GUI/DialogueBox"): a background picture with a
// wrapped line of text, kept over a point of the world and faded in and out as a whole.
#include <string>

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

class DialogueBox : public engine::Component {
 public:
  engine::Ref<engine::UiImage> TextPanel;  ///< the background (this object's own when not set)
  engine::Ref<engine::UiText> DialogueText;
  engine::Ref<engine::UiGroup> group;  ///< the bubble's opacity (this object's own when not set)
  engine::Vec2 worldPosition;          ///< the world point the bubble stands over

  void ChangeText(const std::string& newText);
  void ChangeColor(engine::Color backgroundColor, engine::Color textColor);
  void FadeIn(float duration);
  void FadeOut(float duration);

  void Awake() override;
  void LateUpdate() override;
  static void Declare(engine::TypeBuilder<DialogueBox>& t);
};
