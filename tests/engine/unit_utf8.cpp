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

}  // namespace
}  // namespace engine
