#pragma once
// Timed sequences as C++20 coroutines. A sequence is a function returning `Task` that may
//   co_await WaitForSeconds{s}         — seconds of scaled time (held while the time scale is 0)
//   co_await WaitForSecondsRealtime{s} — real seconds
//   co_await NextFrame{}               — until the next frame's resume step
//   co_await WaitUntil{predicate}      — until the predicate holds (checked once a frame)
//   co_await AnotherTask()             — run a sub-sequence to its end
// Sequences are started by a component (Component::StartCoroutine) and owned by it: they end when
// stopped, when their component's object is deactivated or destroyed.
#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

struct WaitState {
  enum class Kind { None, Scaled, Real, Frame, Until, Child } kind = Kind::None;
  double until = 0;  // time for Scaled/Real, frame number for Frame
  std::function<bool()> predicate;
};

class Task {
 public:
  struct promise_type {
    WaitState wait;
    std::coroutine_handle<promise_type> child;
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool Valid() const { return bool(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle Release() { return std::exchange(handle_, {}); }

  /// Resumes the innermost running sub-sequence once its wait is over. Returns true while not done.
  static bool Step(Handle root);
  /// True when the innermost wait of `root` is over at this moment.
  static bool Due(Handle root);

  // Awaiting a Task runs it as a sub-sequence.
  bool await_ready() const noexcept { return Done(); }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  WaitState state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept { h.promise().wait = std::move(state); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of scaled time.
detail::WaitAwaiter WaitForSeconds(float seconds);
/// Waits `seconds` of real time.
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
/// Waits until the next frame.
detail::WaitAwaiter NextFrame();
/// Waits until `predicate` returns true; checked once a frame.
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);

}  // namespace engine
