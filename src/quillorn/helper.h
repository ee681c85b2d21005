#pragma once

#include <chrono>
#include <string>

namespace quillorn {

// 1 for a positive number, -1 for a negative one, 0 for zero.
template <class T>
constexpr int sign(T value) {
  return (T(0) < value) - (value < T(0));
}

// Seconds on the monotonic clock that times a game.
double monotonic_seconds();

// The one formatter of time spans: minutes, seconds and `decimal_places` (0 to 3) fraction
// digits, with hours first when `include_hour`. Separators by `pattern`: 0 ":" ":" ".",
// 1 degree sign, apostrophe, double quote; 2 "h" "m" "s". Every part is truncated, never
// rounded, so a time never shows more than was measured.
std::string timespan_to_string(double span, bool include_hour = true, int decimal_places = 3,
                               int pattern = 0);
// The same for a duration; its fraction is taken from its whole microseconds.
std::string timespan_to_string(std::chrono::microseconds span, bool include_hour = true,
                               int decimal_places = 3, int pattern = 0);

}  // namespace quillorn
