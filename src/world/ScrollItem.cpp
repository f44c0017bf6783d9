#include "world/ScrollItem.h"

#include "core/DefaultValue.h"
#include "core/GameMenus.h"
#include "core/GlobalValue.h"
#include "core/LevelMapType.h"
#include "core/SoundManager.h"
#include "engine/object/Instance.h"
#include "engine/object/Object.h"
#include "engine/object/Pool.h"

using namespace engine;

namespace {
// Scrolls are saved only when the game came through the main menu (a level opened on its own is a test),
// and only for the game's own levels: a map file opened by name plays under a level's number, and must
// not mark that level's scrolls as found.
bool RecordsScrolls() {
  return DefaultValue::Instance && !LevelManager::overrideLevel;
}
void ShowSlot(int id, bool noAnimation) {
  if (IScrollSlots* slots = Current<IScrollSlots>::Get()) slots->ScrollCollectAnim(id, noAnimation);
}
}  // namespace

void ScrollItem::Declare(TypeBuilder<ScrollItem>& t) {
  // The saved key joins the level and the slot without a separator: slot 12 of level 1 would read as
  // slot 2 of level 11, so only the three slots are allowed.
  t.Field("ID", &ScrollItem::ID).Min(1).Max(3);
  t.Field("sound", &ScrollItem::sound);
  t.Field("effect", &ScrollItem::effect);
  t.Field("giveLive", &ScrollItem::giveLive).Min(0);
  t.Field("giveCoin", &ScrollItem::giveCoin).Min(0);
}

void ScrollItem::Collect() {
  if (isCollected) return;
  isCollected = true;
  if (RecordsScrolls()) {
    GlobalValue::SetScroll(GlobalValue::Scroll() + 1);
    GlobalValue::SetScrollLevelAte(ID);
  }
  SoundManager::PlaySfx(sound);
  if (effect) Pool::Spawn(*effect, gameObject().position());
  ShowSlot(ID, false);
  GlobalValue::SetSavedCoins(GlobalValue::SavedCoins() + giveCoin);
  GlobalValue::SetSaveLives(GlobalValue::SaveLives() + giveLive);
  Destroy(gameObject());
}

void ScrollItem::CheckCollected() {
  if (!RecordsScrolls() || !GlobalValue::IsScrollLevelAte(ID)) return;
  isCollected = true;
  ShowSlot(ID, true);
  Destroy(gameObject());
}

INKBLADE_COMPONENT(ScrollItem)
