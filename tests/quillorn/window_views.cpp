#include <gtest/gtest.h>

#include "support/main_probe.h"
#include "support/screenshots.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::save_screenshot;
using testing_support::TempDir;
using testing_support::WorkingDirectory;
using testing_support::write_file;

bool is_sky(const osg::Vec4& pixel) {
  return std::abs(pixel.r() - 0.5f) < 0.02f && std::abs(pixel.g() - 0.8f) < 0.02f &&
         pixel.b() > 0.98f;
}

class Views : public ::testing::Test {
 protected:
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  bool written = (write_file("config.json", R"({"map_size": 3, "location": 1, "hints": 0})"), true);
  Main app;

  void start_game() {
    MainProbe::start_game(app);
    ASSERT_EQ(MainProbe::current_scene(app), GameScene::PLAYING);
  }
};

TEST_F(Views, UndergroundStartIsDarkButForThePlayersLamp) {
  app.step_frame();
  ASSERT_NO_FATAL_FAILURE(start_game());
  const auto image = app.screenshot();
  ASSERT_TRUE(image);
  save_screenshot(*image, "underground_start");
  // No sky anywhere: the ceiling closes the maze; the top corners are in darkness.
  int sky = 0;
  for (int y = 0; y < 600; y += 20) {
    for (int x = 0; x < 800; x += 20) sky += is_sky(image->getColor(x, y)) ? 1 : 0;
  }
  EXPECT_EQ(sky, 0);
  // Whatever the maze, the lamp leaves part of the view dark and lights part of it orange.
  int dark = 0;
  int warm = 0;
  int samples = 0;
  for (int y = 0; y < 600; y += 10) {
    for (int x = 0; x < 800; x += 10) {
      const osg::Vec4 p = image->getColor(x, y);
      dark += p.r() + p.g() + p.b() < 0.3f ? 1 : 0;
      warm += p.r() > 0.4f && p.r() > p.b() + 0.2f ? 1 : 0;
      ++samples;
    }
  }
  EXPECT_GT(dark, samples / 20);
  EXPECT_GT(warm, samples / 10);
}

TEST_F(Views, OverviewOfTheLargestMazeShowsAllOfIt) {
  app.step_frame();
  ASSERT_NO_FATAL_FAILURE(start_game());
  MainProbe::mark_floors_for_overview(app);
  MainProbe::set_lights(app, false);
  MainProbe::set_overhead_camera(app);
  const auto image = app.screenshot();
  ASSERT_TRUE(image);
  save_screenshot(*image, "overview_63");
  // Sky all round the maze, and the maze in the middle: the whole maze is in view.
  for (const auto& [x, y] : {std::pair{400, 3}, {400, 596}, {3, 300}, {796, 300}}) {
    EXPECT_TRUE(is_sky(image->getColor(x, y))) << x << "," << y;
  }
  EXPECT_FALSE(is_sky(image->getColor(400, 300)));
  EXPECT_FALSE(is_sky(image->getColor(400, 300 - 200)));
  EXPECT_FALSE(is_sky(image->getColor(400, 300 + 200)));
}

// Pixels of two frames of one size that differ by more than rounding.
int pixels_differing(const osg::Image& a, const osg::Image& b) {
  int differing = 0;
  for (int y = 0; y < a.t(); ++y) {
    for (int x = 0; x < a.s(); ++x) {
      differing += (a.getColor(x, y) - b.getColor(x, y)).length2() > 1e-4f ? 1 : 0;
    }
  }
  return differing;
}

// Leaving out what is out of sight must not change the picture: compared with everything
// drawn and every lamp lit, from cells all over a maze, facing each way. In daylight the sky
// would show through any gap; underground a lamp wrongly left out would darken a wall. A
// few pixels may differ where a wall's foot meets the floor (equal depths, either surface may
// win); a wall left out by mistake would differ in a whole strip.
class SightTests : public ::testing::TestWithParam<const char*> {};

