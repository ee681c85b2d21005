// Messages in another language: read from a compiled gettext catalogue, chosen from the
// environment as gettext chooses, and filled with their values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/text/catalogue.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

using testing_support::TempDir;
using testing_support::write_file;

// Loads a compiled gettext catalogue from a fixture folder named by the build and checks lookups,
// failure messages, placeholder filling and the choice of language against literal results. The
// loading tests share FIXTURES, which holds an intact xx/LC_MESSAGES/fixture.mo; the damage test
// writes broken variants of it to a temporary folder that is searched ahead of FIXTURES. The last
// two tests read no files: they run tables of cases through free functions, with the environment
// supplied as a map.
const std::filesystem::path FIXTURES = CATALOGUE_FIXTURE_DIR;

// Binary mode keeps every byte as it is on disk. A file that cannot be opened gives an empty
// string, which the size check in the damage test catches.
std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Catalogue, TranslatesByTextAndContextAndKeepsTheSourceForTheRest) {
  std::string failure;
  const auto catalogue = Catalogue::load("xx", "fixture", {FIXTURES}, &failure);
  ASSERT_TRUE(catalogue) << failure;
  EXPECT_EQ(catalogue->language(), "xx");
  EXPECT_EQ(catalogue->translate(msg("迷路")), "Maze");
  EXPECT_EQ(catalogue->translate(msg_in("action", "決定")), "Confirm");
  // The same source text as the line before but another context: a lookup by text alone could not
  // give both "Confirm" and "OK".
  EXPECT_EQ(catalogue->translate(msg_in("on-screen key", "決定")), "OK");
  // Not in the catalogue, only under another context, or only a draft: as the source says.
  EXPECT_EQ(catalogue->translate(msg("地下")), "地下");
  EXPECT_EQ(catalogue->translate(msg("決定")), "決定");
  EXPECT_EQ(catalogue->translate(msg("下書き")), "下書き");
  EXPECT_EQ(Catalogue().translate(msg("迷路")), "迷路");
  EXPECT_TRUE(catalogue->contains(msg("迷路")));
  // translate() cannot show this difference, since an untranslated text simply comes back as
  // itself.
  EXPECT_FALSE(catalogue->contains(msg("下書き")));
  EXPECT_FALSE(Catalogue().contains(msg("迷路")));
}

TEST(Catalogue, AMissingOrDamagedFileGivesNoneAndSaysWhich) {
  TempDir dir;
  const std::filesystem::path folder = dir.path() / "xx" / "LC_MESSAGES";
  std::filesystem::create_directories(folder);
  const std::string whole = read_all(FIXTURES / "xx" / "LC_MESSAGES" / "fixture.mo");
  ASSERT_GT(whole.size(), 100u);

  std::string failure;
  EXPECT_FALSE(Catalogue::load("yy", "fixture", {dir.path(), FIXTURES}, &failure));
  EXPECT_EQ(failure, "no message catalogue \"yy/LC_MESSAGES/fixture.mo\" was found");

  // Twenty bytes are fewer than a .mo header has, half the file keeps the header but loses what it
  // points to, 400 times 'x' has no magic number, and the last one writes an empty file.
  for (const std::string& damaged : {whole.substr(0, 20), whole.substr(0, whole.size() / 2),
                                     std::string(400, 'x'), std::string()}) {
    SCOPED_TRACE(damaged.size());
    write_file(folder / "fixture.mo", damaged);
    // Cleared so that the message checked below cannot be one left over from the round before.
    failure.clear();
    // FIXTURES still offers an intact "xx" behind the damaged file, yet the load must fail: damage
    // ends the search instead of being passed over, and the message names the file at fault.
    EXPECT_FALSE(Catalogue::load("xx", "fixture", {dir.path(), FIXTURES}, &failure));
    EXPECT_NE(
        failure.find("message catalogue \"" + (folder / "fixture.mo").string() + "\" is damaged ("),
        std::string::npos)
        << failure;
  }

  // A folder where the file should be is no catalogue: the next folder's is read.
  std::filesystem::remove(folder / "fixture.mo");
  std::filesystem::create_directory(folder / "fixture.mo");
  const auto next = Catalogue::load("xx", "fixture", {dir.path(), FIXTURES}, &failure);
  ASSERT_TRUE(next) << failure;
  EXPECT_EQ(next->translate(msg("迷路")), "Maze");
}

TEST(Catalogue, PlaceholdersTakeTheirValuesOnce) {
  const struct {
    const char* text;
    const char* filled;
  } cases[] = {
      {"{place} 位", "1 位"},
      {"Place {place}, {time}", "Place 1, {name}"},  // a value is not filled in again
      {"{unknown} {place}", "{unknown} 1"},
      {"{place", "{place"},
      {"}{place}{", "}1{"},
      {"", ""},
  };
  for (const auto& [text, filled] : cases) {
    EXPECT_EQ(fill_placeholders(text, {{"place", "1"}, {"time", "{name}"}}), filled) << text;
  }
}

TEST(Catalogue, TheLanguageIsChosenFromTheEnvironmentAsGettextDoes) {
  // "pt_BR" is here without a plain "pt", so pt_PT.UTF-8 ends with "", while en_GB.UTF-8@euro
  // sheds its modifier, encoding and country to reach "en".
  const std::set<std::string> shipped = {"en", "pt_BR"};
  const struct {
    std::map<std::string, std::string> environment;
    const char* chosen;
  } cases[] = {
      {{}, ""},
      {{{"LANG", "en_US.UTF-8"}}, "en"},
      {{{"LANG", "en_GB.UTF-8@euro"}}, "en"},
      {{{"LANG", "ja_JP.UTF-8"}}, ""},
      {{{"LANG", "de_DE.UTF-8"}}, ""},
      {{{"LANG", "C.UTF-8"}}, ""},
      {{{"LANG", "POSIX"}, {"LANGUAGE", "en"}}, ""},  // LANGUAGE counts for nothing under C
      {{{"LANG", "C"}, {"LANGUAGE", "en"}}, ""},
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "en"}}, "en"},  // but does under C.UTF-8
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de:en"}}, "en"},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja:en"}}, ""},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "::fr"}}, "en"},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, "en"},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP"}}, "en"},
      {{{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, ""},
      {{{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
      {{{"LANG", "pt_PT.UTF-8"}}, ""},
      {{{"LANG", ""}, {"LC_MESSAGES", ""}, {"LANGUAGE", "en"}}, ""},
  };
  for (const auto& [environment, chosen] : cases) {
    std::string described;
    for (const auto& [name, value] : environment) described += name + "=" + value + " ";
    SCOPED_TRACE(described);
    // Answers as getenv does: null for a name that is not set, a pointer to an empty string for
    // one set to nothing. The pointer stays good for the call because the map outlives it.
    const auto get = [&environment](const char* name) -> const char* {
      const auto it = environment.find(name);
      return it == environment.end() ? nullptr : it->second.c_str();
    };
    // "ja" is the language of the source texts, so meeting it ends the choice with "" and no
    // catalogue: LANGUAGE=ja:en stops at ja and never reaches the shipped en.
    EXPECT_EQ(
        language_from_environment(
            get, [&shipped](const std::string& code) { return shipped.contains(code); }, "ja"),
        chosen);
  }
}

}  // namespace
}  // namespace engine
