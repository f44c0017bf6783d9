#pragma once
// The game's saved progress: named ints and floats kept in one SQLite file, each write durable at once.
// Game code calls the static front anywhere, e.g. `SaveStore::GetInt("Coins", 100)`. Before Open (and
// after Close) the calls go to a throwaway in-memory store, so code and tests that never open a file
// still work. Calls are safe from any thread. No call throws or crashes: problems go to engine::Log.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// One saved value; a key holds exactly one of these.
using SaveValue = std::variant<int, float>;

class SaveStore {
 public:
  /// Opens `file`, creating it (and its folder) when missing; closes any store open before. The whole file
  /// is checked: one that is not a readable store (not a database, corrupt, empty, foreign layout) is moved
  /// aside to `<name>.damaged-<YYYYmmdd-HHMMSS>[-N]`, logged as an error, and a fresh store started in its
  /// place. A value that fails its checksum is logged and set aside (kept in the file, never read).
  /// A store of the earlier layout is brought up to date with every value.
  /// Returns false, with an error logged, when no file store could be had; calls then use memory.
  static bool Open(const std::filesystem::path& file);
  /// Closes the file store; later calls use a fresh in-memory store.
  static void Close();
  /// True while a file store is open (false when calls go to memory).
  static bool IsOpen();
  /// The open store's file; empty when calls go to memory.
  static std::filesystem::path Path();

  /// The value of `key` (case-sensitive); a float value is truncated toward zero (clamped to the int
  /// range; NaN gives `defaultValue`). `defaultValue` when the key is absent.
  static int GetInt(std::string_view key, int defaultValue);
  /// The value of `key`; an int value is converted to the nearest float. `defaultValue` when absent.
  static float GetFloat(std::string_view key, float defaultValue);
  /// Stores `value` under `key`, replacing any value of either type, committed durably before returning.
  /// A write the store refuses (disk full, read-only, locked) is logged naming the key; the old value stays.
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  /// Stores every value in one commit: after a crash or kill either all of them are saved or none is.
  /// Returns false, with the error logged naming the first key refused, when the store refuses any of
  /// them; nothing is changed then.
  static bool SetAll(std::span<const std::pair<std::string_view, SaveValue>> values);
  static bool HasKey(std::string_view key);
  /// Removes `key`; absent keys are fine.
  static void DeleteKey(std::string_view key);
  /// Removes every key.
  static void DeleteAll();
  /// Every key with its value, sorted by key (byte order).
  static std::vector<std::pair<std::string, SaveValue>> All();
};

}  // namespace engine
