#pragma once
// Texts of the start screen, the game-over panel and a simple health and coin read-out for the
// heads-up display.
#include "core/GameMenus.h"
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"

class Menu_StartScreen : public engine::Component {
 public:
  engine::ObjectRef attempts, worldTxt;
  void Start() override;
  static void Declare(engine::TypeBuilder<Menu_StartScreen>& t) {
    t.Field("attempts", &Menu_StartScreen::attempts);
    t.Field("worldTxt", &Menu_StartScreen::worldTxt);
  }
};

class Menu_Gameover : public engine::Component {
 public:
  engine::ObjectRef attemptTxt;
  void OnEnable() override;
  void TryAgain();
  static void Declare(engine::TypeBuilder<Menu_Gameover>& t) {
    t.Field("attemptTxt", &Menu_Gameover::attemptTxt);
    t.Op("TryAgain", &Menu_Gameover::TryAgain);
  }
};

/// "♥ 100/100   ● 250": the player's health and the saved coins, refreshed each frame; the level's
/// scrolls found, as they are found.
class HudReadout : public engine::Component, public IScrollSlots {
 public:
  engine::ObjectRef healthTxt, coinTxt, livesTxt, scrollTxt;
  void Awake() override { engine::Current<IScrollSlots>::Set(*this); }
  void Start() override { ShowScrolls(); }
  void Update() override;
  void ScrollCollectAnim(int ID, bool noAnimation) override;
  static void Declare(engine::TypeBuilder<HudReadout>& t) {
    t.Field("healthTxt", &HudReadout::healthTxt);
    t.Field("coinTxt", &HudReadout::coinTxt);
    t.Field("livesTxt", &HudReadout::livesTxt);
    t.Field("scrollTxt", &HudReadout::scrollTxt);
  }

 private:
  void ShowScrolls();
  unsigned scrollSlots_ = 0;  // bit ID-1 for each slot filled
};
