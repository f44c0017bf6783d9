#pragma once
// A menu button that waits for its dart: a click throws one at it (DartButtonManager), and once the dart
// is gone the operation named `message` is called on `target` with `setValue`. In data:
//   {"type": "DartButtonUI", "target": "", "message": "OpenShop", "setValue": true}
// (an empty target is the canvas). A button with no manager in its scene acts at once.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"

class DartButtonUI : public engine::Component {
 public:
  engine::ObjectRef target;
  std::string message = "Message";  ///< the operation called on target; no error when none answers
  bool setValue = false;            ///< its argument (ignored by operations taking none)

  /// The button's click.
  void OnClick();
  /// The dart is gone: act.
  void CallFunction();

  void Start() override;
  void OnDestroy() override;
  static void Declare(engine::TypeBuilder<DartButtonUI>& t);

 private:
  int waiting_ = 0;  // the listener on DartButtonManager::ActionButton while a dart flies for this button
};
