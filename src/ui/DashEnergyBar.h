#pragma once
// The dash energy on the heads-up display: shown only while the player's dash uses energy, its fill
// scaled across by the energy left over the energy the level started with.
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"

class Player;

class DashEnergyBar : public engine::Component {
 public:
  engine::ObjectRef bar;   ///< the whole bar, hidden while the dash is unlimited
  engine::ObjectRef fill;  ///< scaled horizontally
  engine::Ref<Player> player;

  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<DashEnergyBar>& t);

 private:
  float full_ = 0, shown_ = -1;
};
