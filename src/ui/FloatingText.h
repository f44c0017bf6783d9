#pragma once
// Short texts shown over a point of the world ("+100", "LOCKED"): the manager takes a pooled copy of the
// floating-text template, puts it on the menus' canvas and hands it the text; the text then follows its
// world point while the camera moves. How it goes away is the template's own (an AutoDisable).
#include <string>

#include "core/FloatingTextParameter.h"
#include "core/GameMenus.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"


/// Puts `rect` (a widget under the menus' canvas) over the world point `world` as the main camera sees it.
void PlaceOverWorldPoint(engine::UiRect& rect, engine::Vec2 world);

class FloatingText : public engine::Component {
 public:
  engine::Ref<engine::UiText> floatingText;
  engine::Vec2 currentPos;  ///< the world point it stands over

  void SetText(const std::string& text, engine::Color color);
  void SetText(const std::string& text, engine::Color color, engine::Vec2 worldPos);
  /// Puts the text over currentPos as the main camera sees it now.
  void Place();
  void LateUpdate() override { Place(); }
  static void Declare(engine::TypeBuilder<FloatingText>& t);

 private:
  engine::UiText* Label();
};

class FloatingTextManager : public engine::Component,
                            public engine::HasInstance<FloatingTextManager>,
                            public IFloatingText {
 public:
  const engine::ObjectTemplate* FloatingText = nullptr;

  void ShowText(const FloatingTextParameter& para, engine::Vec2 ownerPosition);
  void ShowText(const std::string& text, engine::Vec2 worldPosition, engine::Color color) override;

  void Awake() override {
    Instance = this;
    engine::Current<IFloatingText>::Set(*this);
  }
  static void Declare(engine::TypeBuilder<FloatingTextManager>& t);

 private:
  const engine::ObjectTemplate* Template() const;
};
