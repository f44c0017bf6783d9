/*
 * Fills text labels from the saved progress and the player's state. The labels are plain object
 * references reached by a "SetText" message, so these components do not depend on a label's type.
 * The start screen and game-over panel write when they start or open, and the read-out rewrites
 * health, coins and lives each frame.
 */
#include "ui/HudTexts.h"

#include "core/GameManager.h"
#include "core/GlobalValue.h"
#include "core/LevelMapType.h"
#include "player/Player.h"

using namespace engine;

namespace {
void SetText(ObjectRef& label, const std::string& text) {
  if (label) label->SendMessage("SetText", text);
}
}  // namespace

void Menu_StartScreen::Start() {
  // A level number of -1 marks a test run, which has no level number or attempt count to show.
  if (GlobalValue::levelPlaying == -1) {
    SetText(worldTxt, "TEST GAMEPLAY");
    SetText(attempts, "");
  } else {
    SetText(worldTxt, "LEVEL: " + std::to_string(GlobalValue::levelPlaying));
    SetText(attempts, "ATTEMPTS: " + std::to_string(GlobalValue::Attempt()));
  }
  // A pending notice takes the place of the attempts line and is cleared at once, so it appears on
  // one start screen only.
  if (!LevelManager::notice.empty()) {
    SetText(attempts, LevelManager::notice);
    LevelManager::notice.clear();
  }
}

void Menu_Gameover::OnEnable() {
  SetText(attemptTxt, "Attempt: " + std::to_string(GlobalValue::Attempt()));
}

void Menu_Gameover::TryAgain() {
  if (GameManager::Instance) GameManager::Instance->ResetLevel();
}

void HudReadout::Update() {
  if (GameManager::Instance && GameManager::Instance->Player) {
    const Player& p = *GameManager::Instance->Player;
    SetText(healthTxt, "HP " + std::to_string(std::max(p.Health(), 0)) + "/" + std::to_string(p.maxHealth));
  }
  SetText(coinTxt, std::to_string(GlobalValue::SavedCoins()));
  SetText(livesTxt, "x" + std::to_string(GlobalValue::SaveLives()));
}

void HudReadout::ScrollCollectAnim(int ID, bool /*noAnimation*/) {
  // ID 3 sets bit 2, the value 4. A repeated ID changes nothing, and one outside 1 to 3 is
  // ignored.
  if (ID >= 1 && ID <= 3) scrollSlots_ |= 1u << (ID - 1);
  ShowScrolls();
}

void HudReadout::ShowScrolls() {
  std::string slots;
  // With scrolls 1 and 3 found the mask is 5 and the text becomes "#-#".
  for (int i = 0; i < 3; ++i) slots += (scrollSlots_ & (1u << i)) ? "#" : "-";
  SetText(scrollTxt, "SCROLLS " + slots);
}

INKBLADE_COMPONENT(Menu_StartScreen)
INKBLADE_COMPONENT(Menu_Gameover)
INKBLADE_COMPONENT(HudReadout)
