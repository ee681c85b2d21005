#include "engine/ui/utf8.h"

#include <algorithm>

namespace engine {

std::size_t count_code_points(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), is_utf8_lead_byte));
}

std::size_t byte_offset(std::string_view utf8, std::size_t index) {
  std::size_t seen = 0;
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    if (is_utf8_lead_byte(utf8[at]) && seen++ == index) return at;
  }
  return utf8.size();
}

char32_t decode_utf8(std::string_view utf8, std::size_t& at, bool* well_formed) {
  const auto fail = [&]() -> char32_t {
    ++at;  // one byte at a time, so what follows a broken sequence is read on its own
    if (well_formed) *well_formed = false;
    return REPLACEMENT_CHARACTER;
  };
  const auto lead = static_cast<unsigned char>(utf8[at]);
  if (well_formed) *well_formed = true;
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  std::size_t length = 0;
  char32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
  } else {
    return fail();
  }
  if (at + length > utf8.size()) return fail();
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(utf8[at + i]);
    if ((next & 0xC0) != 0x80) return fail();
    code = (code << 6) | (next & 0x3F);
  }
  static constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < SMALLEST[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return fail();
  }
  at += length;
  return code;
}

bool is_valid_utf8(std::string_view bytes) {
  bool well_formed = true;
  for (std::size_t at = 0; at < bytes.size() && well_formed;) decode_utf8(bytes, at, &well_formed);
  return well_formed;
}

void append_utf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool is_hiding_format_character(char32_t code) {
  // Marks, embeddings, overrides and isolates that reorder text, and the zero-width
  // characters that join, split or hide it.
  return code == 0x061C || code == 0x180E || (code >= 0x200B && code <= 0x200F) ||
         (code >= 0x202A && code <= 0x202E) || (code >= 0x2060 && code <= 0x206F) ||
         code == 0xFEFF || (code >= 0xFFF9 && code <= 0xFFFB);
}

std::string visible_text(std::string_view utf8, const std::function<bool(char32_t)>& drawable) {
  std::string shown;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t code = decode_utf8(utf8, at);
    if (code < 0x20) {
      append_utf8(shown, 0x2400 + code);  // the pictures of the C0 controls
    } else if (code == 0x7F) {
      append_utf8(shown, 0x2421);
    } else if (is_hiding_format_character(code)) {
      // Left out: the text is drawn as it is stored, left to right, nothing joined or hidden.
    } else if (code >= 0x80 && code < 0xA0) {
      // A C1 control has no picture of its own: its code, as text editors show it ("<85>"),
      // rather than the sign for what cannot be drawn.
      static constexpr char HEX[] = "0123456789abcdef";
      shown += '<';
      shown += HEX[code >> 4];
      shown += HEX[code & 0xF];
      shown += '>';
    } else if (!drawable(code)) {
      // Like bytes that are not UTF-8, a character the font lacks shows as the one
      // substitute sign.
      append_utf8(shown, SUBSTITUTE_SIGN);
    } else {
      append_utf8(shown, code);
    }
  }
  return shown;
}

}  // namespace engine
