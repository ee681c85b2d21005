// A game left alone under a real window manager: minimised, or behind another window that
// took the keyboard, it pauses with the maze covered and the music turned down, stays paused
// when the player comes back, and runs on from where the clock stopped.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "quillorn/helper.h"
#include "support/main_probe.h"
#include "support/maze_walk.h"
#include "support/scene_steps.h"
#include "support/screenshots.h"
#include "support/sdl_keys.h"
#include "support/temp_dir.h"
#include "support/window_shape.h"

namespace quillorn {
namespace {

using testing_support::push_key;

class WindowPauseUnderAWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::have_window_manager()) {
      GTEST_SKIP() << "needs a window manager: run by WindowTestsUnderAWindowManager";
    }
    app = std::make_unique<Main>();
    app->step_frame();
  }
  void TearDown() override {
    if (other) SDL_DestroyWindow(other);
  }

  GameScene scene() const { return MainProbe::current_scene(*app); }
  // Frames a hundredth of a second apart until `done` holds.
  template <class Done>
  void frames_until(Done done, const char* what) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "never " << what;
      app->step_frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  void until(GameScene want) { testing_support::frames_until(*app, want); }
  void run(const char* command) { ASSERT_EQ(std::system(command), 0) << command; }
  double elapsed() const { return monotonic_seconds() - MainProbe::start_time(*app); }
  double music_volume() const {
    return MainProbe::sound(*app, SoundScene::BGM_ABOVE_GROUND).get_volume();
  }
  Uint32 window_flags() const { return SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()); }

  // Paused by `leave` (which returns once the window manager has done it), kept paused for a
  // while and until `come_back` holds, then resumed by Enter: the clock counts only the
  // moments around the two ends.
  template <class Leave, class ComeBack>
  void pause_and_resume(Leave leave, ComeBack come_back, const char* name) {
    const double full_volume = music_volume();
    const double before = elapsed();
    const double t0 = monotonic_seconds();
    ASSERT_NO_FATAL_FAILURE(leave());
    ASSERT_NO_FATAL_FAILURE(frames_until([&] { return scene() == GameScene::PAUSED; }, "paused"));
    const double t1 = monotonic_seconds();
    EXPECT_NEAR(music_volume(), full_volume * MainProbe::PAUSED_MUSIC_SHARE, 1e-9);
    ASSERT_NO_FATAL_FAILURE(come_back());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < 3; ++i) app->step_frame();
    EXPECT_EQ(scene(), GameScene::PAUSED) << "coming back is no resume";
    const auto picture = app->screenshot();
    ASSERT_TRUE(picture);
    testing_support::save_screenshot(*picture, std::string("pause_") + name);
    // The lower quarter of the window, where the maze and its panels were, is the cover alone.
    int other_pixels = 0;
    for (int y = 0; y < picture->t() / 4; ++y) {
      for (int x = 0; x < picture->s(); ++x) {
        const osg::Vec4 p = picture->getColor(x, y);
        if (p.r() > 0.08f || p.g() > 0.08f || p.b() > 0.12f) ++other_pixels;
      }
    }
    EXPECT_EQ(other_pixels, 0) << "the maze shows through the pause";
    const double t2 = monotonic_seconds();
    push_key(SDLK_RETURN);
    ASSERT_NO_FATAL_FAILURE(until(GameScene::PLAYING));
    const double t3 = monotonic_seconds();
    const double after = elapsed();
    EXPECT_GE(after, before);
    EXPECT_LE(after - before, (t1 - t0) + (t3 - t2) + 1e-6);
    EXPECT_NEAR(music_volume(), full_volume, 1e-9);
  }

  testing_support::TempDir dir;
  testing_support::WorkingDirectory cwd{dir.path()};
  std::unique_ptr<Main> app;
  SDL_Window* other = nullptr;
};

TEST_F(WindowPauseUnderAWindowManager, MinimisedOrBehindAnotherWindowTheGameWaits) {
  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::PLAYING));
  ASSERT_NO_FATAL_FAILURE(testing_support::walk_to_goal(*app, 1));
  ASSERT_TRUE(MainProbe::is_starting_timer(*app));

  pause_and_resume([&] { run("xdotool search --name '^Quillorn$' windowminimize --sync"); },
                   [&] {
                     run("xdotool search --name '^Quillorn$' windowactivate --sync");
                     frames_until([&] { return (window_flags() & SDL_WINDOW_MINIMIZED) == 0; },
                                  "restored");
                   },
                   "minimised");

  pause_and_resume(
      [&] {
        other = SDL_CreateWindow("Another window", 0, 0, 320, 240, SDL_WINDOW_SHOWN);
        ASSERT_NE(other, nullptr) << SDL_GetError();
        run("xdotool search --name '^Another window$' windowactivate --sync");
      },
      [&] {
        SDL_DestroyWindow(std::exchange(other, nullptr));
        run("xdotool search --name '^Quillorn$' windowactivate --sync");
        frames_until([&] { return (window_flags() & SDL_WINDOW_INPUT_FOCUS) != 0; },
                     "given the keyboard back");
      },
      "behind_another_window");

  // The game plays on to the goal, and keeps the played time alone.
  ASSERT_NO_FATAL_FAILURE(testing_support::walk_to_goal(*app));
  ASSERT_NO_FATAL_FAILURE(until(GameScene::FINISHED));
  EXPECT_GT(MainProbe::time_taken(*app), 0.0);
}

}  // namespace
}  // namespace quillorn
