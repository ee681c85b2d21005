// The menu in a real window, with real clicks and drags through SDL: a click on a choice
// selects it and leads nowhere, dragging the thumb sets the volume, and each focused row as
// it looks.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/main_probe.h"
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
using testing_support::TempDir;
using testing_support::WorkingDirectory;

class WindowMenu : public ::testing::Test {
 protected:
  WindowMenu() {
    app.step_frame();
    push_key(SDLK_RETURN);
    // Past the focus reset, a tenth of a second after start-up.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < until) frame();
  }
  void frame() {
    app.step_frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const MenuScreen& menu() const { return MainProbe::menu_screen(app); }
  void click_at(double x, double z) {
    const auto [px, py] = layer_pixel(x, z);
    push_click(px, py);
    frame();
  }

  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  Main app;
};

TEST_F(WindowMenu, EachRowFocusedAsLaidOut) {
  ASSERT_EQ(MainProbe::current_scene(app), GameScene::MENU);
  for (int row = 0; row < MenuScreen::ITEM_COUNT; ++row) {
    ASSERT_EQ(menu().focused_item(), row);
    const auto image = app.screenshot();
    ASSERT_TRUE(image);
    testing_support::save_screenshot(*image, "menu_row" + std::to_string(row));
    // The selected face is lit, the others dim: the stored choice stands out in the picture.
    const auto brightness = [&](double x, double z) {
      const auto [px, py] = layer_pixel(x, z);
      const osg::Vec4 p = image->getColor(px, 599 - py + 8);  // below the caption's middle
      return p.r() + p.g() + p.b();
    };
    EXPECT_GT(brightness(-0.75 + 0.05, 0.65), 2 * brightness(-0.25 + 0.05, 0.65));
    push_key(SDLK_DOWN);
    frame();
  }
  EXPECT_EQ(menu().focused_item(), 0);
}

TEST_F(WindowMenu, AClickOnAChoiceSelectsItAndLeadsNowhere) {
  click_at(0.75, 0.65);  // large
  click_at(0.4, 0.07);   // without hints
  click_at(-0.4, 0.36);  // above ground, already selected
  click_at(1.1, 0.9);    // empty space: the menu takes no clicks there
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(MainProbe::current_scene(app), GameScene::MENU);
  EXPECT_EQ(menu().values(), (std::vector<int>{3, 0, 1}));
  EXPECT_EQ(menu().focused_item(), MenuScreen::LOCATION_ITEM);
  const Config& config = MainProbe::config(app);
  EXPECT_EQ(config.map_size, MapSize::LARGE);
  EXPECT_EQ(config.hints, Hints::WITHOUT_HINTS);
  // The start button does lead on.
  click_at(0, -0.6);
  for (int i = 0; i < 5 && MainProbe::current_scene(app) == GameScene::MENU; ++i) frame();
  EXPECT_EQ(MainProbe::current_scene(app), GameScene::CREATING_MAP);
}

TEST_F(WindowMenu, DraggingTheThumbSetsTheVolume) {
  const engine::Slider& slider = menu().slider();
  ASSERT_EQ(slider.get_value(), 10);
  // The thumb's centre on the screen: the slider at (0.38, -0.29), scaled by 0.4.
  const auto thumb = [&](double value) { return 0.38 + 0.4 * (-0.95 + 1.9 * value / 100.0); };
  const auto [from_x, y] = layer_pixel(thumb(10), -0.29);
  push_left_button(from_x, y, true);
  frame();
  const auto [to_x, unused] = layer_pixel(thumb(70), -0.29);
  for (int x = from_x; x <= to_x; x += 20) {
    push_motion(x, y, true);
    frame();
  }
  push_motion(to_x, y, true);
  push_left_button(to_x, y, false);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_NEAR(slider.get_value(), 70, 1.0);
  EXPECT_EQ(MainProbe::config(app).bgm_volume, static_cast<int>(std::lrint(slider.get_value())));
  EXPECT_EQ(MainProbe::current_scene(app), GameScene::MENU);

  // A press on the trough pages a tenth of a unit toward the pointer; the volume, a whole
  // number, moves only once the value has crossed a half.
  const double before = slider.get_value();
  click_at(thumb(20), -0.29);
  EXPECT_NEAR(slider.get_value(), before - 0.1, 1e-9);
}

}  // namespace
}  // namespace quillorn
