// The shipped catalogues against the game's sources: every message the sources write has its
// translation in every language shipped, with the same placeholders, and the template kept
// in the repository for translators holds the messages the sources write today.
#include <gtest/gtest.h>

#include <compare>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/catalogue.h"
#include "quillorn/language.h"

namespace quillorn {
namespace {

struct Entry {
  std::string context;  // empty: none
  std::string text;
  auto operator<=>(const Entry&) const = default;
};

std::string unescaped(const std::string& quoted) {
  std::string text;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] != '\\' || i + 2 >= quoted.size()) {
      text += quoted[i];
      continue;
    }
    const char next = quoted[++i];
    text += next == 'n' ? '\n' : next == 't' ? '\t' : next;
  }
  return text;
}

// The messages of a .po or .pot file, its header left out.
std::set<Entry> messages_of(const std::filesystem::path& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::set<Entry> found;
  Entry entry;
  std::string* open = nullptr;
  bool translation_read = false;  // the entry's msgstr came: the next line starts another
  std::string line;
  const auto finish = [&] {
    if (!entry.text.empty()) found.insert(entry);
    entry = Entry();
    translation_read = false;
  };
  while (std::getline(in, line)) {
    if (line.starts_with("msgctxt ")) {
      finish();
      open = &entry.context;
      *open = unescaped(line.substr(8));
    } else if (line.starts_with("msgid ")) {
      if (translation_read) finish();
      open = &entry.text;
      *open = unescaped(line.substr(6));
    } else if (line.starts_with("msgstr ")) {
      open = nullptr;
      translation_read = true;
    } else if (line.starts_with("\"") && open) {
      *open += unescaped(line);
    }
  }
  finish();
  return found;
}

std::multiset<std::string> placeholders_of(const std::string& text) {
  std::multiset<std::string> names;
  for (std::size_t open = text.find('{'); open != std::string::npos;
       open = text.find('{', open + 1)) {
    const std::size_t close = text.find_first_of("{}", open + 1);
    if (close != std::string::npos && text[close] == '}') {
      names.insert(text.substr(open + 1, close - open - 1));
    }
  }
  return names;
}

std::vector<std::string> shipped_languages() {
  std::vector<std::string> codes;
  std::stringstream list(QUILLORN_SHIPPED_LANGUAGES);
  for (std::string code; std::getline(list, code, ',');) codes.push_back(code);
  return codes;
}

TEST(Catalogues, EveryMessageIsTranslatedInEveryLanguageShipped) {
  const std::set<Entry> messages = messages_of(QUILLORN_BUILT_TEMPLATE);
  ASSERT_GT(messages.size(), 50u);
  for (const std::string& code : shipped_languages()) {
    SCOPED_TRACE(code);
    std::string failure;
    const auto catalogue =
        engine::Catalogue::load(code, MESSAGE_DOMAIN, {QUILLORN_LOCALE_DIR}, &failure);
    ASSERT_TRUE(catalogue) << failure;
    for (const Entry& entry : messages) {
      const engine::Message message{entry.context.empty() ? nullptr : entry.context.c_str(),
                                    entry.text.c_str()};
      const std::string translated = catalogue->translate(message);
      // A draft (fuzzy) translation is left out of the compiled catalogue, so it shows here.
      EXPECT_TRUE(catalogue->contains(message)) << "not translated: " << entry.text;
      EXPECT_EQ(placeholders_of(translated), placeholders_of(entry.text))
          << entry.text << " -> " << translated;
    }
  }
}

TEST(Catalogues, TheTemplateForTranslatorsHoldsTheMessagesOfTheSources) {
  // Refreshed with `make update-po`, which also brings the translations up to date.
  EXPECT_TRUE(messages_of(std::filesystem::path(QUILLORN_PO_DIR) / "quillorn.pot") ==
              messages_of(QUILLORN_BUILT_TEMPLATE));
  for (const std::string& code : shipped_languages()) {
    EXPECT_TRUE(messages_of(std::filesystem::path(QUILLORN_PO_DIR) / (code + ".po")) ==
                messages_of(QUILLORN_BUILT_TEMPLATE))
        << code << ".po has messages the sources no longer write, or lacks some";
  }
}

TEST(Catalogues, TheLanguagesOfferedAreTheLanguagesShipped) {
  std::set<std::string> offered;
  for (const Language& language : LANGUAGES) {
    if (language.code != SOURCE_LANGUAGE) offered.insert(language.code);
  }
  const std::vector<std::string> shipped = shipped_languages();
  EXPECT_EQ(offered, std::set<std::string>(shipped.begin(), shipped.end()));
}

}  // namespace
}  // namespace quillorn
