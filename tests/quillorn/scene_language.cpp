// The game's language in a headless game: chosen on the controls screen, every text of every
// screen in it at once, kept in the preferences file for the next start; as the system, the
// environment's, as gettext reads it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/utf8.h"
#include "quillorn/constants.h"
#include "quillorn/preferences.h"
#include "support/main_probe.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::ScopedVariable;
using testing_support::TempDir;
using testing_support::WorkingDirectory;
using testing_support::write_file;

// Kana, kanji and full-width forms: what an English screen shows only in proper names.
bool is_japanese(char32_t code) {
  return (code >= 0x3040 && code <= 0x30ff) || (code >= 0x4e00 && code <= 0x9fff) ||
         (code >= 0xff01 && code <= 0xffef);
}

std::string japanese_in(std::string text) {
  // The music's titles and sites are proper names, shown as they are in every language.
  for (const SoundSceneInfo& sound : SOUND_TABLE) {
    for (const std::string_view name : {sound.title, sound.web_site_name}) {
      for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name)) {
        text.erase(at, name.size());
      }
    }
  }
  std::string found;
  for (std::size_t at = 0; at < text.size();) {
    const char32_t code = engine::decode_utf8(text, at);
    if (is_japanese(code)) engine::append_utf8(found, code);
  }
  return found;
}

class Language : public ::testing::Test {
 protected:
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  std::unique_ptr<Main> app;

  void start() { app = std::make_unique<Main>(engine::WindowMode::headless); }
  GameScene scene() const { return MainProbe::current_scene(*app); }
  const ControlsScreen& controls() const { return MainProbe::controls_screen(*app); }
  void press(const char* event) {
    app->post_event(event);
    for (int i = 0; i < 3; ++i) app->step_frame();
  }
  void to_language_row() {
    app->step_frame();
    press("enter");
    press("c");
    ASSERT_EQ(scene(), GameScene::CONTROLS);
    while (controls().focused_row() != controls().language_row()) press("arrow_up");
  }
  std::string language_row() const { return controls().row_texts(controls().language_row())[0]; }

  // Every text the screens and panels show, hidden ones too: each is written for the
  // language in use whether it is shown or not.
  std::vector<std::string> every_text() const {
    const Main& main = *app;
    std::vector<std::string> texts;
    for (const ScreenNodePath* screen : std::initializer_list<const ScreenNodePath*>{
             &MainProbe::title_screen(main), &MainProbe::menu_screen(main),
             &MainProbe::creating_map_screen(main), &MainProbe::finished_screen(main),
             &MainProbe::input_name_screen(main), &MainProbe::ranking_screen(main),
             &MainProbe::give_up_screen(main), &MainProbe::pause_screen(main),
             &MainProbe::controls_screen(main)}) {
      for (const engine::TextLabel* label : screen->labels()) texts.push_back(label->get_text());
    }
    texts.push_back(MainProbe::hint_panel(main).get_text());
    texts.push_back(MainProbe::compass_text(main).get_text());
    texts.push_back(MainProbe::credit_panel(main).title_label().get_text());
    texts.push_back(MainProbe::version_screen(main).caption().get_text());
    return texts;
  }
  // The texts that show Japanese beyond the proper names.
  std::vector<std::string> japanese_texts() const {
    std::vector<std::string> found;
    for (const std::string& text : every_text()) {
      if (!japanese_in(text).empty()) found.push_back(text);
    }
    return found;
  }
  Preferences stored() const { return read_preferences_file(std::string(PREFERENCES_FILE_PATH)); }
};

TEST_F(Language, ChosenInTheGameEveryTextChangesAtOnceAndTheChoiceIsKept) {
  start();
  ASSERT_NO_FATAL_FAILURE(to_language_row());
  EXPECT_EQ(language_row(), "言語: システムの設定 (日本語)");
  const std::vector<std::string> japanese = every_text();

  press("arrow_right");
  EXPECT_EQ(language_row(), "言語: 日本語");
  EXPECT_EQ(stored().language, "ja");
  EXPECT_EQ(every_text().size(), japanese.size());
  press("arrow_right");
  EXPECT_EQ(language_row(), "Language: English");
  EXPECT_EQ(stored().language, "en");
  EXPECT_EQ(japanese_texts(), std::vector<std::string>{});
  EXPECT_EQ(controls().row_texts(0)[0], "Step forward");
  EXPECT_EQ(MainProbe::hint_panel(*app).get_text(),
            "[↑] / [↓]: Forward / Back\n[←] / [→]: Turn\n[G]: Give up\n[Esc]: Quit");

  // The next start speaks English from the first frame.
  app.reset();
  start();
  EXPECT_EQ(japanese_texts(), std::vector<std::string>{});
  ASSERT_NO_FATAL_FAILURE(to_language_row());
  EXPECT_EQ(language_row(), "Language: English");

  // Round to the system's, which here gives Japanese: every text as it always read.
  press("enter");
  EXPECT_EQ(language_row(), "言語: システムの設定 (日本語)");
  EXPECT_EQ(stored().language, "");
  const std::vector<std::string> again = every_text();
  ASSERT_EQ(again.size(), japanese.size());
  for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i], japanese[i]) << i;
}

TEST_F(Language, AsTheSystemTheEnvironmentChooses) {
  const struct {
    const char* lang;
    const char* language;
    const char* file;
    bool english;
  } cases[] = {
      {"en_US.UTF-8", nullptr, nullptr, true},
      {"de_DE.UTF-8", "de:en", nullptr, true},
      {"de_DE.UTF-8", nullptr, nullptr, false},
      {"ja_JP.UTF-8", nullptr, nullptr, false},
      {"en_US.UTF-8", nullptr, R"({"language": "ja"})", false},
      {"C.UTF-8", nullptr, R"({"language": "en"})", true},
      // A later version's language, or none the game can read: as the system.
      {"en_US.UTF-8", nullptr, R"({"language": "de"})", true},
      {"en_US.UTF-8", nullptr, R"({"language": 7})", true},
      {"C.UTF-8", nullptr, R"({"language": "de"})", false},
  };
  for (const auto& [lang, language, file, english] : cases) {
    SCOPED_TRACE(std::string(lang) + " " + (language ? language : "-") + " " + (file ? file : "-"));
    const ScopedVariable lang_variable("LANG", lang);
    const ScopedVariable language_variable("LANGUAGE", language);
    std::filesystem::remove(PREFERENCES_FILE_PATH);
    if (file) write_file(std::string(PREFERENCES_FILE_PATH), file);
    start();
    EXPECT_EQ(japanese_texts().empty(), english);
    EXPECT_EQ(MainProbe::compass_text(*app).get_text(), english ? "To the goal" : "ゴールの方向");
    app.reset();
  }
}

}  // namespace
}  // namespace quillorn
