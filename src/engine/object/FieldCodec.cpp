/*
 * Converts JSON values into numbers, vectors, colours and layer masks, with an error text that
 * says what was expected or found. Each reader checks the JSON type first, then range or shape,
 * and only then converts, returning false with `error` set on failure. The shared helpers in
 * `detail` do the type naming and float checks for the codecs here and for the templates in the
 * header.
 */
#include "engine/object/FieldCodec.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace engine {
namespace detail {

// The texts carry their article so that they can end a sentence such as "expected a number, found
// a list".
std::string JsonKindName(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
      return "nothing";
    case nlohmann::json::value_t::boolean:
      return "a bool";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "a whole number";
    case nlohmann::json::value_t::number_float:
      return "a number";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

// The range is tested as a double before narrowing, because converting a value outside float's
// range is undefined: 1e39 is finite as a double but exceeds float's maximum of about 3.4e38. On
// failure `out` keeps its old value.
bool ReadFloat(const nlohmann::json& v, float& out, std::string& error) {
  if (!v.is_number()) return error = "expected a number, found " + JsonKindName(v), false;
  double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    return error = "number " + v.dump() + " is too large", false;
  out = static_cast<float>(d);
  return true;
}

// Accepts a list of exactly `count` numbers or an object with the keys x, y, z up to `count`;
// other keys are ignored. `count` must not exceed 3, the length of kNames. A failure midway leaves
// earlier elements already written, so callers read into a scratch array.
bool ReadFloats(const nlohmann::json& v, float* out, int count, std::string& error, const char* what) {
  static const char* const kNames[] = {"x", "y", "z"};
  if (!v.is_object() && (!v.is_array() || int(v.size()) != count))
    return error = std::string("expected ") + what, false;
  for (int i = 0; i < count; ++i) {
    auto it = v.is_object() ? v.find(kNames[i]) : v.end();
    if (v.is_object() && it == v.end()) return error = std::string("expected ") + what, false;
    const nlohmann::json& item = v.is_object() ? *it : v[i];
    if (!item.is_number()) return error = std::string("expected ") + what, false;
    if (!ReadFloat(item, out[i], error)) return false;
  }
  return true;
}

}  // namespace detail

bool FieldCodec<int>::Read(const nlohmann::json& v, int& out, std::string& error) {
  // Tested before the signed case, because is_number_integer() is also true for unsigned values.
  // Read as long long, 18446744073709551615 would turn into -1 and pass the range check.
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX))
      return error = "whole number " + v.dump() + " is out of range", false;
    return out = static_cast<int>(v.get<std::uint64_t>()), true;
  }
  if (v.is_number_integer()) {
    auto i = v.get<long long>();
    if (i < INT32_MIN || i > INT32_MAX) return error = "whole number " + v.dump() + " is out of range", false;
    return out = static_cast<int>(i), true;
  }
  if (v.is_number_float()) {
    // 3.0 is a whole number; 2.5 is not. Range first: converting a double outside int's range is undefined.
    double d = v.get<double>();
    if (!std::isfinite(d) || d < INT32_MIN || d > INT32_MAX)
      return error = "whole number " + v.dump() + " is out of range", false;
    if (std::trunc(d) != d) return error = "expected a whole number, found " + v.dump(), false;
    return out = static_cast<int>(d), true;
  }
  error = "expected a whole number, found " + detail::JsonKindName(v);
  return false;
}

bool FieldCodec<float>::Read(const nlohmann::json& v, float& out, std::string& error) {
  return detail::ReadFloat(v, out, error);
}

bool FieldCodec<Color>::Read(const nlohmann::json& v, Color& out, std::string& error) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    unsigned a = 255, r = 0, g = 0, b = 0;
    bool ok = false;
    // Checking the length first tells the two forms apart. "#ff8000" scans to 255, 128, 0 and
    // keeps alpha at 255, giving about (1, 0.5, 0, 1).
    if (s.size() == 7 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3;
    // Alpha comes first in the text but last in Color, so "#80ff0000" is red at about half
    // opacity.
    if (s.size() == 9 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &a, &r, &g, &b) == 4;
    if (!ok) return error = "expected a colour like \"#rrggbb\" or \"#aarrggbb\"", false;
    out = {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    return true;
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    // Starting from ones leaves a three-element list fully opaque.
    float f[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) return error = "expected [r, g, b, a] numbers in 0..1", false;
      f[i] = v[i].get<float>();
    }
    out = {f[0], f[1], f[2], f[3]};
    return true;
  }
  error = "expected [r, g, b, a] or \"#rrggbb\", found " + detail::JsonKindName(v);
  return false;
}

bool FieldCodec<LayerMask>::Read(const nlohmann::json& v, LayerMask& out, std::string& error) {
  // A lone name is wrapped in a one-element list and read again, so both spellings share the same
  // checks.
  if (v.is_string()) return Read(nlohmann::json::array({v}), out, error);
  if (!v.is_array()) return error = "expected a list of layer names", false;
  // Bits are gathered in a local mask, so an unknown name midway leaves `out` untouched. Layers 1
  // and 3 contribute the bits 2 and 8.
  LayerMask mask;
  for (const auto& item : v) {
    if (!item.is_string()) return error = "expected a list of layer names", false;
    auto layer = Layers::NameToLayer(item.get<std::string>());
    if (!layer) return error = "unknown layer '" + item.get<std::string>() + "'", false;
    mask.value |= 1u << *layer;
  }
  out = mask;
  return true;
}

// A set layer without a name is written as its index in text, for example "9", so it still appears
// in the list.
nlohmann::json FieldCodec<LayerMask>::Write(LayerMask m) {
  nlohmann::json a = nlohmann::json::array();
  for (int i = 0; i < Layers::kCount; ++i)
    if (m.Contains(i))
      a.push_back(Layers::LayerToName(i).empty() ? std::to_string(i) : Layers::LayerToName(i));
  return a;
}

}  // namespace engine
