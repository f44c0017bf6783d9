#pragma once
// Presents a single message of a conversation in a text box of its own (the right one or the left one,
// alternating), then hands back to the conversation panel: the second Next asks the panel for its next
// line, Skip ends the conversation; either way the presenter removes itself.
#include <string>

#include "dialogue/TextTyper.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"

class DialogHandler : public engine::Component {
 public:
  const engine::ObjectTemplate* RightDialog = nullptr;  ///< text box templates carrying a TextTyper
  const engine::ObjectTemplate* LeftDialog = nullptr;
  const engine::AudioClip* nextSound = nullptr;
  const engine::AudioClip* skipSound = nullptr;
  engine::ObjectRef messageContainer;
  bool isRightTop = true;  ///< side of the next text box
  std::string messages;
  int currentMessage = 0;
  engine::Ref<TextTyper> currentTyper;
  const engine::AudioClip* soundMessages = nullptr;

  void Init(const std::string& _message, bool _isRightTop, const engine::AudioClip* _soundMessages);
  void Next();
  void Skip();

  void Start() override;
  static void Declare(engine::TypeBuilder<DialogHandler>& t);
};
