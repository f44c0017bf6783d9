/*
 * Drives nested coroutine sequences one step at a time. The wait factories pack a condition into a
 * WaitState, and awaiting it stores that state in the suspended promise. Step follows the `child`
 * links from the root to the deepest unfinished sequence, asks Due whether its condition holds,
 * and resumes it. The caller therefore holds and steps only the root handle.
 */
#include "engine/object/Coroutine.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Time.h"

namespace engine {

void Task::promise_type::unhandled_exception() noexcept {
  std::fputs("fatal: an exception escaped a timed sequence\n", stderr);
  std::abort();
}

namespace {
// Times compare with a little slack so that six frames of 1/60 s really are 0.1 s.
constexpr double kTimeSlack = 1e-5;

// A child that has finished is not entered, so its parent counts as the innermost sequence.
Task::Handle Innermost(Task::Handle h) {
  while (h.promise().child && !h.promise().child.done()) h = h.promise().child;
  return h;
}
}  // namespace

bool Task::Due(Handle root) {
  Handle h = Innermost(root);
  const WaitState& w = h.promise().wait;
  switch (w.kind) {
    case WaitState::Kind::None:
      return true;
    case WaitState::Kind::Scaled:
      return Time::time() + kTimeSlack >= w.until;
    case WaitState::Kind::Real:
      return Time::unscaledTime() + kTimeSlack >= w.until;
    case WaitState::Kind::Frame:
      // NextFrame awaited in frame 10 stores 11, so the wait is over from frame 11 onwards.
      return double(Time::frameCount()) >= w.until;
    case WaitState::Kind::Until:
      return !w.predicate || w.predicate();
    case WaitState::Kind::Child:
      return true;
  }
  return true;
}

bool Task::Step(Handle root) {
  if (!root || root.done()) return false;
  if (!Due(root)) return true;
  Handle h = Innermost(root);
  // Cleared before resuming, because the body stores its next wait during resume() and a later
  // reset would erase it.
  h.promise().wait = {};
  h.resume();
  // A finished sub-sequence hands control back to its parent at once.
  while (h.done() && h != root) {
    // Promises keep no link upwards, so the parent is found by walking down from the root.
    Handle parent = root;
    while (parent.promise().child != h) parent = parent.promise().child;
    // Unlinked before the parent resumes, since resuming can destroy the awaited Task and its
    // frame, leaving this handle dangling.
    parent.promise().child = {};
    h = parent;
    if (!Due(h)) break;
    h.promise().wait = {};
    h.resume();
  }
  return !root.done();
}

// Returning false continues the parent without suspending it, for a sub-sequence that ended
// without waiting; otherwise it is linked as the child for Step to find.
bool Task::await_suspend(Handle parent) {
  handle_.resume();  // a sub-sequence starts at once, like a top-level one
  if (handle_.done()) return false;
  parent.promise().child = handle_;
  parent.promise().wait = {WaitState::Kind::Child, 0, {}};
  return true;
}

detail::WaitAwaiter WaitForSeconds(float seconds) {
  return {{WaitState::Kind::Scaled, Time::time() + double(seconds), {}}};
}
detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
  return {{WaitState::Kind::Real, Time::unscaledTime() + double(seconds), {}}};
}
detail::WaitAwaiter NextFrame() {
  return {{WaitState::Kind::Frame, double(Time::frameCount() + 1), {}}};
}
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  return {{WaitState::Kind::Until, 0, std::move(predicate)}};
}

}  // namespace engine
