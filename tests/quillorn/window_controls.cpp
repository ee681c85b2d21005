// The controls screen in a real window: a controller alone reaches it, binds a button and
// plays on with it; the mouse picks a row and a real key binds it; the menu's button leads
// there too.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "support/main_probe.h"
#include "support/scene_steps.h"
#include "support/screenshots.h"
#include "support/sdl_keys.h"
#include "support/temp_dir.h"
#include "support/virtual_pad.h"

namespace quillorn {
namespace {

class WindowControls : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  testing_support::WorkingDirectory cwd{dir.path()};
  Main app;
  testing_support::VirtualPad pad;

  GameScene scene() const { return MainProbe::current_scene(app); }
  const ControlsScreen& screen() const { return MainProbe::controls_screen(app); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      app.step_frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  void until(GameScene want) { testing_support::frames_until(app, want); }
  void press(SDL_GameControllerButton button) { pad.tap(app, button); }
  void shot(const std::string& name) {
    if (const auto picture = app.screenshot()) testing_support::save_screenshot(*picture, name);
  }
  // The centre of a widget's frame, in the window's pixels.
  std::pair<int, int> centre_of(const engine::LinkButton& button) {
    const osg::Vec4 frame = button.frame();
    const osg::Vec3d origin = button.get_pos(app.aspect2d());
    return testing_support::layer_pixel(origin.x() + (frame[0] + frame[1]) / 2,
                                        origin.z() + (frame[2] + frame[3]) / 2);
  }
};

TEST_F(WindowControls, AControllerAloneBindsAButtonAndPlaysOnWithIt) {
  frames(2);
  ASSERT_NO_FATAL_FAILURE(pad.plug_in());
  frames(2);
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  frames(15);
  press(SDL_CONTROLLER_BUTTON_BACK);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::CONTROLS));
  // Down to the give-up row, A, then X as its new button.
  for (int i = 0; i < 4; ++i) press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(screen().waiting_for(), std::string("give_up"));
  shot("controls_waiting_pad");
  press(SDL_CONTROLLER_BUTTON_X);
  EXPECT_EQ(screen().row_texts(4)[2], "X");
  EXPECT_EQ(screen().message().get_text(), "「ギブアップ」を [X] にしました");
  shot("controls_pad");
  // Up round to the last row, back to the menu, into a game: X gives up.
  for (int i = 0; i < 5; ++i) press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  ASSERT_EQ(screen().focused_row(), screen().back_row());
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  frames(15);
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::PLAYING));
  press(SDL_CONTROLLER_BUTTON_BACK);
  frames(3);
  EXPECT_EQ(scene(), GameScene::PLAYING) << "Back gives up no more";
  press(SDL_CONTROLLER_BUTTON_X);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::GIVE_UP));
}

TEST_F(WindowControls, TheMouseChoosesARowAndARealKeyBindsIt) {
  frames(2);
  testing_support::push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  frames(15);
  shot("menu_with_controls");
  const auto [bx, by] = centre_of(MainProbe::menu_screen(app).controls_button());
  testing_support::push_click(bx, by);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::CONTROLS));
  shot("controls");
  // The turn to the left, by its row.
  const auto [rx, ry] = centre_of(screen().row_button(2));
  testing_support::push_click(rx, ry);
  frames(2);
  ASSERT_EQ(screen().waiting_for(), std::string("turn_left"));
  testing_support::push_key(SDLK_j);
  frames(2);
  EXPECT_EQ(screen().row_texts(2)[1], "J");
  const auto [back_x, back_y] = centre_of(screen().row_button(screen().back_row()));
  testing_support::push_click(back_x, back_y);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
}

}  // namespace
}  // namespace quillorn
