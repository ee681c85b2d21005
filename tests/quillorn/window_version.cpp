// The version screen in a real window: the licence scrolls with the wheel, the arrow keys
// and the bar; a click on the text leaves, a click on the bar only scrolls.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "quillorn/screens/version_screen.h"
#include "support/game_font_app.h"
#include "support/screenshots.h"
#include "support/sdl_keys.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::layer_pixel;
using testing_support::push_click;
using testing_support::push_key;
using testing_support::push_left_button;
using testing_support::push_motion;
using testing_support::push_wheel;
using testing_support::TempDir;
using testing_support::WorkingDirectory;
using testing_support::write_file;

class WindowVersion : public ::testing::Test {
 protected:
  WindowVersion() {
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "Licence line " + std::to_string(i) + "\n";
    write_file("LICENSE.TXT", text);  // 31 lines, the last one empty
    screen = std::make_unique<VersionScreen>(app, "Quillorn", "1.0.5.0", "Copyright (C) 2026",
                                             "images/image_256.png", game_version_layout());
    screen->unstash([this] { ++clicks; });
    app.step_frame();
  }
  double value() const { return screen->scrolled_frame().vertical_scroll_bar().get_value(); }
  void click_at(double x, double z) {
    const auto [px, py] = layer_pixel(x, z);
    push_click(px, py);
    app.step_frame();
  }

  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  testing_support::GameFontApp app{engine::WindowMode::windowed};
  std::unique_ptr<VersionScreen> screen;
  int clicks = 0;
};

TEST_F(WindowVersion, TheWheelTheKeysAndTheBarScroll) {
  const double step = 1.0 / 31;
  const auto [text_x, text_y] = layer_pixel(-0.5, -0.2);
  push_wheel(text_x, text_y, -3);  // over the text: the window's wheel events
  app.step_frame();
  EXPECT_NEAR(value(), step, 1e-9) << "one event per turn, whatever its notches";
  push_key(SDLK_DOWN);
  push_key(SDLK_DOWN);
  app.step_frame();
  EXPECT_NEAR(value(), 3 * step, 1e-9);

  // The bar's down button steps by a hundredth; the bar takes the click.
  click_at(1.215, -0.555);
  EXPECT_NEAR(value(), 3 * step + 0.01, 1e-9);
  // Dragging the thumb to the bottom of the trough.
  const double thumb_centre = screen->scrolled_frame().vertical_scroll_bar().thumb_centre();
  const auto [tx, ty] = layer_pixel(1.215, thumb_centre + 0.13);
  push_left_button(tx, ty, true);
  app.step_frame();
  const auto [bx, by] = layer_pixel(1.215, -0.7);
  push_motion(bx, by, true);
  push_left_button(bx, by, false);
  app.step_frame();
  EXPECT_NEAR(value(), 1.0, 1e-9);
  EXPECT_EQ(clicks, 0) << "clicks on the bar only scroll";
  const auto picture = app.screenshot();
  ASSERT_TRUE(picture);
  testing_support::save_screenshot(*picture, "version_scrolled");

  // The bar takes the mouse, the wheel included: a turn over it scrolls nothing.
  push_wheel(bx, layer_pixel(1.215, -0.2).second, 1);
  app.step_frame();
  EXPECT_NEAR(value(), 1.0, 1e-9);

  click_at(-0.5, -0.2);  // on the licence text
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace quillorn
