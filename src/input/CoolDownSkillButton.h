#pragma once
// A skill button: skill A (P, the gamepad's right trigger), skill B (touch only) or hiding (H, the
// gamepad's left shoulder). Only a skill that starts begins the cooldown, which then waits for the skill
// to end. Pressed while hidden, the hiding button ends the hiding at once and leaves its cooldown alone.
// The shop's "skillRecharge" (A) and "hidingRecharge" (Hide) upgrades shorten the cooldown, never below
// kLeastCoolDown.
#include "input/CoolDownButton.h"
#include "player/Player.h"

class CoolDownSkillButton : public CoolDownButton {
 public:
  /// The shortest skill cooldown, seconds, whatever the data or the upgrade say.
  static constexpr float kLeastCoolDown = 3;

  SkillAction skillAction = SkillAction::A;

  void OnBtnPress() override;
  static void Declare(engine::TypeBuilder<CoolDownSkillButton>& t);

 protected:
  engine::InputAction* KeyAction(GameplayControl::PlayerControlActions map) const override;
  void ApplyUpgrade() override;
  bool Holds(const Player& player) const override;

 private:
  bool BeginSkill() const;
};
