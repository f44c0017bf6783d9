#pragma once
#include <string>
#include <variant>

namespace engine {
/// The argument of a named operation: none, or one bool, int, float or string.
using OpArg = std::variant<std::monostate, bool, int, float, std::string>;
}  // namespace engine
