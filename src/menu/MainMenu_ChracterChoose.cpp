/*
 * Sells a character and records which one is chosen. Start works out the lock from unlockDefault
 * or a saved flag, Unlock pays and sets that flag, and Pick saves the choice and has the cards it
 * finds redo their labels. The cards share no state directly: each compares its own characterID
 * with the saved one.
 */
#include "menu/MainMenu_ChracterChoose.h"

#include "core/DefaultValue.h"
#include "core/GlobalValue.h"
#include "core/LevelMapType.h"
#include "core/SoundManager.h"
#include "engine/object/Object.h"
#include "engine/object/SaveStore.h"
#include "menu/SceneLoading.h"
#include "ui/NotEnoughCoins.h"

using namespace engine;

void MainMenu_ChracterChoose::Declare(TypeBuilder<MainMenu_ChracterChoose>& t) {
  t.Field("characterID", &MainMenu_ChracterChoose::characterID);
  t.Field("price", &MainMenu_ChracterChoose::price).Min(0);
  t.Field("character", &MainMenu_ChracterChoose::character);
  t.Field("unlockDefault", &MainMenu_ChracterChoose::unlockDefault);
  t.Field("UnlockButton", &MainMenu_ChracterChoose::UnlockButton);
  t.Field("pricetxt", &MainMenu_ChracterChoose::pricetxt);
  t.Field("state", &MainMenu_ChracterChoose::state);
  t.Field("pickSound", &MainMenu_ChracterChoose::pickSound);
  t.Field("anim", &MainMenu_ChracterChoose::anim);
  t.Op("Unlock", &MainMenu_ChracterChoose::Unlock);
  t.Op("Pick", &MainMenu_ChracterChoose::Pick);
}

// Any other characterID keeps the price set on the card, as do 2 and 3 when there is no holder.
void MainMenu_ChracterChoose::TakeDefaultPrice() {
  if (!DefaultValue::Instance) return;
  if (characterID == 2) price = DefaultValue::Instance->char2Price;
  if (characterID == 3) price = DefaultValue::Instance->char3Price;
}

void MainMenu_ChracterChoose::Start() {
  TakeDefaultPrice();
  // The key is the prefix plus the ID and must match the one Unlock writes, or a bought card would
  // be locked again at the next start.
  isUnlock = unlockDefault || GlobalValue::GetFlag(GlobalValue::Character + std::to_string(characterID));
  menu::Show(UnlockButton, !isUnlock);
  if (pricetxt) pricetxt->SetText(std::to_string(price));
  ShowState();
}

void MainMenu_ChracterChoose::ShowState() {
  if (!state) return;
  state->gameObject().SetActive(isUnlock);
  // With no choice saved the ID defaults to 1, so character 1's card reads "Picked" from the
  // beginning.
  state->SetText(SaveStore::GetInt(GlobalValue::ChoosenCharacterID, 1) == characterID ? "Picked" : "Choose");
}

void MainMenu_ChracterChoose::Unlock() {
  SoundManager::Click();
  // Exactly enough is accepted: 50 coins buy a card priced 50 and leave 0.
  if (GlobalValue::SavedCoins() < price) {
    if (NotEnoughCoins::Instance) NotEnoughCoins::Instance->ShowUp();
    return;
  }
  GlobalValue::SetSavedCoins(GlobalValue::SavedCoins() - price);
  GlobalValue::SetFlag(GlobalValue::Character + std::to_string(characterID), true);
  isUnlock = true;
  menu::Show(UnlockButton, false);
  ShowState();
}

void MainMenu_ChracterChoose::Pick() {
  SoundManager::Click();
  // Unlock returns nothing, so isUnlock is tested again to learn whether it went through. One
  // press on a locked card therefore buys and picks it, while a refused purchase leaves the
  // earlier choice as it was.
  if (!isUnlock) Unlock();
  if (!isUnlock) return;
  if (anim) anim->SetTrigger("Pick");
  SoundManager::PlaySfx(pickSound);
  SaveStore::SetInt(GlobalValue::ChoosenCharacterID, characterID);
  if (character) SaveStore::SetInt(GlobalValue::ChoosenCharacterInstanceID, character->identity());
  if (CharacterHolder::Instance) CharacterHolder::Instance->CharacterPicked = character;
  // The ID has to be saved before this, since ShowState reads it back; the card picked earlier
  // turns to "Choose" here.
  for (auto* card : FindObjectsOfType<MainMenu_ChracterChoose>()) card->ShowState();
}

INKBLADE_COMPONENT(MainMenu_ChracterChoose)
