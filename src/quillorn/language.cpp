/*
 * Turns the player's stored choice, a language code or an empty string for the system's, into the
 * engine's current catalogue. use_language resolves the choice through language_for, then swaps
 * the catalogue; labels already set keep their old words until their owner sets them again. The
 * choice functions change nothing: they step through and name the options.
 */
#include "quillorn/language.h"

#include <cstdlib>
#include <iterator>
#include <set>

#include "engine/text/catalogue.h"
#include "quillorn/texts.h"

namespace quillorn {

namespace {

const Language* language_named(std::string_view code) {
  for (const Language& language : LANGUAGES) {
    if (language.code == code) return &language;
  }
  return nullptr;
}

// The catalogues already found unreadable: named once a run.
std::set<std::string>& told_unreadable() {
  static std::set<std::string> told;
  return told;
}

}  // namespace

std::string language_for(std::string_view chosen) {
  if (language_named(chosen)) return std::string(chosen);
  const std::string found = engine::language_from_environment(
      [](const char* name) { return std::getenv(name); },
      [](const std::string& code) { return language_named(code) != nullptr; }, SOURCE_LANGUAGE);
  return found.empty() ? std::string(SOURCE_LANGUAGE) : found;
}

void use_language(std::string_view chosen, const engine::Reporter& report) {
  const std::string code = language_for(chosen);
  if (code == SOURCE_LANGUAGE) {
    engine::use_catalogue(engine::Catalogue());
    return;
  }
  // The resolved codes are compared, so going from the system's choice to the same language by
  // name loads nothing.
  if (engine::current_catalogue().language() == code) return;
  std::string failure;
  auto catalogue =
      engine::Catalogue::load(code, MESSAGE_DOMAIN, engine::catalogue_search_path(), &failure);
  if (!catalogue) {
    // Told once a run: the choice may come round again and again.
    if (told_unreadable().insert(code).second) report(failure + "; the game speaks Japanese");
    engine::use_catalogue(engine::Catalogue());
    return;
  }
  engine::use_catalogue(std::move(*catalogue));
}

std::string next_language_choice(std::string_view chosen, int step) {
  const int count = static_cast<int>(std::size(LANGUAGES)) + 1;
  int at = 0;  // as the system
  for (int i = 0; i < count - 1; ++i) {
    if (LANGUAGES[i].code == chosen) at = i + 1;
  }
  // The added count keeps a negative remainder in range: with two languages, count is 3, and -1
  // from 0 gives 2, "en".
  at = ((at + step) % count + count) % count;
  return at == 0 ? std::string() : std::string(LANGUAGES[at - 1].code);
}

std::string language_choice_name(std::string_view chosen) {
  if (const Language* language = language_named(chosen)) return language->own_name;
  // The dereference relies on language_for giving a code listed in LANGUAGES, so SOURCE_LANGUAGE
  // must keep its row there.
  return tr(SYSTEM_LANGUAGE, {{"language", language_named(language_for(chosen))->own_name}});
}

}  // namespace quillorn
