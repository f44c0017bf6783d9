#pragma once
// The door key icon of the heads-up display: dim while the key is not held, lit once taken, dim again
// when a door uses it. An Animator on the icon hears the bools "got" and "get" and the trigger "use".
#include "core/GameMenus.h"
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"

class KeyUI : public engine::Component, public engine::HasInstance<KeyUI>, public IKeyIcon {
 public:
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::UiImage> icon;
  const engine::Sprite* heldSprite = nullptr;
  const engine::Sprite* emptySprite = nullptr;

  void Get() override;
  void Used() override;
  void Awake() override;
  void OnEnable() override;
  static void Declare(engine::TypeBuilder<KeyUI>& t);

 private:
  void ShowHeld(bool held);
};
