#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/application.h"
#include "quillorn/colored_floor.h"
#include "quillorn/floating_logo.h"
#include "quillorn/floor.h"
#include "quillorn/map_creator.h"
#include "support/random_sources.h"
#include "support/screenshots.h"

namespace quillorn {
namespace {

// A 13 x 13 maze laid out as a game would: walls on their cells, start and goal tiles, the
// sign over the goal.
class MazeInWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    app.set_background_color(osg::Vec4(0.5f, 0.8f, 1.0f, 0.0f));
    testing_support::RecordingSource random(7);
    map = map_creator::get_map(&app, Config(), random);
    for (const Block& block : map) {
      if (block.wall()) block.wall()->set_pos(2.0 * block.pos.x, 2.0 * block.pos.y, 0);
    }
    Floor floor(&app, {13, 13});
    ColoredFloor(app, {1, 1}, osg::Vec4(0, 1, 0, 0.5f));
    ColoredFloor(app, {11, 11}, osg::Vec4(1, 0, 0, 0.5f));
    FloatingLogo logo(app);
    logo.set_pos(22, 22, 1);
    logo.look_at(osg::Vec3d(2, 2, 1));
  }

  engine::Application app{engine::WindowMode::windowed};
  MazeMap map;
};

TEST_F(MazeInWindow, OverheadViewShowsFloorWallsAndBothTiles) {
  // Straight down from high up, so that wall tops barely lean over their neighbours.
  const double height = 150.0;
  app.lens().set_fov(22);
  app.lens().set_near_far(100, 200);
  app.camera().set_pos(12, 12, height);
  app.camera().look_at(osg::Vec3d(12, 12, 0));
  const auto image = app.screenshot();
  ASSERT_TRUE(image);
  testing_support::save_screenshot(*image, "maze_13_overhead");

  // World point (x, y) on the floor -> pixel (bottom row first).
  const double half_width = height * std::tan(osg::DegreesToRadians(11.0));
  const auto pixel = [&](double x, double y) {
    const int px = static_cast<int>(400 + (x - 12) / half_width * 400);
    const int py = static_cast<int>(300 + (y - 12) / half_width * 400);
    return image->getColor(px, py);
  };
  const Block* open_cell = nullptr;
  const Block* brick_cell = nullptr;
  for (const Block& block : map) {
    const bool interior =
        block.pos.x > 0 && block.pos.y > 0 && block.pos.x < 12 && block.pos.y < 12;
    if (!open_cell && !block.wall() && !block.is_start && !block.is_goal) open_cell = &block;
    if (!brick_cell && block.wall() && interior) brick_cell = &block;
  }
  ASSERT_TRUE(open_cell && brick_cell);
  const auto at_cell = [&](const Block& block) {
    return pixel(2.0 * block.pos.x, 2.0 * block.pos.y);
  };

  const osg::Vec4 start = pixel(2, 2);
  const osg::Vec4 goal = pixel(22.5, 22.5);  // off the sign's edge-on line
  const osg::Vec4 floor = at_cell(*open_cell);
  const osg::Vec4 brick = at_cell(*brick_cell);
  const osg::Vec4 concrete = pixel(0.5, 0.5);
  EXPECT_GT(start.g(), start.r() + 0.15) << "green start tile";
  EXPECT_GT(goal.r(), goal.g() + 0.15) << "red goal tile";
  EXPECT_NEAR(image->getColor(5, 5).b(), 1.0, 0.02) << "sky beyond the maze";
  EXPECT_GT(floor.r(), floor.b() + 0.1) << "sandy floor";
  EXPECT_GT(std::abs(brick.r() - brick.b()), 0.1) << "coloured brick";
  EXPECT_LT(std::abs(concrete.r() - concrete.b()), 0.08) << "grey concrete";
  EXPECT_LT(concrete.b(), 0.85) << "not the sky";

  // A view along the maze from behind the start, for people to look at.
  app.lens().set_fov(70);
  app.lens().set_near_far(0.5, 200);
  app.camera().set_pos(2, -6, 9);
  app.camera().look_at(osg::Vec3d(10, 12, 0));
  const auto oblique = app.screenshot();
  ASSERT_TRUE(oblique);
  testing_support::save_screenshot(*oblique, "maze_13_oblique");
}

}  // namespace
}  // namespace quillorn
