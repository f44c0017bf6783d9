/*
 * Reads dialogue JSON into line structs or plain strings. Conversation and Lines take the same
 * path: Read finds and parses the file, Entry picks the named list out of its section, and each
 * element is then checked and copied out. The first fault sets the error and drops the whole
 * result, so a caller gets a complete list or nullopt.
 */
#include "dialogue/Dialogs.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Resources.h"

using namespace engine;
using json = nlohmann::json;

namespace dialogue_file {
namespace {

// The entry `name` of the section `section` of the file, or null with `error` set.
const json* Entry(const json& data, std::string_view section, std::string_view name, const std::string& shown,
                  std::string& error) {
  const std::string key(name);
  // The tests run from the outside in, because indexing a const json object with a key it lacks is
  // undefined. The final lookup below depends on this order.
  if (!data.is_object() || !data.contains(section) || !data[std::string(section)].is_object() ||
      !data[std::string(section)].contains(key)) {
    error = shown + ": no " + std::string(section) + " entry '" + key + "'";
    return nullptr;
  }
  const json& entry = data[std::string(section)][key];
  // An empty list is refused too, so a conversation or set of lines that loads has at least one
  // line.
  if (!entry.is_array() || entry.empty()) {
    error = shown + ": " + std::string(section) + " '" + key + "' must be a list of lines";
    return nullptr;
  }
  // Points into the caller's document and is valid only while that document lives.
  return &entry;
}

std::optional<json> Read(std::string_view file, std::string& shown, std::string& error) {
  // Filled before any check, so the callers have a file name for their messages even on failure.
  // For file "level1" it is "dialogue/level1.json".
  shown = "dialogue/" + std::string(file) + ".json";
  if (file.empty() || !Resources::IsSafeRelative(file)) {
    error = shown + ": not a dialogue file name";
    return std::nullopt;
  }
  auto path = Resources::Find("dialogue", file, ".json");
  if (!path) {
    error = shown + ": cannot be found";
    return std::nullopt;
  }
  return ReadJsonFile(*path, error, shown);
}

bool ReadLine(const json& line, Dialogs& out, const std::string& where, std::string& error) {
  if (!line.is_object() || !line.contains("text") || !line["text"].is_string() ||
      line["text"].get<std::string>().empty()) {
    error = where + ": missing field 'text'";
    return false;
  }
  out.messages = line["text"].get<std::string>();
  // A line without a speaker belongs to the left one. The value stays json, so a wrong type such
  // as 3 compares unequal to both names and is printed by dump instead of throwing.
  const json speaker = line.contains("speaker") ? line["speaker"] : json("left");
  if (speaker != "left" && speaker != "right") {
    error = where + ": field 'speaker' is " + speaker.dump() + ", not \"left\" or \"right\"";
    return false;
  }
  out.isLeftFirst = speaker == "left";
  std::string fieldError;
  // Each pair ties a field name to the address of the pointer it fills, so one loop serves both
  // portraits. An absent field leaves its pointer null.
  for (auto [field, sprite] : {std::pair{"left", &out.leftIcon}, std::pair{"right", &out.rightIcon}}) {
    if (line.contains(field) && !FieldCodec<const Sprite*>::Read(line[field], *sprite, fieldError)) {
      error = where + ": field '" + field + "': " + fieldError;
      return false;
    }
  }
  if (line.contains("sound") && !FieldCodec<const AudioClip*>::Read(line["sound"], out.soundMessages, fieldError)) {
    error = where + ": field 'sound': " + fieldError;
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::vector<Dialogs>> Conversation(std::string_view file, std::string_view name, std::string& error) {
  std::string shown;
  auto data = Read(file, shown, error);
  if (!data) return std::nullopt;
  return CatchJsonErrors(shown, error, [&]() -> std::optional<std::vector<Dialogs>> {
    const json* entry = Entry(*data, "conversations", name, shown, error);
    if (!entry) return std::nullopt;
    // One default Dialogs per entry is made up front and ReadLine fills it in place.
    std::vector<Dialogs> lines(entry->size());
    for (std::size_t i = 0; i < entry->size(); ++i) {
      const std::string where =
          shown + ": conversation '" + std::string(name) + "' line " + std::to_string(i + 1);
      if (!ReadLine((*entry)[i], lines[i], where, error)) return std::nullopt;
    }
    return lines;
  });
}

std::optional<std::vector<std::string>> Lines(std::string_view file, std::string_view name, std::string& error) {
  std::string shown;
  auto data = Read(file, shown, error);
  if (!data) return std::nullopt;
  return CatchJsonErrors(shown, error, [&]() -> std::optional<std::vector<std::string>> {
    const json* entry = Entry(*data, "lines", name, shown, error);
    if (!entry) return std::nullopt;
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < entry->size(); ++i) {
      const json& line = (*entry)[i];
      // A blank string counts as a fault here, just as an empty text does in a conversation.
      if (!line.is_string() || line.get<std::string>().empty()) {
        error = shown + ": lines '" + std::string(name) + "' line " + std::to_string(i + 1) + " is not a text";
        return std::nullopt;
      }
      // Copied out, since the parsed document goes away when the function returns.
      lines.push_back(line.get<std::string>());
    }
    return lines;
  });
}

}  // namespace dialogue_file
