/*
 * Plays the level-finished panel as one timed sequence: Awake hides the button row and Start
 * launches the ShowInTurn coroutine. That coroutine first settles which buttons the row offers,
 * picks the scroll or the boss holder, and then reveals the found scrolls with pauses between
 * them. What it shows comes from the saved scroll record, the level being played and the level
 * map's type. Object references left unset are skipped.
 */
#include "ui/Menu_Gamefinish.h"

#include <vector>

#include "core/GlobalValue.h"
#include "core/LevelMapType.h"
#include "core/SoundManager.h"
#include "engine/ui/UiRect.h"

using namespace engine;

namespace {
void Show(ObjectRef& o, bool show) {
  if (o) o->SetActive(show);
}

// The shown buttons of the row stand centred on it, so a lone Replay is not left off to one side.
void CentreShownButtons(SceneObject& row) {
  // Hidden children are left out of the average, so this has to run after the buttons have been
  // switched on or off.
  std::vector<UiRect*> shown;
  for (SceneObject* child : row.children())
    if (auto* rect = child->activeSelf() ? child->GetComponent<UiRect>() : nullptr) shown.push_back(rect);
  if (shown.empty()) return;
  float middle = 0;
  // With buttons at 0 and 100 left showing, the middle is 50 and they move to -50 and 50, their
  // spacing unchanged.
  for (UiRect* rect : shown) middle += rect->anchoredPosition.x / float(shown.size());
  for (UiRect* rect : shown) rect->anchoredPosition.x -= middle;
}
}  // namespace

void Menu_Gamefinish::Declare(TypeBuilder<Menu_Gamefinish>& t) {
  t.Field("Buttons", &Menu_Gamefinish::Buttons);
  t.Field("ScrollHolder", &Menu_Gamefinish::ScrollHolder);
  t.Field("BossHolder", &Menu_Gamefinish::BossHolder);
  t.Field("scroll1", &Menu_Gamefinish::scroll1);
  t.Field("scroll2", &Menu_Gamefinish::scroll2);
  t.Field("scroll3", &Menu_Gamefinish::scroll3);
  t.Field("soundScroll1", &Menu_Gamefinish::soundScroll1);
  t.Field("soundScroll2", &Menu_Gamefinish::soundScroll2);
  t.Field("soundScroll3", &Menu_Gamefinish::soundScroll3);
}

void Menu_Gamefinish::Awake() {
  Show(Buttons, false);
}

void Menu_Gamefinish::Start() {
  StartCoroutine(ShowInTurn());
}


void Menu_Gamefinish::OfferNextLevelIfAny() {
  SceneObject* next = Buttons ? Buttons->FindChild("Next") : nullptr;
  if (!next) return;
  next->SetActive(LevelManager::Exists(GlobalValue::levelPlaying + 1));
  CentreShownButtons(*Buttons.get());
}

Task Menu_Gamefinish::ShowInTurn() {
  // A scene without a LevelMapType instance counts as an ordinary level.
  const bool boss = LevelMapType::Instance && LevelMapType::Instance->levelType == LEVELTYPE::BossFight;
  OfferNextLevelIfAny();
  Show(ScrollHolder, !boss);
  Show(BossHolder, boss);
  Show(Buttons, true);
  Show(scroll1, false);
  Show(scroll2, false);
  Show(scroll3, false);
  co_await WaitForSeconds(0.5f);
  if (boss) {
    co_await WaitForSeconds(2);
    Show(Buttons, true);
    co_return;
  }
  ObjectRef* icons[] = {&scroll1, &scroll2, &scroll3};
  const AudioClip* sounds[] = {soundScroll1, soundScroll2, soundScroll3};
  for (int n = 1; n <= 3; ++n) {
    // Scrolls are numbered from 1 and the arrays from 0. A scroll not found costs no wait: with 1
    // and 3 found, they appear at 0.5 and 1.5 seconds.
    if (!GlobalValue::IsScrollLevelAte(n)) continue;
    Show(*icons[n - 1], true);
    SoundManager::PlaySfx(sounds[n - 1]);
    co_await WaitForSeconds(1);
  }
  Show(Buttons, true);
}

INKBLADE_COMPONENT(Menu_Gamefinish)
