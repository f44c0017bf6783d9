#pragma once
// The words, place and colour of a short text shown over a point of the world ("LOCKED"), as a level
// writes them: { "message": "...", "localTextOffset": [x, y], "textColor": [r, g, b, a] }, each key optional.
#include <string>

#include "engine/base/Math.h"
#include "engine/object/FieldCodec.h"

struct FloatingTextParameter {
  std::string message = "MESSAGE";
  engine::Vec2 localTextOffset{0, 1};  ///< from the owner's position, units
  engine::Color textColor{1, 0.92156863f, 0.015686275f, 1};
};

namespace engine {
template <>
struct FieldCodec<FloatingTextParameter> {
  static std::string Kind() { return "floating text"; }
  static bool Read(const nlohmann::json& v, FloatingTextParameter& out, std::string& error);
  static nlohmann::json Write(const FloatingTextParameter& p);
};
}  // namespace engine
