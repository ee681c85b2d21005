// Leaving out what the camera cannot see, drawing the walls nearest first and drawing the
// still panels from pictures of them must not change the picture in motion: every frame of
// real turns and steps, driven by key events, drawn as the game draws it, with the panels
// drawn anew and with everything in the order it was merged, must agree.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "support/main_probe.h"
#include "support/maze_walk.h"
#include "support/screenshots.h"
#include "support/sdl_keys.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::push_key;
using testing_support::TempDir;
using testing_support::WorkingDirectory;
using testing_support::write_file;

using testing_support::MazeCase;

// A maze walked in a window of a size: a wider window sees more at the sides, a taller one
// above and below, and no wall may be left out at their edges either.
struct MotionCase {
  MazeCase maze;
  testing_support::WindowSize window;
};
void PrintTo(const MotionCase& motion, std::ostream* out) { *out << motion.maze.name; }

class MotionSight : public ::testing::TestWithParam<MotionCase> {
 protected:
  // Pixels that differ between the frame drawn with the sight tests and with everything.
  static int differing_pixels(const osg::Image& a, const osg::Image& b) {
    int differing = 0;
    for (int y = 0; y < a.t(); ++y) {
      for (int x = 0; x < a.s(); ++x) {
        differing += (a.getColor(x, y) - b.getColor(x, y)).length2() > 1e-4f ? 1 : 0;
      }
    }
    return differing;
  }
  static bool same_bytes(const osg::Image& a, const osg::Image& b) {
    return a.getTotalSizeInBytes() == b.getTotalSizeInBytes() &&
           std::memcmp(a.data(), b.data(), a.getTotalSizeInBytes()) == 0;
  }
};

TEST_P(MotionSight, EveryFrameOfTurnsAndStepsIsDrawnWhole) {
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  const MazeCase& maze = GetParam().maze;
  write_file("config.json", maze.settings);
  Main app;
  app.step_frame();
  const testing_support::WindowSize window = GetParam().window;
  if (window.width != 800 || window.height != 600) {
    engine::WindowProperties size;
    size.width = window.width;
    size.height = window.height;
    app.request_properties(size);
    for (int n = 0; app.get_window_state().width != window.width ||
                    app.get_window_state().height != window.height;
         ++n) {
      ASSERT_LT(n, 500) << "the window never took its size";
      app.step_frame();
    }
  }
  MainProbe::set_random_seed(app, maze.seed);
  MainProbe::start_game(app);
  ASSERT_EQ(MainProbe::current_scene(app), GameScene::PLAYING);
  // Sixty frames a second, as played, whatever the time the comparison takes.
  app.clock().set_fixed_dt(1.0 / 60.0);

  int frames = 0;
  int worst = 0;
  int replayed = 0;
  const auto compare_this_frame = [&] {
    const auto culled = app.screenshot();
    replayed += app.upper2d_cache().replaying() ? 1 : 0;
    app.upper2d_cache().set_enabled(false);
    const auto panels_drawn = app.screenshot();
    MainProbe::set_sight_tests(app, false);
    MainProbe::set_wall_order(app, engine::BatchOrder::as_merged);
    const auto full = app.screenshot();
    MainProbe::set_sight_tests(app, true);
    MainProbe::set_wall_order(app, engine::BatchOrder::nearest_first);
    app.upper2d_cache().set_enabled(true);
    ASSERT_TRUE(culled && panels_drawn && full);
    // The pictures of the panels are exact: not one bit may differ.
    if (!same_bytes(*culled, *panels_drawn)) {
      ADD_FAILURE() << "panels from pictures differ in frame " << frames;
      testing_support::save_screenshot(*culled, std::string("motion_panels_") + maze.name);
      testing_support::save_screenshot(*panels_drawn,
                                       std::string("motion_panels_drawn_") + maze.name);
    }
    // Where a wall's foot meets the floor, equal depths let either surface win a pixel or two.
    const int differing = differing_pixels(*culled, *full);
    if (differing > worst) {
      worst = differing;
      testing_support::save_screenshot(*culled, std::string("motion_worst_") + maze.name);
    }
    EXPECT_LE(differing, 8) << "frame " << frames << " at cell "
                            << MainProbe::player(app).position.x << ","
                            << MainProbe::player(app).position.y << " heading "
                            << MainProbe::player(app).get_h();
    ++frames;
  };
  // A key, then every frame of the turn or step it starts, each compared.
  const auto act = [&](SDL_Keycode key) {
    push_key(key);
    app.step_frame();
    ASSERT_NO_FATAL_FAILURE(compare_this_frame());
    for (int n = 0; MainProbe::key_pressed(app); ++n) {
      ASSERT_LT(n, 100);
      app.step_frame();
      ASSERT_NO_FATAL_FAILURE(compare_this_frame());
    }
  };
  // Along the way to the goal: a whole turn round on the spot, both ways, in each of the
  // first cells (where the camera swings through the walls beside a corridor), then a step.
  const auto path = testing_support::path_to_goal(MainProbe::map(app));
  Player& player = MainProbe::player(app);
  for (std::size_t i = 1; i < path.size() && i < 6; ++i) {
    for (const SDL_Keycode key : {SDLK_LEFT, SDLK_LEFT, SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT}) {
      ASSERT_NO_FATAL_FAILURE(act(key));
    }
    const LVector2i want{path[i].x - path[i - 1].x, path[i].y - path[i - 1].y};
    while (!(direction_vector(player.direction) == want)) {
      ASSERT_NO_FATAL_FAILURE(act(SDLK_LEFT));
    }
    ASSERT_NO_FATAL_FAILURE(act(SDLK_UP));
    ASSERT_EQ(player.position, path[i]);
  }
  ASSERT_NO_FATAL_FAILURE(act(SDLK_DOWN));  // and a step back
  EXPECT_GE(frames, 150);
  // The panels stay still while walking: after the first few frames, all come from pictures.
  EXPECT_GE(replayed, frames - 10);
}

INSTANTIATE_TEST_SUITE_P(
    Mazes, MotionSight,
    ::testing::Values(
        MotionCase{{"above_13", R"({"map_size": 0, "location": 0})", 11}, {800, 600}},
        MotionCase{{"under_23", R"({"map_size": 1, "location": 1})", 12}, {800, 600}},
        MotionCase{{"above_43", R"({"map_size": 2, "location": 0, "hints": 1})", 13}, {800, 600}},
        MotionCase{{"wide_above_23", R"({"map_size": 1, "location": 0})", 14}, {1024, 512}},
        MotionCase{{"tall_under_13", R"({"map_size": 0, "location": 1})", 15}, {640, 760}}),
    [](const auto& info) { return std::string(info.param.maze.name); });

}  // namespace
}  // namespace quillorn
