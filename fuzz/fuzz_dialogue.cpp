// A dialogue file: every conversation and every character's lines it names are read, and what reads
// is typed into a label to its end, a character at a time.
#include "Harness.h"
#include "dialogue/Dialogs.h"
#include "dialogue/TextTyper.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/object/World.h"
#include "engine/ui/UiText.h"
#include "support/WorldFixture.h"

namespace {
constexpr std::size_t kMostNames = 8;  // of each section: enough to reach every reader path

// Types `message` to its end (or for a bounded number of frames).
void Type(TextTyper& typer, const std::string& message) {
  typer.Reset(message);
  for (int frame = 0; frame < 64 && typer.IsTyping(); ++frame) testing_support::StepWorld(0.05f);
  typer.SkipToEnd();
}

// The names under `section` of the file's data, as the readers would be asked for them.
std::vector<std::string> Names(const nlohmann::json& data, const char* section) {
  std::vector<std::string> names = {"opening", "elder", ""};
  if (!data.is_object() || !data.contains(section) || !data[section].is_object()) return names;
  for (const auto& item : data[section].items()) {
    if (names.size() >= kMostNames) break;
    names.push_back(item.key());
  }
  return names;
}
}  // namespace

int fuzz::FuzzDialogue(const std::uint8_t* data, std::size_t size) {
  fuzz::StartEngineOnce();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::WriteScratch("dialogue/fuzz.json", bytes);
  std::string error;
  const auto json = engine::ParseJson(bytes, "fuzz.json", error);
  auto& label = engine::World::Get().active().CreateObject("Label");
  label.AddComponent<engine::UiText>();
  auto& typer = label.AddComponent<TextTyper>();
  typer.letterPause = 0.01f;
  for (const std::string& name : Names(json ? *json : nlohmann::json{}, "conversations"))
    if (auto talk = dialogue_file::Conversation("fuzz", name, error))
      for (const Dialogs& line : *talk) Type(typer, line.messages);
  for (const std::string& name : Names(json ? *json : nlohmann::json{}, "lines"))
    if (auto lines = dialogue_file::Lines("fuzz", name, error))
      for (const std::string& line : *lines) Type(typer, line);
  engine::World::Get().Reset();
  engine::Log::Clear();
  return 0;
}

INKBLADE_FUZZ_ENTRY(fuzz::FuzzDialogue)
