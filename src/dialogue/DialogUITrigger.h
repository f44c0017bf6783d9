#pragma once
// A zone that starts a conversation when the player walks in: the camera is held between two limits
// around it, the player stops, the music pauses and the controls hide; at the end the player may get the
// level's key, the music changes and the controls come back. The lines come from a dialogue file
// (`dialogueFile`, conversations `conversation` and, for later talks, `talkAgainConversation`).
#include <string>
#include <vector>

#include "core/CheckedData.h"
#include "dialogue/Dialogs.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Coroutine.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"

class DialogUITrigger : public engine::Component, public ICheckedData {
 public:
  bool isFinishLevel = false;
  bool disableWhenDone = false;
  bool canTalkAgain = false;
  bool givePlayerAKey = false;
  const engine::AudioClip* soundDetectPlayer = nullptr;
  std::string dialogueFile;           ///< under dialogue/, without ".json"
  std::string conversation;           ///< the first conversation
  std::string talkAgainConversation;  ///< every later one (falls back to the first)
  std::vector<Dialogs> dialogs, talkAgainDialogs;
  bool hideBossOnStart = false;
  engine::ObjectRef bossObject;  ///< kept hidden until this conversation when hideBossOnStart
  const engine::ObjectTemplate* showBossEffect = nullptr;
  const engine::AudioClip* bossVisibleSound = nullptr;
  bool changeMusic = true;
  const engine::AudioClip* music = nullptr;
  float musicVolume = 0.8f;
  float limitLeftPos = -3, limitRightPos = 7;
  bool setCameraLimitMin = true, setCameraLimitMax = true;
  const engine::ObjectTemplate* keyItem = nullptr;

  bool isTalk = false, isTalking = false, isTakingFinish = false, isGaveAKey = false;
  bool isFirstTalk = true;

  /// The end of the conversation: the key, the music and the controls. Runs at once, so it completes
  /// even when the panel switches this object off right after.
  void FinishDialog();

  /// A dialogue file or conversation that cannot be read.
  std::string DataProblem() const override;
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  static void Declare(engine::TypeBuilder<DialogUITrigger>& t);

 private:
  engine::Task Talk();
  engine::Task PanCamera();
  void HoldPlayer(bool hold);
  void LoadLines();
};
