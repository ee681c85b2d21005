#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "quillorn/helper.h"

namespace quillorn {
namespace {

// The game's form: minutes, apostrophe, seconds, double quote, hundredths.
std::string game_form(double span) { return timespan_to_string(span, false, 2, 1); }

TEST(TimespanToString, TheGamesFormTruncatesEveryPart) {
  struct Case {
    double span;
    const char* text;
  };
  const double hour_2m_5_5 = 3600 + 2 * 60 + 5.5;
  const Case cases[] = {
      {0.0, "00'00\"00"},         {0.57, "00'00\"56"},  // 0.57 x 100 is just below 57
      {59.999, "00'59\"99"},                            // never rounded up to the next minute
      {65.4, "01'05\"40"},        {83.5, "01'23\"50"},
      {hour_2m_5_5, "62'05\"50"},  // minutes are not wrapped into hours
      {6000.0, "100'00\"00"},
  };
  for (const Case& c : cases) EXPECT_EQ(game_form(c.span), c.text) << c.span;
}

// What no game can take shows as the nearest time it could, never as an integer overflow.
TEST(TimespanToString, SpansBeyondTheTextShowAsTheNearestItCan) {
  const std::string longest = game_form(MAX_TIME_SPAN);
  EXPECT_EQ(longest, "1501199875790'09\"92");
  EXPECT_EQ(game_form(1e308), longest);
  EXPECT_EQ(game_form(std::numeric_limits<double>::infinity()), longest);
  EXPECT_EQ(game_form(-5.5), "00'00\"00");
  EXPECT_EQ(game_form(std::nan("")), "00'00\"00");
  EXPECT_TRUE(is_showable_time(0.0) && is_showable_time(MAX_TIME_SPAN));
  EXPECT_FALSE(is_showable_time(-0.01) || is_showable_time(MAX_TIME_SPAN * 1.0001));
}

TEST(TimespanToString, HoursPatternsAndDecimalPlaces) {
  struct Case {
    bool include_hour;
    int decimals;
    int pattern;
    const char* text;
  };
  const Case cases[] = {
      {true, 3, 0, "01:02:05.500"}, {true, 2, 1, "01\u00b002'05\"50"},
      {true, 1, 2, "01h02m05s5"},   {true, 0, 0, "01:02:05"},
      {true, 0, 2, "01h02m05s"},    {true, 0, 1, "01\u00b002'05\""},
      {false, 0, 0, "62:05"},       {false, 3, 2, "62m05s500"},
      {false, 0, 1, "62'05\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(timespan_to_string(3725.5, c.include_hour, c.decimals, c.pattern), c.text)
        << c.include_hour << " " << c.decimals << " " << c.pattern;
  }
  // Defaults: hours, three decimals, pattern 0.
  EXPECT_EQ(timespan_to_string(0.25), "00:00:00.250");
}

TEST(TimespanToString, DurationsTakeTheirFractionFromMicroseconds) {
  using std::chrono::microseconds;
  EXPECT_EQ(timespan_to_string(microseconds(570'000), false, 2, 1), "00'00\"57");
  EXPECT_EQ(timespan_to_string(microseconds(59'996'000), false, 2, 1), "00'59\"99");
  EXPECT_EQ(timespan_to_string(microseconds(3'725'500'000LL), true, 3, 0), "01:02:05.500");
  EXPECT_EQ(timespan_to_string(microseconds(65'400'000), false, 0, 2), "01m05s");
}

}  // namespace
}  // namespace quillorn
