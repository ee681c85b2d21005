/*
 * Supplies the game's clock reading and turns time spans into text. Both timespan_to_string
 * overloads reduce the fraction to a whole number of digits in their own way, then pass it with
 * the total seconds to join, which splits off minutes and hours and places the separators.
 */
#include "quillorn/helper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace quillorn {

namespace {

struct Separators {
  const char* hour;
  const char* minute;
  const char* second;
};

constexpr std::array<Separators, 3> SEPARATORS{{
    {":", ":", "."},
    {"\u00b0", "'", "\""},
    {"h", "m", "s"},
}};

std::string two_digits(long long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld", value);
  return text;
}

std::string join(double total_seconds, long long fraction, bool include_hour, int decimal_places,
                 int pattern) {
  // A pattern outside 0 to 2 takes the nearest row instead of reading past the table.
  const Separators& sep = SEPARATORS[std::clamp(pattern, 0, 2)];
  auto minutes = static_cast<long long>(std::floor(total_seconds / 60.0));
  const auto seconds = static_cast<long long>(total_seconds - 60.0 * double(minutes));
  std::string text;
  // Without hours the minutes run on past 59: 3725.5 seconds gives 62:05.500, and 01:02:05.500
  // with them.
  if (include_hour) {
    const long long hours = minutes / 60;
    minutes -= 60 * hours;
    text = two_digits(hours) + sep.hour;
  }
  text += two_digits(minutes) + sep.minute + two_digits(seconds);
  if (decimal_places > 0) {
    char digits[32];
    // Padding keeps leading zeros: a fraction of 50 at three places is written 050, not 50.
    std::snprintf(digits, sizeof digits, "%0*lld", decimal_places, fraction);
    text += sep.second;
    text += digits;
  } else if (pattern != 0) {
    // Marks that name the unit close the seconds even without a fraction.
    text += sep.second;
  }
  return text;
}

}  // namespace

double monotonic_seconds() {
  // The steady clock's starting point is arbitrary, so only the difference between two readings
  // means anything.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string timespan_to_string(double span, bool include_hour, int decimal_places, int pattern) {
  // Never converted to an integer it does not fit.
  span = is_showable_time(span) ? span : span > 0.0 ? MAX_TIME_SPAN : 0.0;
  decimal_places = std::clamp(decimal_places, 0, 3);
  double fraction = std::fmod(span, 1.0);
  if (fraction < 0.0) fraction += 1.0;
  const auto digits = static_cast<long long>(fraction * std::pow(10.0, decimal_places));
  return join(span, digits, include_hour, decimal_places, pattern);
}

std::string timespan_to_string(std::chrono::microseconds span, bool include_hour,
                               int decimal_places, int pattern) {
  decimal_places = std::clamp(decimal_places, 0, 3);
  const double total = std::chrono::duration<double>(span).count();
  long long micros = span.count() % 1'000'000;
  if (micros < 0) micros += 1'000'000;
  long long scale = 1;
  for (int i = 0; i < decimal_places; ++i) scale *= 10;
  // Multiplying before dividing keeps the digits: 234567 microseconds at two places become
  // 23456700 / 1000000 = 23.
  return join(total, micros * scale / 1'000'000, include_hour, decimal_places, pattern);
}

}  // namespace quillorn
