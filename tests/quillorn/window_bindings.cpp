// Whole games through the keys a player binds: WASD beside the arrows by default, and every
// action on other keys read from the preferences file, with the keys they replaced doing
// nothing. Real key events through SDL's queue in a real window.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "quillorn/constants.h"
#include "support/main_probe.h"
#include "support/maze_walk.h"
#include "support/scene_steps.h"
#include "support/sdl_keys.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::push_key;
using testing_support::push_text;
using testing_support::TempDir;
using testing_support::WalkKeys;
using testing_support::WorkingDirectory;

class WindowBindings : public ::testing::Test {
 protected:
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  std::unique_ptr<Main> app;

  void start() {
    app = std::make_unique<Main>();
    app->step_frame();
    ASSERT_EQ(scene(), GameScene::TITLE);
  }
  GameScene scene() const { return MainProbe::current_scene(*app); }
  void until(GameScene want) { testing_support::frames_until(*app, want); }
  // A key's press and release, then the frames that take it and whatever it starts.
  void press(SDL_Keycode key) {
    push_key(key);
    for (int i = 0; i < 3; ++i) app->step_frame();
  }
  // A key that stands for nothing here: no scene is asked for, and nothing moves.
  void press_in_vain(SDL_Keycode key) {
    const GameScene before = scene();
    press(key);
    EXPECT_EQ(scene(), before) << SDL_GetKeyName(key);
    EXPECT_EQ(MainProbe::next_scene(*app), before) << SDL_GetKeyName(key);
    EXPECT_FALSE(MainProbe::key_pressed(*app)) << SDL_GetKeyName(key);
  }
  // Letters as a keyboard types them: the key, then its text.
  void type(const char* letters) {
    for (const char* c = letters; *c; ++c) {
      push_key(static_cast<SDL_Keycode>(*c));
      push_text(std::string(1, *c).c_str());
      app->step_frame();
    }
    app->step_frame();
  }
  int focused() const { return MainProbe::menu_screen(*app).focused_item(); }
  int choice(int row) const { return MainProbe::menu_screen(*app).values()[row]; }
  int ranking_size() const { return MainProbe::ranking_screen(*app).current_map_size(); }
  // One step forward, one back, then on to the goal.
  void play_to_the_goal(WalkKeys keys, SDL_Keycode back) {
    ASSERT_NO_FATAL_FAILURE(until(GameScene::PLAYING));
    Player& player = MainProbe::player(*app);
    const LPoint2i start = player.position;
    ASSERT_NO_FATAL_FAILURE(testing_support::walk_to_goal(*app, 1, {}, keys));
    const LPoint2i first = player.position;
    ASSERT_NO_FATAL_FAILURE(testing_support::press_and_play(*app, back));
    EXPECT_EQ(player.position, start) << "a step back";
    ASSERT_NO_FATAL_FAILURE(testing_support::walk_to_goal(*app, SIZE_MAX, {}, keys));
    EXPECT_NE(first, start);
    ASSERT_NO_FATAL_FAILURE(until(GameScene::FINISHED));
  }
};

TEST_F(WindowBindings, AWholeGameOnWasd) {
  ASSERT_NO_FATAL_FAILURE(start());
  press(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  press(SDLK_s);
  EXPECT_EQ(focused(), 1);
  press(SDLK_d);
  EXPECT_EQ(choice(1), 1) << "underground";
  press(SDLK_a);
  EXPECT_EQ(choice(1), 0);
  press(SDLK_w);
  EXPECT_EQ(focused(), 0);
  press(SDLK_r);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::RANKING_FROM_MENU));
  press(SDLK_d);
  EXPECT_EQ(ranking_size(), 1);
  press(SDLK_a);
  EXPECT_EQ(ranking_size(), 0);
  press(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));

  press(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(play_to_the_goal({SDLK_w, SDLK_a, SDLK_d}, SDLK_s));
  press(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::OVERVIEW));
  press(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::INPUT_NAME));
  // On the name entry the letters type, and move nothing.
  type("wasd");
  EXPECT_EQ(MainProbe::input_name_screen(*app).entry_box().get(), "wasd");
  EXPECT_EQ(scene(), GameScene::INPUT_NAME);
  press(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::RANKING));
  EXPECT_EQ(read_config_file("config.json").records.at("0_0_0").at(0).second, "wasd");
  press(SDLK_d);
  EXPECT_EQ(ranking_size(), 1);
  press(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::TITLE));
}

