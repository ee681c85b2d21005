#pragma once

// The languages the game speaks, and the one it speaks now: the player's choice, or, as the
// system chooses, the environment's as gettext reads it.

#include <string>
#include <string_view>

#include "engine/events/reporter.h"

namespace quillorn {

struct Language {
  const char* code;      // the catalogue's name, as a locale names its language
  const char* own_name;  // the language's name in its own script
};
// The game's own language first: its texts are written in it and need no catalogue.
inline constexpr Language LANGUAGES[] = {{"ja", "日本語"}, {"en", "English"}};
inline constexpr std::string_view SOURCE_LANGUAGE = "ja";
// The gettext domain: the catalogues' file name.
inline constexpr const char* MESSAGE_DOMAIN = "quillorn";

// The language a choice gives: `chosen` itself when the game has it, otherwise (an empty
// choice: as the system; or a language this version lacks) the environment's.
std::string language_for(std::string_view chosen);

// From now on every text is in the language `chosen` gives. A catalogue that cannot be
// read is named through `report`, once, and the game speaks its own language.
void use_language(std::string_view chosen, const engine::Reporter& report);

// The choice after `chosen` (-1: before it) in the order the game offers them: as the system,
// then each language; an unknown choice counts as the system.
std::string next_language_choice(std::string_view chosen, int step);

// How a choice is named to the player: each language by its own name; the system's choice
// by a phrase in the language in use, with the language it gives.
std::string language_choice_name(std::string_view chosen);

}  // namespace quillorn
