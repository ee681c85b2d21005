/*
 * Drives the application through two games, one won and one given up, by pushing SDL events and
 * stepping frames until the expected scene is current. MainProbe reads the scene, the arrival and
 * the time from the running app. The steps build on each other: the record saved after the first
 * game is the baseline that the second must leave unchanged.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "support/main_probe.h"
#include "support/maze_walk.h"
#include "support/scene_steps.h"
#include "support/screenshots.h"
#include "support/sdl_keys.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::push_click;
using testing_support::push_key;
using testing_support::push_text;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::WorkingDirectory;

class WindowFlow : public ::testing::Test {
 protected:
  // Order matters: members are built top to bottom, so app starts inside the temporary directory
  // and the relative config.json lands there. Destruction runs in reverse, app first.
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  Main app;

  GameScene scene() const { return MainProbe::current_scene(app); }
  void shot(const std::string& name) {
    const auto image = app.screenshot();
    ASSERT_TRUE(image);
    testing_support::save_screenshot(*image, "flow_" + name);
  }
  void until(GameScene want) { testing_support::frames_until(app, want); }
};

TEST_F(WindowFlow, OneWholeGameWithRealKeysAndClicks) {
  app.step_frame();
  ASSERT_EQ(scene(), GameScene::TITLE);
  shot("title");

  push_click(400, 300);  // anywhere on the title
  // A fatal failure inside until returns from that helper alone; the wrapper ends the test here,
  // before later keys reach the wrong scene.
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  shot("menu");
  push_key(SDLK_r);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::RANKING_FROM_MENU));
  shot("ranking_from_menu");
  push_click(400, 500);  // outside the size buttons
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  push_key(SDLK_v);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::VERSION));
  shot("version");
  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));

  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::CREATING_MAP));
  shot("creating_map");
  ASSERT_NO_FATAL_FAILURE(until(GameScene::PLAYING));
  EXPECT_TRUE(std::filesystem::exists("config.json"));
  // A few steps in, so the timer runs.
  ASSERT_NO_FATAL_FAILURE(testing_support::walk_to_goal(app));
  EXPECT_TRUE(MainProbe::is_arrived(app));
  app.step_frame();  // the frame task sees the arrival
  app.step_frame();  // and enters FINISHED
  ASSERT_EQ(scene(), GameScene::FINISHED);
  EXPECT_GT(MainProbe::time_taken(app), 0.0);
  shot("finished");

  push_click(700, 500);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::OVERVIEW));
  shot("overview");
  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::INPUT_NAME));
  // Typed text goes into the name.
  push_text("Tester");
  app.step_frame();
  shot("input_name");
  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::RANKING));
  shot("ranking");
  const Config stored = read_config_file("config.json");
  ASSERT_EQ(stored.records.at("0_0_0").size(), 1u);
  // The compare is exact, so the time must survive writing and reading back without rounding.
  EXPECT_EQ(stored.records.at("0_0_0")[0], (BestTime{MainProbe::time_taken(app), "Tester"}));

  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::TITLE));

  // A second game, given up at once.
  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::PLAYING));
  for (int i = 0; i < 3; ++i) app.step_frame();
  shot("playing");
  {
    // The elapsed time is drawn over its translucent frame: white text shows at full
    // brightness, what lies behind the frame at most at 40 %.
    const auto image = app.screenshot();
    ASSERT_TRUE(image);
    float brightest = 0.0f;
    float darkest = 1.0f;
    // The height of 2 units spans 600 pixels, so 0.04 to 0.22 is rows 12 to 66; rows 14 to 63 keep
    // clear of the edges.
    for (int y = 14; y < 64; ++y) {  // bottom row first: the panel's 0.04 to 0.22 above it
      for (int x = 22; x < 188; ++x) {
        const osg::Vec4 p = image->getColor(x, y);
        // The smallest channel is high for near-white pixels alone: (1, 0.2, 0.2) counts as 0.2.
        // The largest, below, is low for dark ones alone.
        brightest = std::max(brightest, std::min({p.r(), p.g(), p.b()}));
        darkest = std::min(darkest, std::max({p.r(), p.g(), p.b()}));
      }
    }
    EXPECT_GT(brightest, 0.9f);
    EXPECT_LT(darkest, 0.45f);
  }
  push_key(SDLK_g);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::GIVE_UP));
  shot("give_up");
  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::OVERVIEW));
  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::RANKING));
  // Giving up leads from the overview to the ranking without a name entry, and adds no record.
  EXPECT_EQ(read_config_file("config.json").records.at("0_0_0"), stored.records.at("0_0_0"));
}

}  // namespace
}  // namespace quillorn
