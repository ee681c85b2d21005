// The credit panel's link in a real window: the pointer over it turns into the link cursor,
// a click on it opens the address (a stub opener records it) and advances no screen, while a
// click on the panel's dark background is an ordinary click.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/main_probe.h"
#include "support/screenshots.h"
#include "support/sdl_keys.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::push_click;
using testing_support::push_key;
using testing_support::push_left_button;
using testing_support::push_motion;
using testing_support::TempDir;
using testing_support::WorkingDirectory;

// Window pixel of a point in the panel's own units, with the panel at the bottom-left corner
// of the 800 x 600 window (its lower-left corner 0.02 in from both edges).
std::pair<int, int> panel_pixel(double x, double z) {
  return testing_support::layer_pixel(-4.0 / 3.0 + 0.02 + x, -1.0 + 0.02 + z);
}

class WindowCredit : public ::testing::Test {
 protected:
  WindowCredit() {
    app.set_url_opener([this](const std::string& url) { opened.push_back(url); });
    app.step_frame();
  }
  void click_panel(double x, double z) {
    const auto [px, py] = panel_pixel(x, z);
    push_click(px, py);
    app.step_frame();
    app.step_frame();
  }
  GameScene scene() const { return MainProbe::current_scene(app); }

  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  Main app;
  std::vector<std::string> opened;
};

TEST_F(WindowCredit, TheLinkOpensItsAddressAndLeavesTheTitleUp) {
  ASSERT_EQ(scene(), GameScene::TITLE);
  const std::string home = "https://dova-s.jp/";
  click_panel(0.2, 0.055);  // on the text
  click_panel(1.0, 0.055);  // right of the short text, still inside the fixed frame
  EXPECT_EQ(opened, (std::vector<std::string>{home, home}));
  EXPECT_EQ(scene(), GameScene::TITLE);

  // Pressed on the link, moved off and released: nothing.
  const auto [on_x, on_y] = panel_pixel(0.2, 0.055);
  const auto [off_x, off_y] = panel_pixel(0.2, 0.17);
  push_left_button(on_x, on_y, true);
  app.step_frame();
  EXPECT_TRUE(MainProbe::credit_panel(app).web_site_url_button().is_pressed());
  push_motion(off_x, off_y, true);
  push_left_button(off_x, off_y, false);
  app.step_frame();
  app.step_frame();
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(scene(), GameScene::TITLE);

  // Beyond the frame's end the panel is only a background: the title advances.
  click_panel(1.07, 0.055);
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(scene(), GameScene::MENU);
}

TEST_F(WindowCredit, TheBackgroundAdvancesLikeAnyClick) {
  click_panel(0.9, 0.17);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(scene(), GameScene::MENU);
}

TEST_F(WindowCredit, ThePointerOverTheLinkIsTheLinkCursor) {
  const auto [on_x, on_y] = panel_pixel(0.5, 0.055);
  const auto [off_x, off_y] = panel_pixel(0.5, 0.17);
  EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
  push_motion(on_x, on_y, false);
  app.step_frame();
  EXPECT_EQ(app.cursor_filename(), "images/mouse_cursor.ico");
  EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor());
  push_motion(off_x, off_y, false);
  app.step_frame();
  EXPECT_EQ(app.cursor_filename(), "");
  EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());

  // Over the link again, then the panel hides (the maze is being made): the pointer is no
  // longer over a link.
  push_motion(on_x, on_y, false);
  app.step_frame();
  EXPECT_EQ(app.cursor_filename(), "images/mouse_cursor.ico");
  push_key(SDLK_RETURN);
  app.step_frame();
  push_key(SDLK_RETURN);
  for (int i = 0; i < 3 && scene() != GameScene::CREATING_MAP; ++i) app.step_frame();
  ASSERT_EQ(scene(), GameScene::CREATING_MAP);
  app.step_frame();
  EXPECT_EQ(app.cursor_filename(), "");
}

}  // namespace
}  // namespace quillorn
