/*
 * Reduces the simulation state to one 64-bit hash. Take feeds each registered provider's key and
 * values into a fresh StateHasher; the engine's own part is registered the same way at static
 * initialization. The order of the values matters, so providers sit in a sorted map, whatever
 * order they were added in.
 */
#include "engine/app/StateHash.h"

#include <cstring>
#include <map>
#include <variant>

#include "engine/base/Time.h"
#include "engine/object/SaveStore.h"
#include "engine/object/SceneManager.h"

namespace engine {
namespace {
struct Providers {
  std::map<std::string, StateHash::Provider> byKey;
  std::function<std::optional<Vec2>()> position;
};
// A function-local static, because kEngineProvider registers before main starts, possibly ahead of
// other globals.
Providers& P() {
  static Providers providers;
  return providers;
}

void HashEngineState(StateHasher& h) {
  h << SceneManager::ActiveSceneName() << Time::time() << Time::timeScale();
  for (const auto& [key, value] : SaveStore::All()) {
    h << key;
    std::visit([&](const auto& v) { h << v; }, value);
  }
}

[[maybe_unused]] const bool kEngineProvider = [] {
  StateHash::AddProvider("engine", HashEngineState);
  return true;
}();
}  // namespace

StateHasher& StateHasher::operator<<(std::string_view text) {
  AddInteger(static_cast<std::int64_t>(text.size()));  // so "ab","c" and "a","bc" differ
  AddBytes(text.data(), text.size());
  return *this;
}

void StateHasher::AddFloat(double value) {
  if (value == 0) value = 0;  // -0 and 0 are the same state
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  AddBytes(&bits, sizeof bits);
}

void StateHasher::AddInteger(std::int64_t value) {
  AddBytes(&value, sizeof value);
}

// The hash is updated after every byte, so the same bytes in another order generally give another
// result.
void StateHasher::AddBytes(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 1099511628211ull;
  }
}

void StateHash::AddProvider(const std::string& key, Provider provider) {
  P().byKey[key] = std::move(provider);
}

void StateHash::RemoveProvider(const std::string& key) {
  P().byKey.erase(key);
}

void StateHash::SetPositionSource(std::function<std::optional<Vec2>()> source) {
  P().position = std::move(source);
}

StateHash::Snapshot StateHash::Take() {
  StateHasher hasher;
  for (const auto& [key, provider] : P().byKey) {
    // Hashing the key as well keeps equal values under different providers apart.
    hasher << key;
    provider(hasher);
  }
  Snapshot snapshot{hasher.Value(), std::nullopt};
  // The position only accompanies the hash and does not enter it.
  if (P().position) snapshot.position = P().position();
  return snapshot;
}

}  // namespace engine
