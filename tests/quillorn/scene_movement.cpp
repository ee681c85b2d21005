#include <gtest/gtest.h>

#include "quillorn/map_creator.h"
#include "support/main_probe.h"
#include "support/random_sources.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::FixedSource;
using testing_support::ScriptedSource;
using testing_support::TempDir;
using testing_support::WorkingDirectory;
using testing_support::write_file;

// A game in progress on a maze of our choosing, driven frame by frame at a fixed frame time.
class Movement : public ::testing::Test {
 protected:
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  std::unique_ptr<Main> app;

  void start(RandomSource& random, const char* settings = "{}") {
    write_file("config.json", settings);
    app = std::make_unique<Main>(engine::WindowMode::headless);
    app->clock().set_fixed_dt(0.02);
    app->step_frame();  // TITLE
    MainProbe::request_scene(*app, GameScene::PLAYING);
    app->step_frame();
    // The same maze, generated again from the chosen draws, replaces the random one.
    MainProbe::render_remove_maze(*app);
    MainProbe::set_map(*app, map_creator::get_map(app.get(), MainProbe::config(*app), random));
    MainProbe::setup_blocks(*app);
    MainProbe::set_player_to_starting_position(*app);
  }
  Player& player() { return MainProbe::player(*app); }
  Block& cell(int x, int y) { return MainProbe::map(*app).at(LPoint2i{x, y}); }
  void press(const char* key) {
    app->post_event(key);
    app->step_frame();
  }
  // Frames until the step or turn under way is over; returns how many.
  int settle() {
    int frames = 0;
    while (MainProbe::key_pressed(*app) && frames < 1000) {
      app->step_frame();
      ++frames;
    }
    return frames;
  }
  int tiles() {
    int count = 0;
    for (const auto& child : app->render().children()) count += child.get_name() == "colored_floor";
    return count;
  }
};

TEST_F(Movement, AStepMovesExactlyOneCellAndSnaps) {
  FixedSource north(0);  // walls up every even column; odd columns and row 1 are open
  start(north);
  ASSERT_EQ(player().direction, Direction::NORTH);
  app->clock().set_fixed_dt(1.0 / 32);  // exact in binary: 0.625 units a frame
  press("arrow_up");  // the handler starts the step; the task moves it this same frame
  EXPECT_TRUE(MainProbe::key_pressed(*app));
  EXPECT_EQ(player().position, (LPoint2i{1, 2}));  // the target at once
  EXPECT_TRUE(MainProbe::is_starting_timer(*app));
  EXPECT_EQ(player().get_pos(), osg::Vec3d(2, 2.625, 0));
  // 2 units at 20 per second: 2.625, 3.25, 3.875, then past 4 and snapped back.
  EXPECT_EQ(settle(), 3);
  EXPECT_EQ(player().get_pos(), osg::Vec3d(2, 4, 0));
  EXPECT_EQ(player().get_h(), 0);
  EXPECT_TRUE(cell(1, 2).has_been_here);
  EXPECT_TRUE(cell(1, 2).colored_floor);  // trail, with hints
  EXPECT_EQ(player().step_pattern(), 0);  // back in the walking stance
  // The goal sign now faces the cell just reached.
  const osg::Vec3d seen = MainProbe::goal_logo(*app).get_relative_point(app->render(), {2, 4, 1});
  EXPECT_NEAR(seen.x(), 0, 1e-9);
  EXPECT_GT(seen.y(), 0);
  EXPECT_FALSE(app->task_mgr().has_task("update_position"));
}

TEST_F(Movement, ALongFrameSnapsOntoTheTarget) {
  FixedSource north(0);
  start(north);
  app->clock().set_fixed_dt(0.5);
  press("arrow_up");
  EXPECT_FALSE(MainProbe::key_pressed(*app));
  EXPECT_EQ(player().get_pos(), osg::Vec3d(2, 4, 0));
}

