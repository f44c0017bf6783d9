/*
 * Sends a dash press to the router and begins the cooldown only if the player starts dashing
 * during that call, since Dogge returns nothing to tell whether it took effect.
 */
#include "input/CooldownBtn.h"

#include <algorithm>

#include "core/GlobalValue.h"
#include "input/ControllerInput.h"
#include "player/Player.h"

void CooldownBtn::ApplyUpgrade() {
  reduceTime = GlobalValue::UpgradeItemPower("doggeRecharge");
  // A cooldown of 3 with a reduction of 2.9 gives 0.25 rather than 0.1.
  coolDown = std::max(coolDown - reduceTime, kLeastCoolDown);
}

void CooldownBtn::OnBtnPress() {
  const Player* player = LevelPlayer();
  if (!player || !ControllerInput::Instance) return;
  if (player->isUsingShield || player->isSkillAWorking || player->isSkillHidingWorking) return;
  if (!ReadyToPress()) return;
  const bool wasDogging = player->isDogging();
  ControllerInput::Instance->Dogge();
  if (!wasDogging && player->isDogging()) StartCoolDown();
}

void CooldownBtn::Declare(engine::TypeBuilder<CooldownBtn>& t) {
  DeclareCommon(t);
}

INKBLADE_COMPONENT(CooldownBtn)
