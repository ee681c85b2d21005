/*
 * Holds the scroll value and converts between it and the thumb's place in the trough. The value
 * grows downward while z grows upward, hence the subtractions from top_.
 */
#include "engine/ui/scroll_model.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool ScrollModel::set_value(double value) {
  const double clamped = std::clamp(value, 0.0, 1.0);
  if (clamped == value_) return false;
  value_ = clamped;
  return true;
}

void ScrollModel::set_thumb_ratio(double ratio) { thumb_ratio_ = std::clamp(ratio, 0.0, 1.0); }

double ScrollModel::thumb_length() const {
  const double trough = std::max(top_ - bottom_, 0.0);
  // The minimum wins over the ratio, and the trough over both: a trough of 1.8 with ratio 0.01 and
  // minimum 0.03 gives 0.03, not 0.018.
  return std::min(trough, std::max(trough * thumb_ratio_, min_thumb_));
}

double ScrollModel::thumb_travel() const { return top_ - bottom_ - thumb_length(); }

double ScrollModel::thumb_centre() const {
  return top_ - thumb_length() / 2 - value_ * thumb_travel();
}

ScrollModel::Part ScrollModel::part_at(double z) const {
  if (z >= top_) return Part::up;
  if (z <= bottom_) return Part::down;
  if (std::abs(z - thumb_centre()) <= thumb_length() / 2) return Part::thumb;
  return Part::trough;
}

double ScrollModel::held_value(Part part, double z) const {
  switch (part) {
    case Part::up:
      return value_ - STEP;
    case Part::down:
      return value_ + STEP;
    case Part::trough:
      // Paging stops once the thumb lies under the pointer.
      if (std::abs(z - thumb_centre()) > thumb_length() / 2) {
        // A pointer below the thumb raises the value, since larger values lie lower.
        return value_ + (z < thumb_centre() ? PAGE : -PAGE);
      }
      return value_;
    case Part::thumb:
      break;
  }
  return value_;
}

// Inverse of thumb_centre. The result may lie outside 0 to 1, which set_value clamps; a thumb that
// fills the trough has no travel to divide by, so the value stays.
double ScrollModel::value_for_thumb_centre(double centre) const {
  const double travel = thumb_travel();
  if (travel <= 0) return value_;
  return (top_ - thumb_length() / 2 - centre) / travel;
}

}  // namespace engine
