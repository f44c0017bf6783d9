/*
 * Converts a floating text to and from JSON, handing each member to the codec of its own type;
 * Write puts out all three keys, Read accepts any subset.
 */
#include "core/FloatingTextParameter.h"

namespace engine {

bool FieldCodec<FloatingTextParameter>::Read(const nlohmann::json& v, FloatingTextParameter& out,
                                             std::string& error) {
  if (!v.is_object()) return error = "expected {message, localTextOffset, textColor}", false;
  // Starts from the defaults, so an omitted key never keeps a value from an earlier read.
  out = FloatingTextParameter{};
  for (const auto& [key, value] : v.items()) {
    bool read = false;
    if (key == "message")
      read = FieldCodec<std::string>::Read(value, out.message, error);
    else if (key == "localTextOffset")
      read = FieldCodec<Vec2>::Read(value, out.localTextOffset, error);
    else if (key == "textColor")
      read = FieldCodec<Color>::Read(value, out.textColor, error);
    else
      return error = "unknown key '" + key + "'", false;
    // Puts the key before the inner message, so the reader sees which member failed.
    if (!read) return error = key + ": " + error, false;
  }
  return true;
}

nlohmann::json FieldCodec<FloatingTextParameter>::Write(const FloatingTextParameter& p) {
  return {{"message", p.message},
          {"localTextOffset", FieldCodec<Vec2>::Write(p.localTextOffset)},
          {"textColor", FieldCodec<Color>::Write(p.textColor)}};
}

}  // namespace engine
