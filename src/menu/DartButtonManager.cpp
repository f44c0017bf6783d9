/*
 * Guards one flight at a time with `isWorking` and ends it by either raising or clearing the
 * shared `ActionButton` event, on which the pressed button has put its listener.
 */
#include "menu/DartButtonManager.h"

#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/object/SceneObject.h"

ListenerEvent DartButtonManager::ActionButton;

bool DartButtonManager::SpawnDartFX(engine::SceneObject& button) {
  if (isWorking) return false;
  if (!dartUiFx) {
    engine::Log::Error("DartButtonManager on '" + gameObject().Path() +
                       "': field 'dartUiFx' is empty; the buttons act without a dart");
    return true;
  }
  // Stays false if no dart was made, which tells the caller not to wait.
  isWorking = engine::Instantiate(*dartUiFx, &button) != nullptr;
  return true;
}

void DartButtonManager::CallButtonAction() {
  // Reset before raising, so a listener may already throw the next dart.
  isWorking = false;
  ActionButton.Raise();
}

void DartButtonManager::DropButtonAction() {
  isWorking = false;
  ActionButton.Clear();
}

void DartButtonManager::OnDestroy() {
  // The buttons waiting belong to this menu, which is going away with it.
  ActionButton.Clear();
}

void DartButtonManager::Declare(engine::TypeBuilder<DartButtonManager>& t) {
  t.Field("dartUiFx", &DartButtonManager::dartUiFx);
}

INKBLADE_COMPONENT(DartButtonManager)
