#include <gtest/gtest.h>

#include <string>

#include "engine/ui/utf8.h"

namespace engine {
namespace {

struct Utf8Case {
  std::string text;
  bool valid;
  std::size_t code_points;  // lead bytes, whether valid or not
};

TEST(Utf8, ValidityAndCounting) {
  const Utf8Case cases[] = {
      {"", true, 0},
      {"Name", true, 4},
      {"迷子", true, 2},               // three bytes each
      {"\xC3\x89va", true, 3},         // É
      {"\xF0\x9F\x90\xBE", true, 1},   // U+1F43E, four bytes
      {"\xF4\x8F\xBF\xBF", true, 1},   // U+10FFFF, the last
      {"\x80", false, 0},              // a stray continuation byte
      {"\xE8\xBF", false, 1},          // cut short
      {"\xC0\xAF", false, 1},          // overlong "/"
      {"\xE0\x80\xAF", false, 1},      // overlong, three bytes
      {"\xED\xA0\x80", false, 1},      // a surrogate
      {"\xF4\x90\x80\x80", false, 1},  // past U+10FFFF
      {"\xFF", false, 1},              // no lead byte at all
      {"a\xC3(", false, 3},            // a lead byte followed by ASCII
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(is_valid_utf8(c.text), c.valid) << testing::PrintToString(c.text);
    EXPECT_EQ(count_code_points(c.text), c.code_points) << testing::PrintToString(c.text);
  }
}

TEST(Utf8, SequenceLengthsAndOffsets) {
  EXPECT_EQ(utf8_sequence_length('a'), 1u);
  EXPECT_EQ(utf8_sequence_length('\x80'), 1u);  // starts nothing
  EXPECT_EQ(utf8_sequence_length('\xC3'), 2u);
  EXPECT_EQ(utf8_sequence_length('\xE8'), 3u);
  EXPECT_EQ(utf8_sequence_length('\xF0'), 4u);
  const std::string text =
      "a迷\xF0\x9F\x90\xBE"
      "b";
  const std::size_t offsets[] = {0, 1, 4, 8, 9};  // the last: the end
  for (std::size_t i = 0; i < std::size(offsets); ++i) {
    EXPECT_EQ(byte_offset(text, i), offsets[i]) << i;
  }
  EXPECT_EQ(byte_offset(text, 99), text.size());
}

// What a label shows for text from outside: signs for controls, nothing that reorders or hides
// text, one substitute sign for what cannot be drawn.
TEST(Utf8, VisibleText) {
  // A font without Thai and without U+FFFD, as the game's.
  const auto lacks_thai = [](char32_t code) {
    return (code < 0x0E00 || code > 0x0E7F) && code != REPLACEMENT_CHARACTER;
  };
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"Éva 迷子", "Éva 迷子"},
      {"two\nlines\ttab", "two\u240Alines\u2409tab"},
      {std::string("nul\0del\x7F", 8), "nul\u2400del\u2421"},
      {"c1\u0080\u0085\u009F.", "c1<80><85><9f>."},                  // C1 controls
      {"\u202Eevil\u202C", "evil"},                                  // an override, popped
      {"a\u2067b\u2069\u200Fc\u061C", "abc"},                        // isolates and marks
      {"z\u200Bw\u200Dj\u2060\uFEFF", "zwj"},                        // zero-width
      {"\xE8\xBF!\x80\xC0\xAF", "\u2426\u2426!\u2426\u2426\u2426"},  // not UTF-8
      {"ไทย", "\u2426\u2426\u2426"},                                 // the font lacks them
      {"\uFFFD", "\u2426"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(visible_text(c.text, lacks_thai), c.shown) << testing::PrintToString(c.text);
  }
}

TEST(Utf8, DecodeAndAppendRoundTrip) {
  for (const char32_t code : {0x0u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
    std::string text;
    append_utf8(text, code);
    std::size_t at = 0;
    bool well_formed = false;
    EXPECT_EQ(decode_utf8(text, at, &well_formed), code);
    EXPECT_TRUE(well_formed);
    EXPECT_EQ(at, text.size());
  }
}

}  // namespace
}  // namespace engine