TEST_F(WindowBindings, EveryActionReboundPlaysAndTheKeysItLeftDoNothing) {
  testing_support::write_file(std::string(PREFERENCES_FILE_PATH), R"({"bindings": {"keys": {
      "step_forward": ["i"], "step_back": ["k"], "turn_left": ["j"], "turn_right": ["l"],
      "give_up": ["q"], "confirm": ["space"], "menu_up": ["i"], "menu_down": ["k"],
      "menu_left": ["j"], "menu_right": ["l"], "show_ranking": ["t"], "show_version": ["y"],
      "fullscreen": ["f10"], "pause": ["o"], "show_controls": ["u"]}}})");
  ASSERT_NO_FATAL_FAILURE(start());
  press_in_vain(SDLK_RETURN);
  press(SDLK_SPACE);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  press(SDLK_DOWN);
  press(SDLK_s);
  EXPECT_EQ(focused(), 0) << "neither the arrow nor S moves any more";
  press(SDLK_k);
  EXPECT_EQ(focused(), 1);
  press(SDLK_i);
  EXPECT_EQ(focused(), 0);
  press(SDLK_l);
  EXPECT_EQ(choice(0), 1);
  press(SDLK_j);
  EXPECT_EQ(choice(0), 0);
  press_in_vain(SDLK_r);
  press_in_vain(SDLK_v);
  press_in_vain(SDLK_c);
  press(SDLK_u);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::CONTROLS));
  // Up from the first row, round to the last, which goes back.
  press(SDLK_i);
  press(SDLK_SPACE);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  press(SDLK_t);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::RANKING_FROM_MENU));
  press(SDLK_l);
  EXPECT_EQ(ranking_size(), 1);
  press(SDLK_SPACE);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  press(SDLK_y);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::VERSION));
  press(SDLK_SPACE);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));

  // Fullscreen on its new key, in a menu as in a game.
  push_key(SDLK_F10);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!app->get_window_state().fullscreen) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "F10 never went fullscreen";
    app->step_frame();
  }
  push_key(SDLK_F10);
  while (app->get_window_state().fullscreen) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "F10 never came back";
    app->step_frame();
  }

  press(SDLK_SPACE);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::PLAYING));
  const LPoint2i start = MainProbe::player(*app).position;
  const Direction facing = MainProbe::player(*app).direction;
  for (const SDL_Keycode old : {SDLK_UP, SDLK_w, SDLK_LEFT, SDLK_RIGHT, SDLK_g}) {
    press_in_vain(old);
  }
  EXPECT_EQ(MainProbe::player(*app).position, start);
  EXPECT_EQ(MainProbe::player(*app).direction, facing);
  press_in_vain(SDLK_p);
  press(SDLK_o);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::PAUSED));
  press(SDLK_SPACE);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::PLAYING));
  ASSERT_NO_FATAL_FAILURE(play_to_the_goal({SDLK_i, SDLK_j, SDLK_l}, SDLK_k));
  press_in_vain(SDLK_RETURN);
  press(SDLK_SPACE);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::OVERVIEW));
  press(SDLK_SPACE);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::INPUT_NAME));
  // The name entry keeps its own keys: Enter accepts, the space types.
  type("ij l");
  press(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::RANKING));
  EXPECT_EQ(read_config_file("config.json").records.at("0_0_0").at(0).second, "ij l");
  press(SDLK_SPACE);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::TITLE));

  // A second game, given up on its new key.
  press(SDLK_SPACE);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  press(SDLK_SPACE);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::PLAYING));
  press(SDLK_q);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::GIVE_UP));
}

}  // namespace
}  // namespace quillorn
