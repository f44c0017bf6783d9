#pragma once
// Frame time: scaled and unscaled, time since start, the time scale and the target frame rate.

namespace engine {

class Time {
 public:
  /// Scaled seconds of the current frame (0 while timeScale is 0), slowed by the game speed.
  static float deltaTime() { return delta_ * scale_ * speed_; }
  /// Real seconds of the current frame.
  static float unscaledDeltaTime() { return delta_; }
  /// Scaled seconds since the start of the run.
  static double time() { return time_; }
  /// Real seconds since the start of the run.
  static double unscaledTime() { return unscaledTime_; }
  static float timeScale() { return scale_; }
  static void SetTimeScale(float scale) { scale_ = scale < 0 ? 0 : scale; }
  /// A player's choice of a slower game (0..1], on top of the time scale, which menus and pauses set.
  static float gameSpeed() { return speed_; }
  static void SetGameSpeed(float speed) { speed_ = speed > 0 && speed < 1 ? speed : 1; }
  static long frameCount() { return frames_; }
  static int targetFrameRate() { return targetFrameRate_; }
  static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  /// Fixed step of the physics, seconds.
  static float fixedDeltaTime() { return fixedDelta_; }
  static void SetFixedDeltaTime(float dt) { fixedDelta_ = dt; }

  /// Called by the frame loop at the start of each frame with the real time that passed.
  static void Advance(float realSeconds) {
    delta_ = realSeconds;
    time_ += double(realSeconds) * scale_ * speed_;
    unscaledTime_ += realSeconds;
    ++frames_;
  }
  static void Reset() {
    delta_ = 0;
    time_ = unscaledTime_ = 0;
    scale_ = speed_ = 1;
    frames_ = 0;
  }

 private:
  static inline float delta_ = 0;
  static inline double time_ = 0;
  static inline double unscaledTime_ = 0;
  static inline float scale_ = 1;
  static inline float speed_ = 1;
  static inline long frames_ = 0;
  static inline int targetFrameRate_ = 60;
  static inline float fixedDelta_ = 0.02f;
};

}  // namespace engine
