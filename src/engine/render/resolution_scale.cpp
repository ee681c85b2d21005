#include "engine/render/resolution_scale.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A frame is late past this share of the frame interval: timers and a display's pacing jitter
// by a little.
constexpr double LATE = 1.05;
// The work a new scale aims at, as a share of the frame interval: room for the machine's
// jitter without going back and forth.
constexpr double AIM = 0.8;
// However often a step up had to be taken back, one is tried again within this many windows
// (about four seconds of frames).
constexpr std::size_t MOST_PATIENCE = 32;

// The k-th smallest of `values` (which it reorders).
ResolutionScale::Seconds nth(std::vector<ResolutionScale::Seconds> values, std::size_t k) {
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
  return values[k];
}

// `scale` to a multiple of the step, downwards; the small amount added keeps a scale that is
// already one (0.7 as 0.69999...) where it is.
double step_down_to(double scale) {
  return std::floor(scale / ResolutionScale::STEP + 1e-6) * ResolutionScale::STEP;
}

}  // namespace

void ResolutionScale::set_enabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  reset();
}

double ResolutionScale::lowest_for(int rows) {
  if (rows <= FEWEST_ROWS) return 1.0;
  const double lowest = static_cast<double>(FEWEST_ROWS) / rows;
  // Up to a whole step, so that the lowest scale still has at least the fewest rows.
  return std::clamp(std::ceil(lowest / STEP - 1e-6) * STEP, 0.5, 1.0);
}

void ResolutionScale::set_rows(int rows) {
  const double lowest = lowest_for(rows);
  if (lowest == lowest_) return;
  lowest_ = lowest;
  if (scale_ < lowest_) change_to(lowest_);
}

void ResolutionScale::reset() {
  change_to(1.0);
  patience_ = WINDOW;
  last_was_up_ = false;
}

void ResolutionScale::change_to(double scale) {
  scale_ = scale;
  work_.clear();
  spans_.clear();
  frames_ = 0;
}

void ResolutionScale::add_frame(Seconds work, std::optional<Seconds> since_previous) {
  if (!enabled_) return;
  ++frames_;
  work_.push_back(work);
  spans_.push_back(since_previous.value_or(work));
  if (work_.size() > WINDOW) {
    work_.erase(work_.begin());
    spans_.erase(spans_.begin());
  }
  if (work_.size() < WINDOW) return;
  // Late more than once in the window, more than a tenth of the frames a player sees: a step
  // down to where the work would fit.
  if (nth(spans_, WINDOW * 3 / 4) > interval_ * LATE && scale_ > lowest_) {
    const Seconds busy = nth(work_, WINDOW * 3 / 4);
    const double fitting = scale_ * std::sqrt(interval_ * AIM / std::max(busy, interval_ * AIM));
    const double lower = std::clamp(step_down_to(fitting), lowest_, scale_ - STEP);
    // A step up taken back at once: the next one waits longer.
    if (last_was_up_ && frames_ < 2 * WINDOW) {
      patience_ = std::min(patience_ * 2, MOST_PATIENCE * WINDOW);
    }
    last_was_up_ = false;
    change_to(lower);
    return;
  }
  // Every frame of the window, its work grown with the pixels, within the aim: as far up as
  // that allows.
  if (scale_ < 1.0 && frames_ >= patience_) {
    const Seconds most = *std::max_element(work_.begin(), work_.end());
    const double fitting = scale_ * std::sqrt(interval_ * AIM / std::max(most, Seconds(1e-6)));
    const double higher = std::min(step_down_to(fitting), 1.0);
    if (higher > scale_ + 1e-6) {
      last_was_up_ = true;
      change_to(higher);
    }
  }
}

}  // namespace engine