TEST_P(SightTests, LeaveOutOnlyWhatCannotBeSeen) {
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  write_file("config.json", GetParam());
  Main app;
  app.step_frame();
  MainProbe::start_game(app);
  ASSERT_EQ(MainProbe::current_scene(app), GameScene::PLAYING);
  std::vector<LPoint2i> open_cells;
  for (const Block& block : MainProbe::map(app)) {
    if (!block.wall()) open_cells.push_back(block.pos);
  }
  Player& player = MainProbe::player(app);
  int compared = 0;
  for (std::size_t i = 0; i < open_cells.size(); i += open_cells.size() / 10) {
    for (double heading : {0.0, 90.0, 180.0, 270.0}) {
      player.set_pos(2.0 * open_cells[i].x, 2.0 * open_cells[i].y, 0);
      player.set_h(heading);
      MainProbe::set_sight_tests(app, true);
      const auto culled = app.screenshot();
      MainProbe::set_sight_tests(app, false);
      const auto full = app.screenshot();
      ASSERT_TRUE(culled && full);
      const int differing = pixels_differing(*culled, *full);
      EXPECT_LE(differing, 8) << "cell " << open_cells[i].x << "," << open_cells[i].y << " heading "
                              << heading;
      if (differing && compared < 100) save_screenshot(*culled, "sight_gap");
      ++compared;
    }
  }
  EXPECT_GE(compared, 40);
}

INSTANTIATE_TEST_SUITE_P(Mazes, SightTests,
                         ::testing::Values(R"({"map_size": 2, "location": 0})",
                                           R"({"map_size": 2, "location": 1})"),
                         [](const auto& info) {
                           return std::string(info.index == 0 ? "AboveGround" : "Underground");
                         });

// What is in sight is not found again while the camera keeps still. Every maze, the title's
// too, starts on the same cell with the same camera: a new maze behind it is seen anew, its
// walls out of sight left out and nothing in sight missing.
TEST(SightKept, ANewMazeBehindAStillCameraIsSeenAnew) {
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  write_file("config.json", R"({"map_size": 1, "location": 0})");
  Main app;
  app.step_frame();
  for (int game = 0; game < 2; ++game) {
    MainProbe::start_game(app);
    ASSERT_EQ(MainProbe::current_scene(app), GameScene::PLAYING);
    const auto culled = app.screenshot();
    int left_out = 0;
    for (const Block& block : MainProbe::map(app)) {
      left_out += block.wall() && block.wall()->is_occluded() ? 1 : 0;
    }
    EXPECT_GT(left_out, 100) << "game " << game;
    MainProbe::set_sight_tests(app, false);
    const auto full = app.screenshot();
    MainProbe::set_sight_tests(app, true);
    ASSERT_TRUE(culled && full);
    EXPECT_LE(pixels_differing(*culled, *full), 8) << "game " << game;
    MainProbe::request_scene(app, GameScene::TITLE);
    app.step_frame();
  }
}

TEST_F(Views, CharacterPoses) {
  app.step_frame();  // the title maze, daylight
  MainProbe::stash_title_screen(app);
  Player& player = MainProbe::player(app);
  // A camera in front of the player, then one behind, at the player's height.
  const auto shoot = [&](const char* name, double y) {
    app.camera().reparent_to(player);
    app.camera().set_pos(0.6, y, 0.7);
    app.camera().look_at(player, osg::Vec3d(0, 0, 0.5));
    app.lens().set_fov(50);
    app.lens().set_near_far(0.1, 50);
    const auto image = app.screenshot();
    ASSERT_TRUE(image);
    save_screenshot(*image, name);
  };
  player.pose_at_title_back();
  shoot("pose_title_front", 2.2);
  player.pose_for_walking(false);
  shoot("pose_walking_back", -2.2);
  player.update_walking_pose(0.06, false, 0);
  shoot("pose_stride_even_side", -2.2);
  player.update_walking_pose(0.06, false, 0);
  shoot("pose_stride_odd_side", -2.2);
  player.pose_for_walking(true);
  shoot("pose_walking_underground", 2.2);
}

}  // namespace
}  // namespace quillorn
