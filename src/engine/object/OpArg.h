#pragma once
#include <cstddef>
#include <string>
#include <variant>

namespace engine {
/// The argument of a named operation: none, or one bool, int, float or string.
using OpArg = std::variant<std::monostate, bool, int, float, std::string>;

/// "nothing", "a bool", "an int", "a float" or "a string": the kind at `index` of OpArg, for messages.
inline const char* OpArgKindName(std::size_t index) {
  static const char* const kNames[] = {"nothing", "a bool", "an int", "a float", "a string"};
  static_assert(std::variant_size_v<OpArg> == std::size(kNames));
  return index < std::size(kNames) ? kNames[index] : "something else";
}

/// Whether the kind at `index` is a bool, an int or a float (which stand in for each other).
inline bool OpArgIsNumber(std::size_t index) {
  return index == OpArg(true).index() || index == OpArg(0).index() || index == OpArg(0.f).index();
}
}  // namespace engine
