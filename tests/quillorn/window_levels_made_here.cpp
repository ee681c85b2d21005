// Every picture brings its smaller levels, made by the game when the picture is first drawn,
// instead of having the renderer make them (which a software renderer does by compiling a
// drawing program for every picture format and shape). What the player sees must look the
// same as with the renderer's own levels: the title, the menu, the version screen, every
// other frame of turns and steps, and the overview of the whole maze from above, where the
// floor is drawn smallest.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/looks_the_same.h"
#include "support/main_probe.h"
#include "support/maze_walk.h"
#include "support/screenshots.h"
#include "support/sdl_keys.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::looks_the_same;
using testing_support::push_key;

struct LevelsCase {
  const char* name;
  const char* settings;
  std::uint32_t seed;
};

struct Shot {
  std::string what;
  osg::ref_ptr<osg::Image> picture;
};

class LevelsMadeHere : public ::testing::TestWithParam<LevelsCase> {
 protected:
  // The same play, frame for frame, with the levels made by the renderer or by the game.
  static std::vector<Shot> play(bool renderer_makes_levels) {
    testing_support::TempDir dir;
    testing_support::WorkingDirectory cwd{dir.path()};
    testing_support::write_file("config.json", GetParam().settings);
    Main app;
    app.loader().set_renderer_makes_levels(renderer_makes_levels);
    app.clock().set_fixed_dt(1.0 / 60.0);
    std::vector<Shot> shots;
    const auto shoot = [&](const std::string& what) { shots.push_back({what, app.screenshot()}); };
    const auto after = [&](const char* event, int frames) {
      app.post_event(event);
      for (int i = 0; i < frames; ++i) app.step_frame();
    };
    // The title's maze is drawn at random before a test can seed it: the 2D screens are
    // compared over an empty scene.
    engine::NodePath scene = app.render();
    scene.hide();
    app.step_frame();
    shoot("title");
    after("enter", 2);
    shoot("menu");
    after("v", 2);
    shoot("version");
    after("enter", 2);
    scene.show();
    MainProbe::set_random_seed(app, GetParam().seed);
    app.post_event("enter");
    app.clock().set_fixed_dt(0.1);
    for (int i = 0; i < 20 && MainProbe::current_scene(app) != GameScene::PLAYING; ++i) {
      app.step_frame();
    }
    EXPECT_EQ(MainProbe::current_scene(app), GameScene::PLAYING);
    app.clock().set_fixed_dt(1.0 / 60.0);
    // The running clock reads the wall's time, which differs between the two plays.
    engine::NodePath clock_panel = MainProbe::elapsed_time_panel(app);
    clock_panel.hide();

    int frame = 0;
    const auto act = [&](SDL_Keycode key) {
      push_key(key);
      app.step_frame();
      for (int n = 0; n < 100 && MainProbe::key_pressed(app); ++n) {
        if (++frame % 2 == 0) shoot("walk frame " + std::to_string(frame));
        app.step_frame();
      }
    };
    const auto path = testing_support::path_to_goal(MainProbe::map(app));
    Player& player = MainProbe::player(app);
    for (std::size_t i = 1; i < path.size() && i < 6; ++i) {
      act(SDLK_LEFT);
      act(SDLK_RIGHT);
      const LVector2i want{path[i].x - path[i - 1].x, path[i].y - path[i - 1].y};
      for (int turns = 0; turns < 4 && !(direction_vector(player.direction) == want); ++turns) {
        act(SDLK_LEFT);
      }
      act(SDLK_UP);
    }
    MainProbe::mark_floors_for_overview(app);
    MainProbe::set_overhead_camera(app);
    app.step_frame();
    shoot("overview");
    return shots;
  }
};

TEST_P(LevelsMadeHere, WhatIsDrawnLooksAsWithTheRenderersOwnLevels) {
  const std::vector<Shot> reference = play(true);
  const std::vector<Shot> drawn = play(false);
  ASSERT_EQ(drawn.size(), reference.size());
  ASSERT_GE(drawn.size(), 40u);
  bool saved = false;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    SCOPED_TRACE(drawn[i].what);
    ASSERT_EQ(drawn[i].what, reference[i].what);
    ASSERT_TRUE(drawn[i].picture && reference[i].picture);
    const auto same = looks_the_same(*reference[i].picture, *drawn[i].picture);
    EXPECT_TRUE(same);
    if (!same && !saved) {
      saved = true;
      testing_support::save_screenshot(*drawn[i].picture, std::string("levels_") + GetParam().name);
      testing_support::save_screenshot(*reference[i].picture,
                                       std::string("levels_reference_") + GetParam().name);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Mazes, LevelsMadeHere,
    ::testing::Values(LevelsCase{"above_13", R"({"map_size": 0, "location": 0})", 21},
                      LevelsCase{"under_23_hints", R"({"map_size": 1, "location": 1})", 22}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillorn
