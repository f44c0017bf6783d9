#pragma once
// An event without arguments. Listeners may add or remove listeners while it is raised; a listener
// removed meanwhile is not called. A listener that refers to an object holds a Ref to it.
#include <functional>
#include <vector>

class ListenerEvent {
 public:
  /// Returns a number for RemoveListener (0 for an empty listener, which is not added).
  int AddListener(std::function<void()> listener);
  void RemoveListener(int id);
  void Clear() { listeners_.clear(); }
  bool HasListeners() const { return !listeners_.empty(); }
  void Raise();

 private:
  struct Listener {
    int id;
    std::function<void()> call;
  };
  std::vector<Listener> listeners_;
  int nextId_ = 1;
};