TEST_F(Movement, WallsRefuseSilentlyAndTurnsNeverWrap) {
  ScriptedSource west({3});  // post (2, 2) knocks west: (1, 2) is walled
  start(west);
  ASSERT_EQ(player().direction, Direction::EAST);
  press("arrow_left");  // face north, toward the wall
  settle();
  EXPECT_EQ(player().direction, Direction::NORTH);
  EXPECT_EQ(player().get_h(), 0);
  press("arrow_up");
  EXPECT_FALSE(MainProbe::key_pressed(*app));
  EXPECT_FALSE(MainProbe::is_starting_timer(*app));  // neither turns nor refusals start it
  EXPECT_EQ(player().position, (LPoint2i{1, 1}));
  press("arrow_left");  // accepted at once
  EXPECT_TRUE(MainProbe::key_pressed(*app));
  EXPECT_EQ(player().direction, Direction::WEST);
  EXPECT_GT(player().actor().find("Head").get_h(), 0);  // the head leads the turn
  settle();
  EXPECT_EQ(player().get_h(), 90);

  // Four right turns from there: exactly -270 more, never wrapped.
  for (int i = 0; i < 4; ++i) {
    press("arrow_right");
    EXPECT_LT(player().actor().find("Head").get_h(), 0);
    settle();
  }
  EXPECT_EQ(player().get_h(), 90 - 360);
  EXPECT_EQ(player().direction, Direction::WEST);
}

TEST_F(Movement, PressesDuringAStepOrTurnAreDropped) {
  FixedSource north(0);
  start(north);
  press("arrow_up");
  for (const char* key : {"arrow_up", "arrow_left", "arrow_down", "arrow_up-repeat"}) press(key);
  settle();
  EXPECT_EQ(player().position, (LPoint2i{1, 2}));
  EXPECT_EQ(player().get_pos(), osg::Vec3d(2, 4, 0));
  EXPECT_EQ(player().direction, Direction::NORTH);
  press("arrow_right");
  press("arrow_up");
  settle();
  EXPECT_EQ(player().direction, Direction::EAST);
  EXPECT_EQ(player().position, (LPoint2i{1, 2}));
}

TEST_F(Movement, BackStepsKeepTheFacingAndTrailsNeedHints) {
  FixedSource north(0);
  start(north, R"({"hints": 1})");
  press("arrow_up");
  settle();
  press("arrow_down");
  EXPECT_TRUE(MainProbe::key_pressed(*app));  // a back step starts the same way
  settle();
  EXPECT_EQ(player().position, (LPoint2i{1, 1}));
  EXPECT_EQ(player().direction, Direction::NORTH);
  EXPECT_EQ(player().get_h(), 0);
  EXPECT_TRUE(cell(1, 1).has_been_here);
  EXPECT_TRUE(cell(1, 2).has_been_here);
  EXPECT_EQ(tiles(), 2);  // only the start and goal tiles: no trail without hints
}

TEST_F(Movement, TheGoalStepRaisesTheArrivalFlag) {
  FixedSource north(0);
  start(north);
  player().set_start_position({11, 10}, Direction::NORTH);  // the goal one step ahead
  const int before = tiles();
  press("arrow_up");
  settle();
  EXPECT_TRUE(cell(11, 11).has_been_here);
  EXPECT_EQ(tiles(), before);  // no trail on the goal
  EXPECT_TRUE(MainProbe::is_arrived(*app));
  // Arrows are ignored from here until the game ends.
  press("arrow_down");
  EXPECT_FALSE(MainProbe::key_pressed(*app));
  app->step_frame();
  EXPECT_EQ(MainProbe::current_scene(*app), GameScene::FINISHED);
  EXPECT_GT(MainProbe::time_taken(*app), 0.0);
}

TEST_F(Movement, GivingUpMidStepLetsTheStepFinish) {
  FixedSource north(0);
  start(north);
  press("arrow_up");
  press("g");
  EXPECT_FALSE(MainProbe::is_starting_timer(*app));
  settle();
  EXPECT_EQ(MainProbe::current_scene(*app), GameScene::GIVE_UP);
  EXPECT_EQ(player().get_pos(), osg::Vec3d(2, 4, 0));
  EXPECT_TRUE(cell(1, 2).has_been_here);
  // The play keys are gone with the game.
  press("arrow_up");
  EXPECT_FALSE(MainProbe::key_pressed(*app));
  press("g");
  EXPECT_EQ(MainProbe::next_scene(*app), GameScene::GIVE_UP);
}

}  // namespace
}  // namespace quillorn
