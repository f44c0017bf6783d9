/*
 * Ties one button to skill A, skill B or hiding through skillAction, which picks the key, the shop
 * upgrade, the flag that freezes the cooldown and the router call. The router's bool answer
 * decides whether the cooldown begins.
 */
#include "input/CoolDownSkillButton.h"

#include <algorithm>

#include "core/GlobalValue.h"
#include "input/ControllerInput.h"

engine::InputAction* CoolDownSkillButton::KeyAction(GameplayControl::PlayerControlActions map) const {
  switch (skillAction) {
    case SkillAction::A:
      return map.PowerSkill();
    case SkillAction::Hide:
      return map.Hide();
    case SkillAction::B:
      break;
  }
  return nullptr;
}

void CoolDownSkillButton::ApplyUpgrade() {
  if (skillAction == SkillAction::A) reduceTime = GlobalValue::UpgradeItemPower("skillRecharge");
  if (skillAction == SkillAction::Hide) reduceTime = GlobalValue::UpgradeItemPower("hidingRecharge");
  // A cooldown of 10 with a reduction of 8 gives max(2, 3) = 3. Skill B has no upgrade of its own,
  // so its reduceTime stays as the data set it.
  coolDown = std::max(coolDown - reduceTime, kLeastCoolDown);
}

// Skill B has no running flag here, so its cooldown counts from the press on.
bool CoolDownSkillButton::Holds(const Player& player) const {
  return (skillAction == SkillAction::A && player.isSkillAWorking) ||
         (skillAction == SkillAction::Hide && player.isSkillHidingWorking);
}

void CoolDownSkillButton::OnBtnPress() {
  ControllerInput* router = ControllerInput::Instance.get();
  const Player* player = LevelPlayer();
  if (!router || !player) return;
  // This comes before the ready check because a hide begun here has its cooldown frozen, and
  // ReadyToPress would refuse the press that ends it.
  if (skillAction == SkillAction::Hide && player->isSkillHidingWorking) {
    router->SkillActionHideOff();
    return;
  }
  if (ReadyToPress() && BeginSkill()) StartCoolDown();
}

bool CoolDownSkillButton::BeginSkill() const {
  ControllerInput& router = *ControllerInput::Instance;
  switch (skillAction) {
    case SkillAction::A:
      return router.SkillActionA();
    case SkillAction::B:
      return router.SkillActionB();
    case SkillAction::Hide:
      return router.SkillActionHide();
  }
  return false;
}

void CoolDownSkillButton::Declare(engine::TypeBuilder<CoolDownSkillButton>& t) {
  DeclareCommon(t);
  t.Field("skillAction", &CoolDownSkillButton::skillAction);
}

INKBLADE_COMPONENT(CoolDownSkillButton)
