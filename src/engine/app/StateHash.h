#pragma once
// A fingerprint of the simulation state, taken by recordings every so many frames and compared by
// replays: the engine's part (scene, time, saved values) plus whatever game code adds through providers,
// so a kind of object added later only registers its own provider.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/Math.h"

namespace engine {

/// Feeds values into a 64-bit FNV-1a hash. Numbers go in by value (floats by their exact bits, with -0
/// as 0), so two deterministic runs hash alike exactly when they hold the same values.
class StateHasher {
 public:
  template <class T>
  requires std::is_arithmetic_v<T> StateHasher& operator<<(T value) {
    if constexpr (std::is_floating_point_v<T>)
      AddFloat(double(value));
    else
      AddInteger(static_cast<std::int64_t>(value));
    return *this;
  }
  StateHasher& operator<<(std::string_view text);
  StateHasher& operator<<(const char* text) { return *this << std::string_view(text); }
  StateHasher& operator<<(Vec2 v) { return *this << v.x << v.y; }
  StateHasher& operator<<(const Vec3& v) { return *this << v.x << v.y << v.z; }

  std::uint64_t Value() const { return hash; }

 private:
  void AddFloat(double value);
  void AddInteger(std::int64_t value);
  void AddBytes(const void* data, std::size_t size);

  std::uint64_t hash = 14695981039346656037ull;
};

class StateHash {
 public:
  using Provider = std::function<void(StateHasher&)>;
  /// Adds (or replaces) the provider called `key`. Providers run in the order of their keys.
  static void AddProvider(const std::string& key, Provider provider);
  static void RemoveProvider(const std::string& key);
  /// Sets what tells the position shown beside each hash (the player's); nullopt when there is none now.
  static void SetPositionSource(std::function<std::optional<Vec2>()> source);

  struct Snapshot {
    std::uint64_t hash = 0;
    std::optional<Vec2> position;
  };
  /// Hashes the state now.
  static Snapshot Take();
};

}  // namespace engine
