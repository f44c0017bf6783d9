// Input files: the same bytes as a scripted-input file and as an action map file.
#include "Harness.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/input/ActionMap.h"
#include "engine/input/InputScript.h"

int fuzz::FuzzInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StartEngineOnce();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (auto script = engine::InputScript::Parse(text, "fuzz.input", error))
    for (int frame : {0, 1, 60, 1 << 30}) (void)script->EventsAt(frame);
  if (auto json = engine::ParseJson(text, "fuzz.json", error))
    engine::ActionMapAsset::Parse(*json, "fuzz.json", error);
  engine::Log::Clear();
  return 0;
}

INKBLADE_FUZZ_ENTRY(fuzz::FuzzInput)
