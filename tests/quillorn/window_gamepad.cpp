// A whole game on a game controller in a real window: SDL's virtual controller, plugged in
// after the start, its buttons and stick going through SDL's own event queue.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>

#include "support/japanese_texts.h"
#include "support/main_probe.h"
#include "support/maze_path.h"
#include "support/scene_steps.h"
#include "support/screenshots.h"
#include "support/sdl_keys.h"
#include "support/temp_dir.h"
#include "support/virtual_pad.h"

namespace quillorn {
namespace {

using testing_support::MENU_KEYS_AS_EVER;

class WindowGamepad : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
  testing_support::WorkingDirectory cwd{dir.path()};
  Main app;
  // Let go before the game ends.
  testing_support::VirtualPad pad;

  GameScene scene() const { return MainProbe::current_scene(app); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      app.step_frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  void until(GameScene want) { testing_support::frames_until(app, want); }
  void press(SDL_GameControllerButton button) { pad.tap(app, button); }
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
  // The menu's key help, as it reads now.
  std::string menu_keys() const {
    for (const engine::TextLabel* label : MainProbe::menu_screen(app).labels()) {
      if (label->get_text().find("項目の移動") != std::string::npos) return label->get_text();
    }
    return "";
  }
};

TEST_F(WindowGamepad, AWholeGameOnAControllerPluggedInDuringPlay) {
  frames(2);
  ASSERT_EQ(scene(), GameScene::TITLE);
  ASSERT_NO_FATAL_FAILURE(pad.plug_in());
  frames(2);

  // A on the title, the stick on the menu: one step per push, repeating while held.
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  frames(15);  // the menu takes its keys a moment after it shows
  // The key help names the controller's buttons while it is in use, the keys again after a
  // key, and the buttons after a button.
  EXPECT_EQ(menu_keys(),
            "[十字↑↓]: 項目の移動\n[十字←→]: 項目の変更\n[X]: ランキング表示\n"
            "[Y]: バージョン情報\n[A]: ゲーム開始\n[BACK]: 操作設定\n[Esc]: 終了");
  shot("menu_pad");
  testing_support::push_key(SDLK_LSHIFT);
  frames(2);
  EXPECT_EQ(menu_keys(), MENU_KEYS_AS_EVER);
  shot("menu_keyboard");
  ASSERT_EQ(map_size(), MapSize::ELEMENTARY);
  pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, 30'000);
  frames(1);
  EXPECT_EQ(map_size(), MapSize::SMALL);
  pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  frames(1);
  pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, -30'000);
  frames(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(450));  // held past the repeat delay
  frames(1);
  pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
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
  EXPECT_EQ(MainProbe::hint_panel(app).get_text(),
            "[十字↑↓]: 進む / バック\n[十字←→]: 向きを変える\n[BACK]: ギブアップ\n[Esc]: 終了");
  frames(3);
  shot("playing_pad");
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
  pad.unplug();
  frames(2);
  EXPECT_EQ(scene(), GameScene::GIVE_UP);
}

}  // namespace
}  // namespace quillorn
