#pragma once

// The game's words in the player's language: messages written in the sources in the source
// language, looked up in a gettext message catalogue (a compiled .mo file) when another
// language is in use.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <locale>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A message as the sources write it: its text in the source language and, for two alike
// texts that other languages tell apart, a context. xgettext finds them by these two makers.
struct Message {
  const char* context;
  const char* text;
};
constexpr Message msg(const char* text) { return {nullptr, text}; }
constexpr Message msg_in(const char* context, const char* text) { return {context, text}; }

// One value a message's "{name}" placeholder stands for.
using Placeholder = std::pair<std::string_view, std::string_view>;

// The messages of one language. The default one is the source language's: every message as
// written.
class Catalogue {
 public:
  Catalogue() = default;

  // The catalogue "<folder>/<language>/LC_MESSAGES/<domain>.mo" of the first of `folders`
  // that has one, read as any file the game did not write: a regular file of bounded size.
  // Nothing when none has it or it is damaged; `failure`, when given, then says which.
  static std::optional<Catalogue> load(const std::string& language, const std::string& domain,
                                       const std::vector<std::filesystem::path>& folders,
                                       std::string* failure = nullptr);

  // The language's text for `message`; the source text when the catalogue lacks it.
  std::string translate(const Message& message) const;
  // Whether the catalogue has a translation of `message` (a draft has none).
  bool contains(const Message& message) const;
  // The language the catalogue is for; empty for the source language.
  const std::string& language() const { return language_; }

 private:
  const char* find(const Message& message) const;

  std::string language_;
  // The catalogue's reader, held the way the standard library holds a facet.
  std::optional<std::locale> messages_;
  int domain_ = 0;
};

// Where the game's catalogues are looked for: the build tree's "locale" folder beside the
// program or above it (for the tests), the installed one as seen from the installed program (a
// moved tree still finds it), then the installed one.
std::vector<std::filesystem::path> catalogue_search_path();

// `text` with each "{name}" of `values` replaced by its value; other braces stay as written.
std::string fill_placeholders(std::string_view text, std::initializer_list<Placeholder> values);

// The language gettext would choose for messages from the environment (`get` reads a variable,
// as std::getenv): LANGUAGE's list, then the locale LC_ALL, LC_MESSAGES or LANG names, the
// first of them that `available` says a catalogue exists for ("de_AT" falls back on "de").
// The source language (an empty name) when the locale is C or POSIX, when a name in the list
// is the source language or C, or when nothing matches; as gettext, LANGUAGE counts only when
// the locale is not plain C.
std::string language_from_environment(const std::function<const char*(const char*)>& get,
                                      const std::function<bool(const std::string&)>& available,
                                      std::string_view source_language);

// The catalogue in use for the whole program, and the one way to translate through it.
const Catalogue& current_catalogue();
void use_catalogue(Catalogue catalogue);
inline std::string tr(const Message& message) { return current_catalogue().translate(message); }
inline std::string tr(const Message& message, std::initializer_list<Placeholder> values) {
  return fill_placeholders(tr(message), values);
}

}  // namespace engine
