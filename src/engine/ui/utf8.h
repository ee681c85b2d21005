#pragma once

// UTF-8 text as the widgets and screens handle it: by characters (code points), not bytes.

#include <cstddef>
#include <functional>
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

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;
// What stands for a character that cannot be drawn: U+2426, the substitute sign, which the
// game's font has (it lacks U+FFFD).
inline constexpr char32_t SUBSTITUTE_SIGN = 0x2426;

// The character that starts at byte `at` (which must be inside the text), moving `at` past
// it. A byte that starts no well-formed character gives U+FFFD and moves one byte on;
// `well_formed`, when given, says which it was.
char32_t decode_utf8(std::string_view utf8, std::size_t& at, bool* well_formed = nullptr);
// Appends the UTF-8 form of `code` (at most U+10FFFF).
void append_utf8(std::string& out, char32_t code);

// Format characters that reorder text (bidirectional marks, embeddings, overrides and
// isolates) or join, split or hide it unseen (zero-width characters, word joiners).
bool is_hiding_format_character(char32_t code);
// Text from outside as a label can show it on one line, read left to right: C0 controls and
// DEL as their pictures (U+2400...), C1 controls as their code ("<85>"), format characters
// that could reorder or hide text left out, and bytes that are not UTF-8 and characters
// `drawable` refuses as the substitute sign.
std::string visible_text(std::string_view utf8, const std::function<bool(char32_t)>& drawable);

}  // namespace engine
