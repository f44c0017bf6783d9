#pragma once
// A story page in data:
//   { "message": "The ink spilled...", "sceneLengthTime": 3, "stopBackgroundMusic": false,
//     "activeObj": "Pages/Page2", "sound": "page_turn" }
// Only "message" is required; an unknown key is refused with its name.
#include <nlohmann/json.hpp>
#include <string>

#include "core/LevelMapType.h"
#include "engine/object/FieldCodec.h"

namespace engine {
template <>
struct FieldCodec<SceneData> {
  static std::string Kind() { return "story page"; }
  static bool Read(const nlohmann::json& v, SceneData& out, std::string& error);
  static nlohmann::json Write(const SceneData& page);
  static void Resolve(SceneData& page, SceneObject& root, std::string& error);
};
}  // namespace engine
