/*
 * Changes the saved progress first and then reloads the active scene, so the menu starts again
 * from the new values.
 */
#include "core/ResetData.h"

#include "core/GlobalValue.h"
#include "core/LevelMapType.h"
#include "core/SoundManager.h"
#include "engine/object/Object.h"
#include "engine/object/SaveStore.h"
#include "engine/object/SceneManager.h"

using namespace engine;

void ResetData::Start() {
  soundManager = FindObjectOfType<SoundManager>();
  // The holder survives scene loads, so after a reload its pick has to be looked up again from the
  // saved id.
  if (CharacterHolder::Instance) CharacterHolder::Instance->GetPickedCharacter();
}

void ResetData::Reset() {
  GlobalValue::DeleteAll();
  SceneManager::LoadSceneAsync(SceneManager::ActiveSceneIndex());
  SoundManager::Click();
}

void ResetData::UnlockAll() {
  SaveStore::SetInt(GlobalValue::WorldReached, 2147483647);
  GlobalValue::SetLevelHighest(9999);
  SceneManager::LoadSceneAsync(SceneManager::ActiveSceneIndex());
  SoundManager::Click();
}

INKBLADE_COMPONENT(ResetData)
