// The controls screen in a headless game: reached from the menu, a key and a button chosen for
// an action and played with at once, a key another action of the same screens has refused,
// the defaults restored, and every change kept in the preferences file for the next start.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "quillorn/constants.h"
#include "quillorn/preferences.h"
#include "quillorn/texts.h"
#include "support/main_probe.h"
#include "support/scene_steps.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::TempDir;
using testing_support::WorkingDirectory;

class Controls : public ::testing::Test {
 protected:
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  std::unique_ptr<Main> app = std::make_unique<Main>(engine::WindowMode::headless);

  GameScene scene() const { return MainProbe::current_scene(*app); }
  const ControlsScreen& screen() const { return MainProbe::controls_screen(*app); }
  void press(const char* event) {
    app->post_event(event);
    for (int i = 0; i < 3; ++i) app->step_frame();
  }
  void to_controls() {
    app->step_frame();
    press("enter");
    ASSERT_EQ(scene(), GameScene::MENU);
    press("c");
    ASSERT_EQ(scene(), GameScene::CONTROLS);
    EXPECT_FALSE(engine::NodePath(screen()).is_stashed());
  }
  // Down the rows to `action`'s.
  void focus(const char* action) {
    for (int i = 0; i < screen().row_count() && row_action() != action; ++i) press("arrow_down");
    ASSERT_EQ(row_action(), action);
  }
  std::string row_action() const {
    const auto& table = action_defaults();
    const int row = screen().focused_row();
    return row < static_cast<int>(table.size()) ? table[row].action : "";
  }
  Preferences stored() const { return read_preferences_file(std::string(PREFERENCES_FILE_PATH)); }
};

TEST_F(Controls, AKeyAndAButtonChosenPlayAtOnceAndAreKept) {
  ASSERT_NO_FATAL_FAILURE(to_controls());
  EXPECT_EQ(screen().row_texts(0), (std::vector<std::string>{"進む", "↑ / W", "十字↑"}));
  ASSERT_NO_FATAL_FAILURE(focus(action::GIVE_UP));
  press("enter");
  EXPECT_EQ(screen().waiting_for(), action::GIVE_UP);
  EXPECT_EQ(screen().message().get_text(), "「ギブアップ」に使うキーかボタンを押してください");
  // Whatever the key stands for now, it is taken as the new one: the arrow moves nothing.
  const int focused = screen().focused_row();
  press("q");
  EXPECT_EQ(screen().focused_row(), focused);
  EXPECT_EQ(screen().waiting_for(), std::nullopt);
  EXPECT_EQ(screen().message().get_text(), "「ギブアップ」を [Q] にしました");
  EXPECT_EQ(screen().row_texts(focused)[1], "Q");
  EXPECT_EQ(stored().bindings.keys.at(action::GIVE_UP), std::vector<std::string>{"q"});
  EXPECT_NE(MainProbe::hint_panel(*app).get_text().find("[Q]: ギブアップ"), std::string::npos);
  press("enter");
  press("pad-y");
  EXPECT_EQ(screen().row_texts(focused)[2], "Y");
  EXPECT_EQ(stored().bindings.buttons.at(action::GIVE_UP), std::vector{engine::GamepadControl::y});

  // Back to the menu by the last row, and into a game: Q gives up, G no longer does.
  for (int i = screen().focused_row(); i != screen().back_row(); i = screen().focused_row()) {
    press("arrow_down");
  }
  press("enter");
  ASSERT_EQ(scene(), GameScene::MENU);
  press("enter");
  ASSERT_NO_FATAL_FAILURE(testing_support::frames_until(*app, GameScene::PLAYING));
  press("g");
  EXPECT_EQ(scene(), GameScene::PLAYING);
  press("q");
  EXPECT_EQ(scene(), GameScene::GIVE_UP);

  // The next start plays with them too.
  app.reset();
  app = std::make_unique<Main>(engine::WindowMode::headless);
  EXPECT_EQ(app->action_bindings().actions_for("q"), std::vector<std::string>{action::GIVE_UP});
  EXPECT_EQ(app->action_bindings().actions_for("pad-y"),
            (std::vector<std::string>{action::GIVE_UP, action::SHOW_VERSION}));
}

TEST_F(Controls, AKeyOfAnotherActionOfTheSameScreensIsRefusedAndTheDefaultsComeBack) {
  ASSERT_NO_FATAL_FAILURE(to_controls());
  ASSERT_NO_FATAL_FAILURE(focus(action::STEP_FORWARD));
  press("enter");
  press("s");
  EXPECT_EQ(screen().message().get_text(), "[S] は「バック」に使われています");
  EXPECT_EQ(screen().row_texts(0)[1], "↑ / W") << "nothing changed";
  EXPECT_FALSE(std::filesystem::exists(PREFERENCES_FILE_PATH)) << "nothing to keep";
  // The menu's R is free in the maze.
  press("enter");
  press("r");
  EXPECT_EQ(screen().row_texts(0)[1], "R");
  // Escape still quits, even while a key is awaited.
  press("enter");
  ASSERT_TRUE(screen().waiting_for());
  press("escape");
  EXPECT_EQ(app->exit_status(), 0);
}

TEST_F(Controls, TheDefaultsRestored) {
  ASSERT_NO_FATAL_FAILURE(to_controls());
  press("enter");  // the first row
  press("i");
  ASSERT_EQ(stored().bindings.keys.at(action::STEP_FORWARD), std::vector<std::string>{"i"});
  while (screen().focused_row() != screen().restore_row()) press("arrow_up");
  press("enter");
  EXPECT_EQ(screen().message().get_text(), "初期設定に戻しました");
  EXPECT_EQ(screen().row_texts(0)[1], "↑ / W");
  EXPECT_EQ(stored().bindings, BindingChanges());
  EXPECT_EQ(app->action_bindings(), bindings_with({}));
}

}  // namespace
}  // namespace quillorn
