// The gallery of the game's screens (docs/screenshots/), played in a real window with real
// keys through fixed mazes, under a window manager for the wide and the fullscreen pictures:
// `make screenshots` runs it. Not a test: it checks only that each screen is reached.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <osgDB/WriteFile>
#include <thread>

#include "support/main_probe.h"
#include "support/maze_walk.h"
#include "support/scene_steps.h"
#include "support/sdl_keys.h"
#include "support/temp_dir.h"
#include "support/window_shape.h"

namespace quillorn {
namespace {

// The gallery shows every picture at the window's resolution, however busy the machine.
const bool fixed_resolution = setenv("QUILLORN_FIXED_RESOLUTION", "1", 1) == 0;

using testing_support::push_key;
using testing_support::push_text;

class Gallery : public ::testing::Test {
 protected:
  // The settings file goes to a folder of its own, not the player's.
  testing_support::TempDir dir;
  testing_support::WorkingDirectory cwd{dir.path()};
  Main app;

  // Frames in real time until `want` is entered, then a few more for its first look.
  void until(GameScene want) {
    ASSERT_NO_FATAL_FAILURE(testing_support::frames_until(app, want, std::chrono::seconds(10)));
    settle();
  }
  void settle() {
    for (int i = 0; i < 10; ++i) {
      app.step_frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  void shot(const std::string& name) {
    const char* folder = std::getenv("QUILLORN_GALLERY_DIR");
    ASSERT_NE(folder, nullptr) << "QUILLORN_GALLERY_DIR names the folder of the pictures";
    const auto image = app.screenshot();
    ASSERT_TRUE(image);
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(osgDB::writeImageFile(*image, std::string(folder) + "/" + name + ".png"));
  }
  void key(SDL_Keycode code, GameScene then) {
    push_key(code);
    until(then);
  }
};

TEST_F(Gallery, EveryScreen) {
  MainProbe::set_random_seed(app, 20261216);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::TITLE));
  ASSERT_NO_FATAL_FAILURE(shot("title"));

  // A 23 x 23 maze above ground with hints: part of the way, then to the goal.
  ASSERT_NO_FATAL_FAILURE(key(SDLK_RETURN, GameScene::MENU));
  push_key(SDLK_RIGHT);
  settle();
  ASSERT_NO_FATAL_FAILURE(shot("menu"));
  ASSERT_NO_FATAL_FAILURE(key(SDLK_v, GameScene::VERSION));
  ASSERT_NO_FATAL_FAILURE(shot("version"));
  ASSERT_NO_FATAL_FAILURE(key(SDLK_RETURN, GameScene::MENU));
  // The controls, left by their last row (up from the first).
  ASSERT_NO_FATAL_FAILURE(key(SDLK_c, GameScene::CONTROLS));
  ASSERT_NO_FATAL_FAILURE(shot("controls"));
  push_key(SDLK_UP);
  ASSERT_NO_FATAL_FAILURE(key(SDLK_RETURN, GameScene::MENU));
  // The maze being made, as soon as its message is up.
  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(
      testing_support::frames_until(app, GameScene::CREATING_MAP, std::chrono::seconds(10)));
  app.step_frame();
  ASSERT_NO_FATAL_FAILURE(shot("creating_map"));
  ASSERT_NO_FATAL_FAILURE(until(GameScene::PLAYING));
  ASSERT_NO_FATAL_FAILURE(testing_support::walk_to_goal(app, 7));
  settle();
  ASSERT_NO_FATAL_FAILURE(shot("above_ground_with_hints"));
  ASSERT_NO_FATAL_FAILURE(key(SDLK_p, GameScene::PAUSED));
  ASSERT_NO_FATAL_FAILURE(shot("pause"));
  ASSERT_NO_FATAL_FAILURE(key(SDLK_p, GameScene::PLAYING));
  ASSERT_NO_FATAL_FAILURE(testing_support::walk_to_goal(app));
  ASSERT_NO_FATAL_FAILURE(until(GameScene::FINISHED));
  ASSERT_NO_FATAL_FAILURE(shot("goal"));
  ASSERT_NO_FATAL_FAILURE(key(SDLK_RETURN, GameScene::OVERVIEW));
  ASSERT_NO_FATAL_FAILURE(shot("overview"));
  ASSERT_NO_FATAL_FAILURE(key(SDLK_RETURN, GameScene::INPUT_NAME));
  push_text("Quillorn");
  settle();
  ASSERT_NO_FATAL_FAILURE(shot("name_entry"));
  ASSERT_NO_FATAL_FAILURE(key(SDLK_RETURN, GameScene::RANKING));
  ASSERT_NO_FATAL_FAILURE(shot("ranking"));

  // Underground: the location row, then a few cells into the dark.
  ASSERT_NO_FATAL_FAILURE(key(SDLK_RETURN, GameScene::TITLE));
  ASSERT_NO_FATAL_FAILURE(key(SDLK_RETURN, GameScene::MENU));
  push_key(SDLK_DOWN);
  push_key(SDLK_RIGHT);
  settle();
  ASSERT_NO_FATAL_FAILURE(key(SDLK_RETURN, GameScene::PLAYING));
  ASSERT_NO_FATAL_FAILURE(testing_support::walk_to_goal(app, 5));
  settle();
  ASSERT_NO_FATAL_FAILURE(shot("underground"));

  // The same walk in a wide window, then the menu fullscreen (F11).
  ASSERT_NO_FATAL_FAILURE(testing_support::resize_window(app, 1280, 720));
  settle();
  ASSERT_NO_FATAL_FAILURE(shot("underground_wide"));
  ASSERT_NO_FATAL_FAILURE(key(SDLK_g, GameScene::GIVE_UP));
  ASSERT_NO_FATAL_FAILURE(shot("give_up"));
  ASSERT_NO_FATAL_FAILURE(key(SDLK_RETURN, GameScene::OVERVIEW));
  ASSERT_NO_FATAL_FAILURE(key(SDLK_RETURN, GameScene::RANKING));
  ASSERT_NO_FATAL_FAILURE(key(SDLK_RETURN, GameScene::TITLE));
  ASSERT_NO_FATAL_FAILURE(key(SDLK_RETURN, GameScene::MENU));
  ASSERT_NO_FATAL_FAILURE(testing_support::press_fullscreen_key(app, true));
  settle();
  ASSERT_NO_FATAL_FAILURE(shot("menu_fullscreen"));
}

}  // namespace
}  // namespace quillorn
