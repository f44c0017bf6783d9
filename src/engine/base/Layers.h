#pragma once
// The 32 named layers and layer masks. Names come from assets/settings/physics.json.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A set of layers, one bit per layer.
struct LayerMask {
  uint32_t value = 0;
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  constexpr bool operator==(const LayerMask&) const = default;
  static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
  static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
};

class Layers {
 public:
  static constexpr int kCount = 32;
  /// Layer number of `name`, or nullopt when no layer has that name.
  static std::optional<int> NameToLayer(std::string_view name);
  /// Name of layer `layer`; empty for an unnamed one.
  static const std::string& LayerToName(int layer);
  /// Mask of the named layers; unknown names are reported in `unknown`.
  static LayerMask GetMask(const std::vector<std::string>& names,
                           std::vector<std::string>* unknown = nullptr);
  static void SetName(int layer, std::string name);
  /// Restores the built-in names ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5).
  static void ResetToBuiltIn();

 private:
  static std::array<std::string, kCount>& Names();
};

}  // namespace engine
