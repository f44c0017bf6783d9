#pragma once
// The heads-up display's counts and scroll slots: saved coins, lives and darts, and the level's three
// scrolls (empty until found; a scroll found now pops in). The slots follow the saved record of the
// level's scrolls, looked at again whenever the saved scroll count changes, and the scrolls' own calls.
#include "core/GameMenus.h"
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/ShownNumber.h"

class Menu_GUI : public engine::Component, public engine::HasInstance<Menu_GUI>, public IScrollSlots {
 public:
  engine::Ref<engine::UiText> coinText, liveTxt, dartTxt;
  engine::ObjectRef scrollGroup;
  engine::ObjectRef scroll1Anim, scroll2Anim, scroll3Anim;
  /// The slot's picture once its scroll is found (the slots show the empty look until then).
  const engine::Sprite* scrollFoundSprite = nullptr;
  bool isScroll1Collected = false, isScroll2Colltected = false, isScroll3Collected = false;
  bool firstPlay = true;
  float popTime = 0.4f;  ///< seconds of the pop of a scroll found now

  /// Scroll `ID` (1..3) was found: with `noAnimation` it shows found at once, else it pops in.
  void ScrollCollectAnim(int ID, bool noAnimation) override;
  bool IsScrollCollected(int ID) const;

  void Awake() override {
    Instance = this;
    engine::Current<IScrollSlots>::Set(*this);
  }
  void Start() override;
  void OnEnable() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<Menu_GUI>& t);

 private:
  engine::ObjectRef* Slot(int ID);
  bool* Collected(int ID);
  void ShowFound(engine::SceneObject& slot, const char* trigger);
  void Pop();
  void ShowSavedScrolls(bool noAnimation);
  ShownNumber coins_, lives_, darts_;
  engine::Ref<engine::Component> popping_;  // the slot popping in, while it does
  float popLeft_ = 0;
  int seenScrollCount_ = 0;
};
