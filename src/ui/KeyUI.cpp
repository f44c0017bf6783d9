/*
 * Shows whether the key is held in two ways side by side: animator parameters and a swap of two
 * sprites. Get and Used react to the moment of change, while OnEnable restores the look from the
 * game manager's state.
 */
#include "ui/KeyUI.h"

#include "core/GameManager.h"

using namespace engine;

namespace {
// The icon's animation may leave out parameters it does not use.
void SetBool(Animator* anim, const char* name, bool value) {
  if (anim && anim->HasParameter(name)) anim->SetBool(name, value);
}
}  // namespace

void KeyUI::Declare(TypeBuilder<KeyUI>& t) {
  t.Field("anim", &KeyUI::anim);
  t.Field("icon", &KeyUI::icon);
  t.Field("heldSprite", &KeyUI::heldSprite);
  t.Field("emptySprite", &KeyUI::emptySprite);
  t.Op("Get", &KeyUI::Get);
  t.Op("Used", &KeyUI::Used);
}

void KeyUI::Awake() {
  Instance = this;
  engine::Current<IKeyIcon>::Set(*this);
  if (!anim) anim = gameObject().GetComponent<Animator>();
  if (!icon) icon = gameObject().GetComponent<UiImage>();
}

void KeyUI::OnEnable() {
  if (!GameManager::Instance) return;
  // Read again each time the icon is enabled, so a change made while it was hidden still shows.
  const bool held = GameManager::Instance->isHasKey();
  SetBool(anim.get(), "got", held);
  ShowHeld(held);
}

void KeyUI::Get() {
  SetBool(anim.get(), "get", true);
  ShowHeld(true);
}

void KeyUI::Used() {
  // The trigger plays the use animation; both bools are then cleared, because the key may have
  // been shown through OnEnable ("got") or through Get ("get").
  if (anim && anim->HasParameter("use")) anim->SetTrigger("use");
  SetBool(anim.get(), "get", false);
  SetBool(anim.get(), "got", false);
  ShowHeld(false);
}

void KeyUI::ShowHeld(bool held) {
  // Without both sprites the image is left alone, and the animator alone carries the state.
  if (icon && heldSprite && emptySprite) icon->sprite = held ? heldSprite : emptySprite;
}

INKBLADE_COMPONENT(KeyUI)
