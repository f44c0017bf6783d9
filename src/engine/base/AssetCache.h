#pragma once
// Assets loaded by name once: a failed load is remembered with its error (logged once), and clearing
// the cache keeps every asset already handed out alive, since components may still point at it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

template <class T>
class AssetCache {
 public:
  using Loader = std::function<std::unique_ptr<T>(const std::string& name, std::string& error)>;
  explicit AssetCache(Loader load) : load_(std::move(load)) {}

  /// The asset, or nullptr with `error` saying why.
  const T* Find(std::string_view name, std::string& error) {
    Entry& e = Lookup(name);
    if (!e.asset) error = e.error;
    return e.asset.get();
  }
  /// The asset, or nullptr with its error logged (once per name).
  const T* Get(std::string_view name) {
    Entry& e = Lookup(name);
    if (!e.asset && !e.logged) {
      Log::Error(e.error);
      e.logged = true;
    }
    return e.asset.get();
  }
  /// Forgets every load, so the next lookup reads the files again.
  void Clear() {
    for (auto& [name, e] : cache_)
      if (e.asset) retired_.push_back(std::move(e.asset));
    cache_.clear();
  }

 private:
  struct Entry {
    std::unique_ptr<T> asset;
    std::string error;
    bool logged = false;
  };
  Entry& Lookup(std::string_view name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    Entry entry;
    std::string key(name);
    entry.asset = load_(key, entry.error);
    return cache_.emplace(key, std::move(entry)).first->second;
  }

  Loader load_;
  std::map<std::string, Entry, std::less<>> cache_;
  std::vector<std::unique_ptr<T>> retired_;
};

}  // namespace engine
