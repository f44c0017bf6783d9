#pragma once
// One line of a conversation, and the dialogue files that hold them. Dialogue text lives in
// assets/dialogue/NAME.json (UTF-8), one file per level or character, so it can be edited and translated
// without touching a level:
//   { "conversations": { "opening": [ { "left": "portraits:hero", "right": "portraits:elder",
//                                        "speaker": "left", "text": "...", "sound": "ui_blip" } ] },
//     "lines": { "elder": [ "first line", "second line" ] } }
// A conversation is a list of such lines; "lines" are the plain lines of a talking character.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"

struct Dialogs {
  const engine::Sprite* leftIcon = nullptr;
  const engine::Sprite* rightIcon = nullptr;
  bool isLeftFirst = false;  ///< the left speaker says this line
  std::string messages;
  const engine::AudioClip* soundMessages = nullptr;
};

namespace dialogue_file {

/// The conversation `name` of the dialogue file `file` (under "dialogue/", without ".json"), or nullopt
/// with `error` naming the file, the conversation, the line and the field at fault.
std::optional<std::vector<Dialogs>> Conversation(std::string_view file, std::string_view name,
                                                 std::string& error);
/// The plain lines `name` of the dialogue file `file`, as Conversation.
std::optional<std::vector<std::string>> Lines(std::string_view file, std::string_view name,
                                              std::string& error);

}  // namespace dialogue_file
