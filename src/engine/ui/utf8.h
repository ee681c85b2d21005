#pragma once

// UTF-8 text as the widgets and screens handle it: by characters (code points), not bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Whether a byte starts a character (is not a 10xxxxxx continuation byte).
constexpr bool is_utf8_lead_byte(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// How many bytes the character that `lead` starts takes, as its lead byte says (1 for a
// byte that starts no sequence); the bytes that follow are not checked.
constexpr std::size_t utf8_sequence_length(char lead) {
  const auto byte = static_cast<unsigned char>(lead);
  return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

// Characters in UTF-8 text: its lead bytes.
std::size_t count_code_points(std::string_view utf8);

// The byte offset where character `index` starts (the end for index == the count).
std::size_t byte_offset(std::string_view utf8, std::size_t index);

// Well-formed UTF-8: no stray continuation bytes, no cut sequence, overlong form, surrogate
// or value past U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

}  // namespace engine
