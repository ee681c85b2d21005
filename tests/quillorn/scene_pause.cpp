// The pause, however it comes and goes: the clock stops at the press and runs on at the
// resume, the maze is covered and deaf, the music turned down; only a game under way pauses.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "quillorn/helper.h"
#include "support/main_probe.h"
#include "support/scene_steps.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::TempDir;
using testing_support::WorkingDirectory;

class Pause : public ::testing::Test {
 protected:
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  Main app{engine::WindowMode::headless};

  GameScene scene() const { return MainProbe::current_scene(app); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) app.step_frame();
  }
  void press(const char* event) {
    app.post_event(event);
    frames(2);
  }
  // The time on the game's clock now.
  double elapsed() const { return monotonic_seconds() - MainProbe::start_time(app); }
  double music_volume() const {
    return MainProbe::sound(app, SoundScene::BGM_ABOVE_GROUND).get_volume();
  }
  void play() {
    frames(1);  // the title
    MainProbe::start_game(app);
    ASSERT_NO_FATAL_FAILURE(testing_support::frames_until(app, GameScene::PLAYING));
    frames(1);
  }
  // A step that starts the clock, and its end.
  void step() {
    press("arrow_up");
    ASSERT_TRUE(MainProbe::is_starting_timer(app));
    ASSERT_NO_FATAL_FAILURE(testing_support::frames_until(app, GameScene::PLAYING));
    for (int frame = 0; MainProbe::key_pressed(app); ++frame) {
      ASSERT_LT(frame, 1000) << "a step never ended";
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

TEST_F(Pause, EveryWayInStopsTheClockAndEveryWayOutRunsItOn) {
  struct Way {
    const char* in;
    const char* out;
  };
  const Way ways[] = {
      {"p", "enter"},                  // the keys
      {"pad-start", "pad-a"},          // a controller's Start, and A as confirm
      {"window-focus-lost", "p"},      // another window took the keyboard; P again resumes
      {"window-minimized", "mouse1"},  // a click anywhere resumes
      {"p", "pad-start"},              // Start resumes once, though it is pause and confirm
  };
  ASSERT_NO_FATAL_FAILURE(play());
  ASSERT_NO_FATAL_FAILURE(step());
  const double full_volume = music_volume();
  const LPoint2i cell = MainProbe::player(app).position;
  for (const Way& way : ways) {
    SCOPED_TRACE(std::string(way.in) + " then " + way.out);
    const double before = elapsed();
    const double t0 = monotonic_seconds();
    press(way.in);
    const double t1 = monotonic_seconds();
    ASSERT_EQ(scene(), GameScene::PAUSED);
    EXPECT_FALSE(MainProbe::pause_screen(app).is_stashed());
    EXPECT_TRUE(MainProbe::hint_panel(app).is_hidden());
    EXPECT_TRUE(MainProbe::elapsed_time_panel(app).is_hidden());
    EXPECT_NEAR(music_volume(), full_volume * MainProbe::PAUSED_MUSIC_SHARE, 1e-9);
    // Nothing moves, nothing gives up while paused.
    for (const char* key : {"arrow_up", "arrow_left", "g", "window-focus-lost"}) press(key);
    EXPECT_EQ(scene(), GameScene::PAUSED);
    EXPECT_EQ(MainProbe::player(app).position, cell);
    EXPECT_FALSE(MainProbe::key_pressed(app));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const double t2 = monotonic_seconds();
    press(way.out);
    const double t3 = monotonic_seconds();
    const double after = elapsed();
    ASSERT_EQ(scene(), GameScene::PLAYING);
    // At most the moments around the two presses count as played; the pause itself never.
    EXPECT_GE(after, before);
    EXPECT_LE(after - before, (t1 - t0) + (t3 - t2) + 1e-6);
    EXPECT_TRUE(MainProbe::pause_screen(app).is_stashed());
    EXPECT_FALSE(MainProbe::hint_panel(app).is_hidden());
    EXPECT_NEAR(music_volume(), full_volume, 1e-9);
    frames(2);
    EXPECT_EQ(scene(), GameScene::PLAYING) << "resumed once, not paused again";
  }
  // And the maze listens again.
  ASSERT_NO_FATAL_FAILURE(step());
}

TEST_F(Pause, OnlyAGameUnderWayPauses) {
  press("p");
  press("window-focus-lost");
  EXPECT_EQ(scene(), GameScene::TITLE);
  press("enter");
  press("p");
  EXPECT_EQ(scene(), GameScene::MENU);
  press("enter");
  ASSERT_NO_FATAL_FAILURE(testing_support::frames_until(app, GameScene::PLAYING));
  // Given up and paused in one frame: the give-up leads on.
  app.post_event("g");
  app.post_event("p");
  frames(3);
  EXPECT_EQ(scene(), GameScene::GIVE_UP);
  press("p");
  EXPECT_EQ(scene(), GameScene::GIVE_UP);
}

}  // namespace
}  // namespace quillorn
