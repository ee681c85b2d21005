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

// The longest span the time text shows to the hundredth: beyond 2^53 hundredths a double no
// longer holds them.
inline constexpr double MAX_TIME_SPAN = 9007199254740992.0 / 100.0;
// A time a game can have taken and the time text can show: not negative, not beyond
// MAX_TIME_SPAN, not NaN.
constexpr bool is_showable_time(double span) { return span >= 0.0 && span <= MAX_TIME_SPAN; }

// The one formatter of time spans: minutes, seconds and `decimal_places` (0 to 3) fraction
// digits, with hours first when `include_hour`. Separators by `pattern`: 0 ":" ":" ".",
// 1 degree sign, apostrophe, double quote; 2 "h" "m" "s". Every part is truncated, never
// rounded, so a time never shows more than was measured. A span that is not showable shows as
// the nearest one that is (NaN as zero).
std::string timespan_to_string(double span, bool include_hour = true, int decimal_places = 3,
                               int pattern = 0);
// The same for a duration; its fraction is taken from its whole microseconds.
std::string timespan_to_string(std::chrono::microseconds span, bool include_hour = true,
                               int decimal_places = 3, int pattern = 0);

}  // namespace quillorn
