/*
 * Reads, checks and writes a story page as JSON. Read rejects a wrong shape or an unknown key
 * before it touches the page, then fills the fields through their own codecs. Resolve is a
 * separate step because activeObj needs the scene's root object to be looked up.
 */
#include "menu/SceneDataCodec.h"

#include "engine/audio/AudioSource.h"

namespace engine {

namespace {
// A missing key counts as success and leaves `out` at its default; a failed read gets the key's
// name put before the error.
template <class T>
bool ReadKey(const nlohmann::json& v, const char* key, T& out, std::string& error) {
  auto it = v.find(key);
  if (it == v.end()) return true;
  if (FieldCodec<T>::Read(*it, out, error)) return true;
  error = std::string(key) + ": " + error;
  return false;
}
}  // namespace

bool FieldCodec<SceneData>::Read(const nlohmann::json& v, SceneData& out, std::string& error) {
  // The comma operator stores the message and then returns false; the same form is used below.
  if (!v.is_object()) return error = "expected a story page {\"message\": ...}, found " + detail::JsonKindName(v), false;
  for (const auto& [key, value] : v.items())
    if (key != "message" && key != "sceneLengthTime" && key != "stopBackgroundMusic" && key != "activeObj" &&
        key != "sound")
      return error = "unknown key '" + key +
                     "' (a story page has message, sceneLengthTime, stopBackgroundMusic, activeObj and sound)",
             false;
  if (!v.contains("message")) return error = "a story page needs a \"message\"", false;
  // Clears the page first, so keys left out of the data do not keep values from an earlier read.
  out = {};
  if (!(ReadKey(v, "message", out.message, error) && ReadKey(v, "sceneLengthTime", out.sceneLengthTime, error) &&
        ReadKey(v, "stopBackgroundMusic", out.stopBackgroundMusic, error) &&
        ReadKey(v, "activeObj", out.activeObj, error) && ReadKey(v, "sound", out.sound, error)))
    return false;
  if (out.sceneLengthTime < 0)
    return error = "sceneLengthTime: a page shows for 0 seconds or more, got " + v["sceneLengthTime"].dump(), false;
  return true;
}

// Writes all five keys, defaults included; they must stay among the names Read accepts.
nlohmann::json FieldCodec<SceneData>::Write(const SceneData& page) {
  return {{"message", page.message},
          {"sceneLengthTime", page.sceneLengthTime},
          {"stopBackgroundMusic", page.stopBackgroundMusic},
          {"activeObj", FieldCodec<ObjectRef>::Write(page.activeObj)},
          {"sound", FieldCodec<const AudioClip*>::Write(page.sound)}};
}

void FieldCodec<SceneData>::Resolve(SceneData& page, SceneObject& root, std::string& error) {
  FieldCodec<ObjectRef>::Resolve(page.activeObj, root, error);
}

}  // namespace engine
