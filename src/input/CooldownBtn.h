#pragma once
// The dash button: L, the gamepad's right shoulder or a touch dash through the router, then wait out the
// cooldown. The shop's "doggeRecharge" upgrade shortens the cooldown, never below kLeastCoolDown.
#include "input/CoolDownButton.h"

class CooldownBtn : public CoolDownButton {
 public:
  /// The shortest dash cooldown an upgrade can give, seconds: a cooldown at or below zero would let
  /// the dash repeat every frame.
  static constexpr float kLeastCoolDown = 0.25f;

  /// Dashes unless the player shields, uses skill A or hides; a dash the player refuses (already
  /// dashing, holding down, sliding into the wall) starts no cooldown.
  void OnBtnPress() override;
  static void Declare(engine::TypeBuilder<CooldownBtn>& t);

 protected:
  engine::InputAction* KeyAction(GameplayControl::PlayerControlActions map) const override {
    return map.Dash();
  }
  void ApplyUpgrade() override;
};
