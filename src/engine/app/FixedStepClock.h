#pragma once
// The windowed loop's clock: real time is banked and paid out in simulation steps of one fixed length,
// so a window simulates exactly like a headless run, whatever the display's rate.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace engine {

class FixedStepClock {
 public:
  /// Most steps paid out at once; after a longer stall the game slows down rather than stalls again.
  static constexpr int kMaxStepsAtOnce = 5;

  explicit FixedStepClock(float stepSeconds) : step(stepSeconds), last(Clock::now()) {}

  /// Banks the real time since the last call and returns the steps it pays for.
  int StepsDue() {
    const auto now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - last).count();
    last = now;
    return Bank(elapsed);
  }
  /// Banks `seconds` and returns the whole steps paid for, at most kMaxStepsAtOnce; what a stall brings
  /// beyond them is dropped, and what is left for the next step is kept.
  int Bank(double seconds) {
    banked += seconds;
    const int steps = std::min(int(banked / step), kMaxStepsAtOnce);
    banked = std::fmod(banked - steps * step, step);
    return steps;
  }
  /// Sleeps until the next step is due.
  void WaitForStep() const {
    const double sinceLast = std::chrono::duration<double>(Clock::now() - last).count();
    const double left = step - banked - sinceLast;
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
  }

 private:
  using Clock = std::chrono::steady_clock;
  double step;
  double banked = 0;
  Clock::time_point last;
};

}  // namespace engine
