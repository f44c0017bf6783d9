#pragma once
// Types a message into a text label one character (UTF-8 sequence) at a time, `letterPause` seconds
// apart, playing the two typing sounds in turn; when both are set each character also takes one frame
// more. Reusable wherever text should appear as if typed (conversations, story pages):
//   typer.Reset("Hello");      // clears the label and types the message afresh
//   typer.IsTyping();          // still revealing
//   typer.SkipToEnd();         // shows the whole message at once
// Without a message given (`textComp` empty) it types what the label already holds at its first frame.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"
#include "engine/ui/UiText.h"

class TextTyper : public engine::Component {
 public:
  float letterPause = 0.01f;  ///< seconds per character
  const engine::AudioClip* typeSound1 = nullptr;
  const engine::AudioClip* typeSound2 = nullptr;
  engine::Ref<engine::UiText> text;  ///< the label typed into (this object's own when not set)
  std::string message;               ///< the message being typed
  std::string textComp;              ///< the message to type at the first frame

  /// The message the first frame types (before the first frame; afterwards use Reset).
  void Init(const std::string& _text) { textComp = _text; }
  /// Clears the label and types `_message` from its first character.
  void Reset(const std::string& _message);
  void SkipToEnd();
  bool IsTyping() const { return typing_; }

  void Start() override;
  void Update() override;
  static void Declare(engine::TypeBuilder<TextTyper>& t);

 private:
  void RevealNext();
  engine::UiText* Label();

  std::size_t shown_ = 0;  // bytes of the message on the label
  float waited_ = 0;       // seconds since the last character
  bool typing_ = false;
  bool holdFrame_ = false;  // the frame after a character, when both typing sounds are set
  bool secondSound_ = false;
};
