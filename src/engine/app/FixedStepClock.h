#pragma once
// The windowed loop's clock: real time is banked and paid out in simulation steps of one fixed length,
// so a window simulates exactly like a headless run, whatever the display's rate.
#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

class FixedStepClock {
 public:
  /// Most steps paid out at once; after a longer stall the game slows down rather than stalls again.
  static constexpr int kMaxStepsAtOnce = 5;

  explicit FixedStepClock(float stepSeconds) : step(stepSeconds), last(Clock::now()) {}

  /// Banks the time since the last call and returns the whole steps it pays for (at most kMaxStepsAtOnce).
  int StepsDue() {
    const auto now = Clock::now();
    banked += std::chrono::duration<double>(now - last).count();
    last = now;
    const int steps = std::min(int(banked / step), kMaxStepsAtOnce);
    banked = std::min(banked - steps * step, double(step));
    return steps;
  }
  /// Sleeps until the next step is due.
  void WaitForStep() const {
    const double sinceLast = std::chrono::duration<double>(Clock::now() - last).count();
    if (step - banked > sinceLast)
      std::this_thread::sleep_for(std::chrono::duration<double>(step - banked - sinceLast));
  }

 private:
  using Clock = std::chrono::steady_clock;
  double step;
  double banked = 0;
  Clock::time_point last;
};

}  // namespace engine
