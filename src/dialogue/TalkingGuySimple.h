#pragma once
// A character in the level who says its lines in a speech bubble over its head: the first time the
// player comes near by itself, then once per press of down (or tap of the next-line button); the press
// after the last line closes the bubble. It can be talked to again after `InactiveTime`, or it leaves
// once the player has passed to the side it faces (`FinishTalk::Disappear`). The lines come from a
// dialogue file (`dialogueFile`, entry `lines`) or from `Dialogue`.
#include <string>
#include <vector>

#include "core/CheckedData.h"
#include "dialogue/ButtonActivated.h"
#include "dialogue/DialogueBox.h"
#include "engine/base/Math.h"
#include "engine/object/Coroutine.h"

class TalkingGuySimple : public ButtonActivated, public ICheckedData {
 public:
  enum class FinishTalk : int { Disappear = 0, Stand = 1 };

  std::vector<std::string> Dialogue;
  std::string dialogueFile;  ///< under dialogue/, without ".json"
  std::string lines;         ///< the entry of the file's "lines"
  engine::Color TextBackgroundColor{0, 0, 0, 1};
  engine::Color TextColor{1, 1, 1, 1};
  float FadeDuration = 0.2f;
  float TransitionTime = 0.2f;
  engine::Vec2 dialogueLocalPosition{0, 2};
  bool ButtonHandled = true;
  bool ActivableMoreThanOnce = true;
  float InactiveTime = 3;
  FinishTalk finishTalk = FinishTalk::Disappear;

  engine::Ref<DialogueBox> _dialogueBox;
  bool _activated = false, _playing = false, _activable = true, readyToTalk = true;
  int _currentIndex = 0;
  bool isFinishedTalking() const { return finishedTalking_; }

  bool CanShowPrompt() override;
  void TriggerButtonAction() override;

  /// A dialogue file or entry that cannot be read.
  std::string DataProblem() const override;
  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<TalkingGuySimple>& t);

 protected:
  void OnActivated() override;

 private:
  void StartDialogue();
  engine::Task NextLine();
  engine::Task Reactivate();
  void EndDialogue();
  void LeaveWhenPassed();

  bool finishedTalking_ = false;
  bool switching_ = false;  // a line is fading out and in
};
