/*
 * Keeps the heads-up counters and the three scroll icons in step with the saved values. Update
 * polls them: the counters go through their ShownNumber-style helpers, and a changed scroll total
 * makes ShowSavedScrolls look for scrolls not yet marked. ScrollCollectAnim marks and lights a
 * slot and, for a new find, starts a pop that Update advances frame by frame.
 */
#include "ui/Menu_GUI.h"

#include <cmath>

#include "core/GlobalValue.h"
#include "core/LevelMapType.h"
#include "engine/base/Time.h"

using namespace engine;

void Menu_GUI::Declare(TypeBuilder<Menu_GUI>& t) {
  t.Field("coinText", &Menu_GUI::coinText);
  t.Field("liveTxt", &Menu_GUI::liveTxt);
  t.Field("dartTxt", &Menu_GUI::dartTxt);
  t.Field("scrollGroup", &Menu_GUI::scrollGroup);
  t.Field("scroll1Anim", &Menu_GUI::scroll1Anim);
  t.Field("scroll2Anim", &Menu_GUI::scroll2Anim);
  t.Field("scroll3Anim", &Menu_GUI::scroll3Anim);
  t.Field("scrollFoundSprite", &Menu_GUI::scrollFoundSprite);
  t.Field("popTime", &Menu_GUI::popTime).Min(0);
}

void Menu_GUI::Start() {
  const bool boss = LevelMapType::Instance && LevelMapType::Instance->levelType == LEVELTYPE::BossFight;
  if (boss && scrollGroup) scrollGroup->SetActive(false);
  // Lets later OnEnable calls restore the icons; the flags they rely on are filled just below.
  firstPlay = false;
  // Taken before the first Update, so scrolls from earlier plays are not mistaken for new finds
  // and animated.
  seenScrollCount_ = GlobalValue::Scroll();
  ShowSavedScrolls(true);  // found in an earlier play
}

void Menu_GUI::OnEnable() {
  if (firstPlay) return;
  // Back after being hidden: the found scrolls keep their look.
  for (int id = 1; id <= 3; ++id)
    if (*Collected(id) && *Slot(id)) ShowFound(*Slot(id)->get(), "isCollected");
}

void Menu_GUI::Update() {
  coins_.Show(coinText.get(), GlobalValue::SavedCoins());
  lives_.Show(liveTxt.get(), GlobalValue::SaveLives());
  darts_.Show(dartTxt.get(), GlobalValue::Bullets());
  // The total serves as a cheap change test; the scrolls are checked one by one only when it
  // moves.
  if (GlobalValue::Scroll() != seenScrollCount_) {
    seenScrollCount_ = GlobalValue::Scroll();
    ShowSavedScrolls(false);
  }
  if (popping_) Pop();
}

void Menu_GUI::ShowSavedScrolls(bool noAnimation) {
  // Scrolls already marked are skipped, so a second find does not replay the first one's
  // animation.
  for (int id = 1; id <= 3; ++id)
    if (!IsScrollCollected(id) && GlobalValue::IsScrollLevelAte(id)) ScrollCollectAnim(id, noAnimation);
}

// The ID must be 1 to 3, as it indexes the array unchecked; ScrollCollectAnim tests it and the
// loops stay within it.
ObjectRef* Menu_GUI::Slot(int ID) {
  ObjectRef* slots[] = {&scroll1Anim, &scroll2Anim, &scroll3Anim};
  return slots[ID - 1];
}

// Returns a pointer so that callers can set the flag as well as read it; the same ID range
// applies.
bool* Menu_GUI::Collected(int ID) {
  bool* flags[] = {&isScroll1Collected, &isScroll2Colltected, &isScroll3Collected};
  return flags[ID - 1];
}

bool Menu_GUI::IsScrollCollected(int ID) const {
  switch (ID) {
    case 1:
      return isScroll1Collected;
    case 2:
      return isScroll2Colltected;
    case 3:
      return isScroll3Collected;
    default:
      return false;
  }
}

void Menu_GUI::ScrollCollectAnim(int ID, bool noAnimation) {
  if (ID < 1 || ID > 3) return;
  *Collected(ID) = true;
  ObjectRef& slot = *Slot(ID);
  // The flag is already set here, so a scroll without an icon still counts as collected and is not
  // tried again.
  if (!slot) return;
  ShowFound(*slot.get(), noAnimation ? "isCollected" : "collect");
  if (noAnimation) return;
  // A slot without an image leaves this empty, and Update then runs no pop.
  popping_ = slot->GetComponent<UiImage>();
  popLeft_ = popTime;
}

void Menu_GUI::ShowFound(SceneObject& slot, const char* trigger) {
  if (auto* anim = slot.GetComponent<Animator>()) anim->SetTrigger(trigger);
  if (auto* image = slot.GetComponent<UiImage>(); image && scrollFoundSprite)
    image->sprite = scrollFoundSprite;
}

void Menu_GUI::Pop() {
  popLeft_ = std::max(0.f, popLeft_ - Time::deltaTime());
  // Grows to 1.5 times its size and settles back.
  const float t = popTime > 0 ? 1 - popLeft_ / popTime : 1;
  // With a popTime of 0.4 and 0.2 left, t is 0.5 and the scale 1.5; at the end t is 1 and the
  // scale is back to about 1. A popTime of 0 goes straight to that end.
  const float scale = 1 + 0.5f * std::sin(t * 3.14159265f);
  popping_->gameObject().SetLocalScale({scale, scale, 1});
  // Emptying the reference is what ends the pop, after the final scale has been applied.
  if (popLeft_ <= 0) popping_ = {};
}

INKBLADE_COMPONENT(Menu_GUI)
