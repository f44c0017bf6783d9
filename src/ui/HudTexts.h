#pragma once
// Texts of the start screen and the game-over panel.
#include "engine/object/Component.h"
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
