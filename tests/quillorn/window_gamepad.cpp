// A whole game on a game controller in a real window: SDL's virtual controller, plugged in
// after the start, its buttons and stick going through SDL's own event queue.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>

#include "support/main_probe.h"
#include "support/maze_path.h"
#include "support/scene_steps.h"
#include "support/screenshots.h"
#include "support/sdl_keys.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

class WindowGamepad : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  testing_support::WorkingDirectory cwd{dir.path()};
  Main app;
  int device = -1;
  SDL_Joystick* pad = nullptr;

  WindowGamepad() {
    // Without a window manager the window may not hold the focus, which SDL otherwise wants.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  }
  ~WindowGamepad() override {
    if (pad) SDL_JoystickClose(pad);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
  }

  GameScene scene() const { return MainProbe::current_scene(app); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      app.step_frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  void until(GameScene want) { testing_support::frames_until(app, want); }
  // Pressed for a frame, then let go for a frame: SDL sees each state once.
  void press(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(pad, button, 1);
    frames(1);
    SDL_JoystickSetVirtualButton(pad, button, 0);
    frames(1);
  }
  // A step or turn on the D-pad, then frames until it is over.
  void act(SDL_GameControllerButton button) {
    press(button);
    for (int frame = 0; MainProbe::key_pressed(app); ++frame) {
      ASSERT_LT(frame, 600) << "a step or turn never ended";
      frames(1);
    }
  }
  void shot(const std::string& name) {
    if (const auto picture = app.screenshot()) testing_support::save_screenshot(*picture, name);
  }
  MapSize map_size() const { return MainProbe::menu_screen(app).config().map_size; }
};

TEST_F(WindowGamepad, AWholeGameOnAControllerPluggedInDuringPlay) {
  frames(2);
  ASSERT_EQ(scene(), GameScene::TITLE);
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Test controller";
  device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  pad = SDL_JoystickOpen(device);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  frames(2);

  // A on the title, the stick on the menu: one step per push, repeating while held.
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  frames(15);  // the menu takes its keys a moment after it shows
  ASSERT_EQ(map_size(), MapSize::ELEMENTARY);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 30'000);
  frames(1);
  EXPECT_EQ(map_size(), MapSize::SMALL);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  frames(1);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -30'000);
  frames(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(450));  // held past the repeat delay
  frames(1);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  frames(1);
  EXPECT_EQ(map_size(), MapSize::LARGE) << "one push and one repeat to the left, round";
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(map_size(), MapSize::ELEMENTARY);

  // Y the version, X the ranking, A back each time.
  press(SDL_CONTROLLER_BUTTON_Y);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::VERSION));
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  press(SDL_CONTROLLER_BUTTON_X);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::RANKING_FROM_MENU));
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));

  // Start begins the game; the D-pad walks it to the goal.
  press(SDL_CONTROLLER_BUTTON_START);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::PLAYING));
  const auto path = testing_support::path_to_goal(MainProbe::map(app));
  Player& player = MainProbe::player(app);
  for (std::size_t i = 1; i < path.size(); ++i) {
    const LVector2i want{path[i].x - path[i - 1].x, path[i].y - path[i - 1].y};
    while (!(direction_vector(player.direction) == want)) {
      const bool right = direction_vector(turn(player.direction, 1)) == want;
      ASSERT_NO_FATAL_FAILURE(
          act(right ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    }
    ASSERT_NO_FATAL_FAILURE(act(SDL_CONTROLLER_BUTTON_DPAD_UP));
    ASSERT_EQ(player.position, path[i]);
  }
  ASSERT_NO_FATAL_FAILURE(until(GameScene::FINISHED));
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::OVERVIEW));
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::INPUT_NAME));
  // The name is typed on the on-screen keyboard, shown because the controller is in use: Start
  // on an empty name is refused as Enter is; the D-pad wraps round the keys, A types, B erases.
  const InputNameScreen& entry = MainProbe::input_name_screen(app);
  ASSERT_TRUE(entry.is_pad_keyboard_shown());
  press(SDL_CONTROLLER_BUTTON_START);
  frames(1);
  EXPECT_EQ(entry.info_label().get_text(), "※ 何か入力してください");
  EXPECT_EQ(scene(), GameScene::INPUT_NAME);
  shot("input_name_pad");
  const auto type = [&](std::initializer_list<SDL_GameControllerButton> moves) {
    for (const auto move : moves) press(move);
    press(SDL_CONTROLLER_BUTTON_A);
  };
  type({SDL_CONTROLLER_BUTTON_DPAD_LEFT});  // round to the end of the top row: P
  type({SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
        SDL_CONTROLLER_BUTTON_DPAD_RIGHT});                                 // p, then round to a
  type({SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT});  // R, a typo
  press(SDL_CONTROLLER_BUTTON_B);
  type({SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
        SDL_CONTROLLER_BUTTON_DPAD_RIGHT});  // d
  EXPECT_EQ(entry.entry_box().get(), "Pad");
  press(SDL_CONTROLLER_BUTTON_START);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::RANKING));
  EXPECT_FALSE(entry.is_pad_keyboard_shown());
  EXPECT_EQ(read_config_file("config.json").records.at("0_0_0").at(0).second, "Pad");

  // Back gives up the next game; unplugged, the controller is let go.
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::TITLE));
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  frames(15);
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::PLAYING));
  press(SDL_CONTROLLER_BUTTON_BACK);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::GIVE_UP));
  SDL_JoystickClose(pad);
  pad = nullptr;
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  device = -1;
  frames(2);
  EXPECT_EQ(scene(), GameScene::GIVE_UP);
}

}  // namespace
}  // namespace quillorn
