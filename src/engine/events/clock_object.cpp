/*
 * Measures the step between ticks, or takes the fixed one, and sums the steps.
 */
#include "engine/events/clock_object.h"

namespace engine {

ClockObject::ClockObject() : last_(Clock::now()) {}

void ClockObject::tick() {
  const auto now = Clock::now();
  if (fixed_dt_) {
    dt_ = *fixed_dt_;
  } else {
    dt_ = std::chrono::duration<double>(now - last_).count();
  }
  // Kept current in fixed mode too, so the first real step afterwards does not span the whole
  // fixed period.
  last_ = now;
  frame_time_ += dt_;
}

}  // namespace engine
