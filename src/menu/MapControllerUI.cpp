/*
 * Turns a strip of level pages in whole steps and keeps the dots and arrow buttons in line with
 * it. currentPos (the page, from 0) and newPosX (the strip's offset, from 0 down to Limit())
 * describe the same page and must change together. SetCurrentWorld applies both at once; Next and
 * Pre change them at the press and leave the visible move to TurnPage. allowPressButton keeps a
 * second press from changing them in between.
 */
#include "menu/MapControllerUI.h"

#include <algorithm>

#include "core/GlobalValue.h"
#include "core/LevelMapType.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/UiRect.h"

using namespace engine;

namespace {
constexpr float kFadeTime = 0.1f;
const Color kDot{1, 1, 1, 0.5f};
const Color kCurrentDot{1, 0.92156863f, 0.015686275f, 1};
}  // namespace

void MapControllerUI::Declare(TypeBuilder<MapControllerUI>& t) {
  t.Field("BlockLevel", &MapControllerUI::BlockLevel);
  t.Field("howManyBlocks", &MapControllerUI::howManyBlocks).Min(1);
  t.Field("step", &MapControllerUI::step);
  t.Field("levelPerBlock", &MapControllerUI::levelPerBlock).Min(1);
  t.Field("Dots", &MapControllerUI::Dots);
  t.Field("music", &MapControllerUI::music);
  t.Field("btnNext", &MapControllerUI::btnNext);
  t.Field("btnPre", &MapControllerUI::btnPre);
  t.Field("fade", &MapControllerUI::fade);
  t.Op("Next", &MapControllerUI::Next);
  t.Op("Pre", &MapControllerUI::Pre);
  t.Op("UnlockAllLevels", &MapControllerUI::UnlockAllLevels);
}

// With 10 levels to a page and 3 pages, level 11 gives 10 / 10 + 1 = 2, and level 1010 gives 101,
// which is clamped to 3.
int MapControllerUI::OpeningPage(int levelHighest) const {
  // Page n holds levels (n-1)*levelPerBlock+1 to n*levelPerBlock, so the 10th level is on page 1.
  return std::clamp((levelHighest - 1) / levelPerBlock + 1, 0, howManyBlocks);
}

void MapControllerUI::OnEnable() {
  SoundManager::PlayMusic(music, true);
  Log::Warning("ON ENALBE");
  // Reset on each opening, so a page turn that did not finish cannot leave Next and Pre ignored.
  allowPressButton = true;
  SetCurrentWorld(OpeningPage(LevelManager::HighestPlayable(GlobalValue::LevelHighest())));
}

void MapControllerUI::OnDisable() {
  if (SoundManager::Instance) SoundManager::PlayMusic(SoundManager::Instance->musicsGame, true);
}

void MapControllerUI::SetCurrentWorld(int world) {
  currentPos = std::max(world - 1, 0);
  // With a step of 720 and 3 pages, world 2 gives currentPos 1 and offset -720, and Limit() is
  // -1440. The clamp needs Limit() to be no more than 0, so `step` must not be negative.
  newPosX = std::clamp(-step * float(currentPos), Limit(), 0.f);
  MoveStrip();
  ShowDots();
}

void MapControllerUI::MoveStrip() {
  if (!BlockLevel) return;
  if (auto* rect = BlockLevel->GetComponent<UiRect>()) rect->anchoredPosition.x = newPosX;
  // Only the page in view is on, so the keyboard and gamepad selection stays on it.
  int page = 0;
  // The strip's children are taken as pages in order, so their order in the scene has to match the
  // page numbers.
  for (SceneObject* child : BlockLevel->children()) child->SetActive(page++ == currentPos);
}

void MapControllerUI::ShowDots() {
  for (int i = 0; i < int(Dots.size()); ++i) {
    if (!Dots[i]) continue;
    const bool current = i == currentPos;
    Dots[i]->color = current ? kCurrentDot : kDot;
    if (auto* rect = Dots[i]->gameObject().GetComponent<UiRect>())
      rect->sizeDelta = current ? Vec2{38, 38} : Vec2{28, 28};
  }
  if (btnNext) btnNext->SetInteractable(currentPos < howManyBlocks - 1);
  if (btnPre) btnPre->SetInteractable(currentPos > 0);
}

void MapControllerUI::Next() {
  if (!allowPressButton) return;
  allowPressButton = false;
  SoundManager::Click();
  // An exact float comparison: whole steps add up without rounding (-720 - 720 is -1440, the same
  // as Limit()), and the clamp below stops on Limit() itself.
  if (newPosX == Limit()) {
    allowPressButton = true;
    return;
  }
  newPosX = std::clamp(newPosX - step, Limit(), 0.f);
  currentPos += 1;
  StartCoroutine(TurnPage());
}

void MapControllerUI::Pre() {
  if (!allowPressButton) return;
  allowPressButton = false;
  SoundManager::Click();
  if (newPosX == 0) {
    allowPressButton = true;
    return;
  }
  newPosX = std::min(newPosX + step, 0.f);
  currentPos -= 1;
  StartCoroutine(TurnPage());
}

// The strip moves only after the fade-in time has passed, so the jump happens behind the picture.
// Presses are accepted again as the picture starts to fade out.
Task MapControllerUI::TurnPage() {
  if (fade) fade->FadeTo(1, kFadeTime);
  co_await WaitForSeconds(kFadeTime);
  MoveStrip();
  if (fade) fade->FadeTo(0, kFadeTime);
  ShowDots();
  allowPressButton = true;
}

void MapControllerUI::UnlockAllLevels() {
  GlobalValue::SetLevelHighest(GlobalValue::LevelHighest() + 1000);
  // The level buttons read the progress when they start, so the scene is loaded again to make them
  // show the raised number.
  SceneManager::LoadScene(SceneManager::ActiveSceneIndex());
  SoundManager::Click();
}

INKBLADE_COMPONENT(MapControllerUI)
