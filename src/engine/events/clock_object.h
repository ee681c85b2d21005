#pragma once

#include <chrono>
#include <optional>

namespace engine {

// The frame clock. Real mode reads a monotonic clock; tests can fix the step between frames
// so that motion is reproducible.
class ClockObject {
 public:
  ClockObject();

  // Starts a new frame: advances the frame time by the real or the fixed step.
  void tick();
  // Seconds between the previous frame and this one.
  double get_dt() const { return dt_; }
  // Seconds since the clock was made, as of the current frame.
  double get_frame_time() const { return frame_time_; }
  // From now on every tick advances by exactly `dt` seconds.
  void set_fixed_dt(double dt) { fixed_dt_ = dt; }
  // Back to real time.
  void set_real_time() { fixed_dt_.reset(); }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point last_;
  double dt_ = 0.0;
  double frame_time_ = 0.0;
  std::optional<double> fixed_dt_;
};

}  // namespace engine
