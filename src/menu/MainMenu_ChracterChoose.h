#pragma once
// A character card of the chooser: locked cards are bought with coins (the price comes from the defaults
// holder for characters 2 and 3); an unlocked card is picked, and the picked character plays the next level.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/ui/UiText.h"

class MainMenu_ChracterChoose : public engine::Component {
 public:
  int characterID = 1;
  int price = 0;
  /// The template played when this card is picked.
  const engine::ObjectTemplate* character = nullptr;
  bool unlockDefault = false;
  engine::ObjectRef UnlockButton;
  engine::Ref<engine::UiText> pricetxt, state;
  const engine::AudioClip* pickSound = nullptr;
  bool isUnlock = false;
  engine::Ref<engine::Animator> anim;

  void Unlock();
  void Pick();
  /// "Picked" on the chosen card, "Choose" on the other unlocked ones.
  void ShowState();

  void Start() override;
  static void Declare(engine::TypeBuilder<MainMenu_ChracterChoose>& t);

 private:
  /// Characters 2 and 3 cost what the defaults holder says, when there is one.
  void TakeDefaultPrice();
};
