#pragma once
// The player's health bar on the heads-up display: its fill object is scaled across by health / maximum.
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"

class Player;

class HealthBar : public engine::Component {
 public:
  engine::ObjectRef forceGroundSprite;  ///< the fill, scaled horizontally
  engine::Ref<Player> player;

  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<HealthBar>& t);

 private:
  int shownHealth_ = -1, shownMax_ = -1;
};
