#pragma once
// The conversation panel: a portrait on each side and the current line typed into the speaker's text
// box (left or right), the silent speaker's portrait dimmed. A trigger in the level starts it; Next shows
// the following line (or, while a line is still being typed, the rest of it) and ends the conversation
// after the last one; Skip ends it at once.
#include <vector>

#include "dialogue/Dialogs.h"
#include "dialogue/TextTyper.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Instance.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiImage.h"

class DialogUITrigger;

class DialogManager : public engine::Component, public engine::HasInstance<DialogManager> {
 public:
  engine::ObjectRef Panel;      ///< shown while a conversation runs
  engine::ObjectRef Container;  ///< holds the two text boxes
  engine::Ref<engine::UiImage> leftIconImage, rightIconImage;
  engine::Color colorNoTalk{1, 1, 1, 1};  ///< tint of the silent speaker's portrait
  /// The right and left text boxes, each with a TextTyper; one shows at a time.
  engine::Ref<TextTyper> RightDialog, LeftDialog;

  std::vector<Dialogs> dialogs;
  int currentDialog = 0, totalDialogs = 0;
  bool isWorking = false;
  engine::ObjectRef talkingGuy;  ///< the trigger's object
  bool disableWhenDone = true;
  bool isFinishLevel = false;
  engine::Ref<DialogUITrigger> currentTrigger;
  engine::Ref<TextTyper> currentDialogue;  ///< the text box shown now

  void StartDialog(const std::vector<Dialogs>& _dialog, engine::SceneObject& obj, bool _disableWhenDone,
                   bool _isFinishLevel, DialogUITrigger* _currentTrigger);
  void Next();
  void Skip();

  void Awake() override;
  void Start() override;
  static void Declare(engine::TypeBuilder<DialogManager>& t);

 private:
  void ShowLine(const Dialogs& line);
};
