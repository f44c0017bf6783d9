#pragma once
// The level-finished panel: the scrolls found in the level appear one after another, each with its
// sound, then the buttons; a boss level shows its own holder and the buttons. The last level offers no
// next one, and the buttons left close up in the middle of their row.
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"

class Menu_Gamefinish : public engine::Component {
 public:
  engine::ObjectRef Buttons, ScrollHolder, BossHolder;
  engine::ObjectRef scroll1, scroll2, scroll3;
  const engine::AudioClip* soundScroll1 = nullptr;
  const engine::AudioClip* soundScroll2 = nullptr;
  const engine::AudioClip* soundScroll3 = nullptr;

  void Awake() override;
  void Start() override;
  static void Declare(engine::TypeBuilder<Menu_Gamefinish>& t);

 private:
  void OfferNextLevelIfAny();
  engine::Task ShowInTurn();
};
