#pragma once
// The dart thrown at a pressed menu button: one at a time. A button's action waits for its dart, which
// ends its flight at the button and then goes away; a press while a dart flies is ignored.
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"
#include "input/ListenerEvent.h"

class DartButtonManager : public engine::Component, public engine::HasInstance<DartButtonManager> {
 public:
  const engine::ObjectTemplate* dartUiFx = nullptr;  ///< the flying dart (a DartChooseUiFx)
  bool isWorking = false;                            ///< a dart is in flight

  /// Raised once the dart that was thrown is gone: the pressed button acts.
  static ListenerEvent ActionButton;

  /// Throws a dart at `button` (it flies as the button's child); false while a dart already flies.
  /// Without a dart template the press is not held back: true, and nothing is in flight.
  bool SpawnDartFX(engine::SceneObject& button);
  /// The dart is gone after its hit: the button waiting for it acts.
  void CallButtonAction();
  /// The dart went away before its hit (its menu closed): nothing acts.
  void DropButtonAction();

  void Awake() override { Instance = this; }
  void OnDestroy() override;
  static void Declare(engine::TypeBuilder<DartButtonManager>& t);
};
