/*
 * Keeps listeners in the order they were added, under ids counting up from 1, and calls them from
 * a snapshot of those ids.
 */
#include "input/ListenerEvent.h"

#include <algorithm>

int ListenerEvent::AddListener(std::function<void()> listener) {
  if (!listener) return 0;
  listeners_.push_back({nextId_, std::move(listener)});
  return nextId_++;
}

void ListenerEvent::RemoveListener(int id) {
  listeners_.erase(
      std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
      listeners_.end());
}

void ListenerEvent::Raise() {
  // A listener added during the raise is not in this snapshot, so it first runs on the next Raise.
  std::vector<int> ids;
  for (const Listener& l : listeners_) ids.push_back(l.id);
  for (int id : ids) {
    auto it =
        std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
    if (it == listeners_.end()) continue;
    const std::function<void()> call = it->call;  // the call may remove it
    call();
  }
}
