/*
 * Keeps one table of layer names that lookups, masks and renames share. It is filled with the
 * built-in names on first use, and an empty string marks a number without a name. GetMask resolves
 * its names through NameToLayer, while SetName and ResetToBuiltIn change the table in place for
 * all later lookups.
 */
#include "engine/base/Layers.h"

namespace engine {

std::array<std::string, Layers::kCount>& Layers::Names() {
  static std::array<std::string, kCount> names = [] {
    std::array<std::string, kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

std::optional<int> Layers::NameToLayer(std::string_view name) {
  const auto& names = Names();
  // The scan runs upwards, so the lowest number wins when two layers share a name.
  for (int i = 0; i < kCount; ++i)
    if (!names[i].empty() && names[i] == name) return i;
  return std::nullopt;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string empty;
  return layer >= 0 && layer < kCount ? Names()[layer] : empty;
}

LayerMask Layers::GetMask(const std::vector<std::string>& names, std::vector<std::string>* unknown) {
  LayerMask mask;
  for (const auto& n : names) {
    // "Default" and "Water" give 1 | 16 = 17; a repeated name changes nothing.
    if (auto layer = NameToLayer(n))
      mask.value |= 1u << *layer;
    else if (unknown)
      unknown->push_back(n);
  }
  return mask;
}

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) Names()[layer] = std::move(name);
}

void Layers::ResetToBuiltIn() {
  Names() = {};
  Names()[0] = "Default";
  Names()[1] = "TransparentFX";
  Names()[2] = "Ignore Raycast";
  Names()[4] = "Water";
  Names()[5] = "UI";
}

}  // namespace engine
