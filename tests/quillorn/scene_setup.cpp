/*
 * Steps a headless game into its title screen or a maze, then checks what scene set-up left
 * behind: named nodes under the render root, tile colours, lights, compass, camera and lens. The
 * settings file is stored before the game object is built, because the game picks its settings up
 * from the working directory. A first step_frame() brings up the title maze; enter() asks for
 * another scene and steps again. Checks and direct calls into single set-up steps go through
 * MainProbe, and they work on the state that the last stepped frame left.
 */
#include <gtest/gtest.h>

#include <map>

#include "quillorn/map_creator.h"
#include "support/main_probe.h"
#include "support/random_sources.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::ScriptedSource;
using testing_support::TempDir;
using testing_support::WorkingDirectory;
using testing_support::write_file;

// Tallies the direct children by name; deeper nodes are not visited. A name that does not occur
// gets no entry, so at() throws for it while count() gives 0, which is how absence is tested.
std::map<std::string, int> child_names(const engine::NodePath& node) {
  std::map<std::string, int> names;
  for (const auto& child : node.children()) names[child.get_name()] += 1;
  return names;
}

// The expected number of "wall" nodes. Comparing it with the scene catches both a wall that was
// not built and one left over from an earlier maze.
int walled_cells(const MazeMap& map) {
  int walls = 0;
  for (const Block& block : map) walls += block.wall() ? 1 : 0;
  return walls;
}

// Members are built in the order they are declared, and the tests depend on it: the directory, the
// change into it, the settings file, and last the game that reads the file. Moving app above
// written would start it on default settings.
class SetUp : public ::testing::Test {
 protected:
  // The stored settings: a large underground maze without hints.
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  // The comma expression lets the write run as a member initialiser, between cwd and app; the
  // constructor body would be too late, since app exists by then.
  bool written = (write_file("config.json", R"({"map_size": 3, "location": 1, "hints": 1})"), true);
  Main app{engine::WindowMode::headless};

  // The request alone changes nothing that can be checked; the frame that follows carries it out.
  void enter(GameScene scene) {
    MainProbe::request_scene(app, scene);
    app.step_frame();
  }
};

// The stored settings ask for size 3, yet the title maze has 13 x 13 = 169 cells. The far plane of
// 126 is 2 units for each of the 63 cells along a side of the stored maze.
TEST_F(SetUp, TitleBuildsTheDefaultMazeWhileTheLensFollowsTheStoredSize) {
  app.step_frame();  // TITLE
  const MazeMap& map = MainProbe::map(app);
  ASSERT_EQ(map.size(), 169u);
  const auto names = child_names(app.render());
  EXPECT_EQ(names.at("floor"), 1);
  EXPECT_EQ(names.count("ceiling"), 0u);
  EXPECT_EQ(names.at("wall"), walled_cells(map));
  EXPECT_EQ(names.at("colored_floor"), 2);
  EXPECT_EQ(names.at("player"), 1);
  EXPECT_EQ(names.at("floating_logo"), 1);
  // Default settings: hints, so a concrete outer wall, and daylight.
  EXPECT_EQ(map.at(LPoint2i{0, 0}).wall()->children()[0].get_name(), "concrete_wall");
  EXPECT_EQ(map.at(LPoint2i{1, 1}).colored_floor->card().get_color(), osg::Vec4(0, 1, 0, 0.5f));
  EXPECT_TRUE(app.render().has_light(MainProbe::day_light(app)));
  EXPECT_EQ(app.lens().get_far(), 126);
  EXPECT_EQ(app.lens().get_fov(), 70);
  EXPECT_EQ(app.camera().get_parent(), MainProbe::player(app));
  EXPECT_EQ(app.camera().get_pos(), osg::Vec3d(0, -1.8, 1.0));
  // From the start at (2, 2) to the goal at (22, 22) is 20 units along both axes, so the distance
  // is 20 * sqrt(2), about 28.28.
  EXPECT_NEAR(MainProbe::distance_to_goal(app), 2 * 10 * std::sqrt(2.0), 1e-9);
}

// The title frame comes first so that there is an old maze to replace. Its floor, walls and tiles
// would push the counts below above those of the new maze.
TEST_F(SetUp, AGameReplacesEveryNodeOfThePreviousMaze) {
  app.step_frame();           // TITLE: 13 x 13
  enter(GameScene::PLAYING);  // the stored 63 x 63 underground maze
  const MazeMap& map = MainProbe::map(app);
  ASSERT_EQ(map.size(), 63u * 63u);
  const auto names = child_names(app.render());
  EXPECT_EQ(names.at("floor"), 1);
  EXPECT_EQ(names.at("ceiling"), 1);
  EXPECT_EQ(names.at("colored_floor"), 2);
  EXPECT_EQ(names.at("wall"), walled_cells(map));
  // Each wall of the new maze stands on its cell; no other wall is left.
  for (const Block& block : map) {
    if (block.wall()) {
      ASSERT_EQ(block.wall()->get_parent(), app.render());
      // Cells are 2 units wide and centred on even coordinates: cell (61, 61), the goal, stands at
      // (122, 122).
      ASSERT_EQ(block.wall()->get_pos(), osg::Vec3d(2.0 * block.pos.x, 2.0 * block.pos.y, 0));
    }
  }
  EXPECT_EQ(map.at(LPoint2i{1, 1}).colored_floor->card().get_color(), osg::Vec4(0, 1, 0, 0.9f));
  EXPECT_EQ(map.at(LPoint2i{61, 61}).colored_floor->card().get_color(), osg::Vec4(1, 0, 0, 0.9f));
  EXPECT_EQ(MainProbe::goal_logo(app).get_pos(), osg::Vec3d(122, 122, 1));
  // Without hints the outer wall is brick like the rest.
  EXPECT_EQ(map.at(LPoint2i{0, 0}).wall()->children()[0].get_name(), "brick_wall_1");
  EXPECT_TRUE(app.render().has_light(MainProbe::player_lamp(app)));
  EXPECT_EQ(MainProbe::goal_lamp(app).get_pos(), osg::Vec3d(122, 122, 0.8));
  // The compass starts red: it stands about the whole distance from the goal.
  EXPECT_EQ(MainProbe::compass(app).image_file(), "images/compass_red.png");
}

// The start cell is (1, 1), so a wall in (1, 2) blocks the way north and the player has to face
// east. With a draw of 0 that cell stays open and the heading is 0.
TEST_F(SetUp, PlayerStartsFacingNorthUnlessNorthIsWalled) {
  app.step_frame();
  struct Case {
    int first_draw;  // post (2, 2): 3 knocks west into (1, 2)
    Direction facing;
    double heading;
  };
  for (const Case& c : {Case{3, Direction::EAST, -90}, Case{0, Direction::NORTH, 0}}) {
    ScriptedSource script({c.first_draw});
    MainProbe::set_map(app, map_creator::get_map(nullptr, Config(), script));
    // -450 is the same direction as -90 but a different number. The exact comparison below
    // therefore shows that the heading is set outright, not turned on from the old one.
    MainProbe::player(app).set_h(-450);  // left over from a game
    MainProbe::set_player_to_starting_position(app);
    EXPECT_EQ(MainProbe::player(app).direction, c.facing);
    EXPECT_EQ(MainProbe::player(app).get_h(), c.heading);
    EXPECT_EQ(MainProbe::player(app).get_pos(), osg::Vec3d(2, 2, 0));
  }
}

TEST_F(SetUp, LightsAfterEachSequenceOfCalls) {
  app.step_frame();
  const engine::NodePath& root = app.render();
  const auto& ambient = MainProbe::ambient_light(app);
  const auto& day = MainProbe::day_light(app);
  const auto& lamp = MainProbe::player_lamp(app);
  const auto& goal = MainProbe::goal_lamp(app);
  // The sequences switch both ways and repeat a setting. The outcome may depend on the last call
  // alone, so lights must be taken away as well as added.
  for (const auto& calls : std::vector<std::vector<bool>>{
           {true, false}, {false, true}, {true, true, true}, {false, false}}) {
    for (const bool underground : calls) MainProbe::set_lights(app, underground);
    const bool underground = calls.back();
    EXPECT_TRUE(root.has_light(ambient));
    EXPECT_EQ(root.has_light(day), !underground);
    EXPECT_EQ(root.has_light(lamp), underground);
    EXPECT_EQ(root.has_light(goal), underground);
    // Underground there are the ambient light and two lamps; above ground, the ambient light and
    // daylight.
    EXPECT_EQ(root.get_lights_on().size(), underground ? 3u : 2u);
    EXPECT_EQ(ambient.get_color(),
              underground ? osg::Vec4(0.1f, 0.1f, 0.1f, 1.0f) : osg::Vec4(0.6f, 0.6f, 0.6f, 1.0f));
    EXPECT_TRUE(root.has_shader_auto());
  }
  EXPECT_EQ(MainProbe::goal_lamp(app).get_pos(), osg::Vec3d(22, 22, 0.8));
  EXPECT_EQ(day.get_hpr(), osg::Vec3d(-10, -60, 0));
  EXPECT_EQ(lamp.get_parent(), MainProbe::player(app));
  EXPECT_EQ(lamp.get_pos(), osg::Vec3d(0.2, 0.3, 0.7));
  EXPECT_EQ(lamp.get_attenuation(), osg::Vec3(0.8f, 0.0f, 0.2f));
}

// A lamp is left out of a frame's lighting only when no cell in sight is within its reach.
TEST_F(SetUp, LampsLightTheFrameOnlyWithinReachOfWhatIsInSight) {
  enter(GameScene::PLAYING);
  const auto& lamp = MainProbe::player_lamp(app);
  const auto& goal = MainProbe::goal_lamp(app);
  // The player's lamp hangs below the player node, so its own position is a local one. Asking
  // relative to render gives the world position for both lamps.
  const auto lights_frame = [&](const engine::PointLight& light) {
    return MainProbe::drawn_within(app, light.get_pos(app.render()), light.reach());
  };
  // From the start, the goal lamp is a whole maze's diagonal away.
  EXPECT_TRUE(lights_frame(lamp));
  EXPECT_FALSE(lights_frame(goal));
  // Next to the goal, looking at it.
  MazeMap& map = MainProbe::map(app);
  // The goal cell lies in a corner of the maze, with outer walls to its north and east. It can be
  // entered from the south or the west, and the player is put on whichever side is open, facing
  // it: heading 0 from the south, -90 from the west.
  const bool south_open = !map.at(LPoint2i{61, 60}).wall();
  Player& player = MainProbe::player(app);
  player.set_pos(south_open ? 122 : 120, south_open ? 120 : 122, 0);
  player.set_h(south_open ? 0 : -90);
  // What is in sight is settled by a drawn frame, so the new position counts after this step.
  app.step_frame();
  EXPECT_TRUE(lights_frame(lamp));
  EXPECT_TRUE(lights_frame(goal));
  // From above the wall tops everything is drawn, so every lamp may light it.
  MainProbe::set_overhead_camera(app);
  app.step_frame();
  // The point is far outside the maze and the reach is 1, so no cell can be near it. True can come
  // from the overhead view alone, not from a distance test.
  EXPECT_TRUE(MainProbe::drawn_within(app, osg::Vec3d(-1000, -1000, 0), 1.0));
}

TEST_F(SetUp, CompassPointsAtTheGoalAndColoursByDistance) {
  app.step_frame();  // 13 x 13: the goal cell (11, 11) is centred at (22, 22)
  Player& player = MainProbe::player(app);
  Compass& compass = MainProbe::compass(app);
  player.set_pos(22, 20, 0);  // the goal's centre 2 ahead
  player.set_h(0);
  MainProbe::update_compass(app);
  // Seen from the compass the goal is 1.7 ahead and 0.7 to the left, as the compass sits off the
  // player's centre. Headings grow to the left, hence a positive 22.38 degrees.
  EXPECT_NEAR(compass.get_h(), osg::RadiansToDegrees(std::atan2(0.7, 1.7)), 1e-9);
  EXPECT_NEAR(compass.get_h(), 22.38, 0.01);
  EXPECT_EQ(compass.get_hpr().y(), 0.0);
  EXPECT_EQ(compass.get_hpr().z(), 0.0);

  // Thresholds: below a quarter green, below half yellow, otherwise red; both strict.
  const osg::Vec3d from = player.get_relative_point(app.render(), compass.get_pos(app.render()));
  // The goal point takes the compass's height, so the distance is level: sqrt(0.7² + 1.7²), about
  // 1.84.
  const osg::Vec3d to = player.get_relative_point(app.render(), {22, 22, from.z()});
  const double distance = (to - from).length();
  struct Case {
    double distance_to_goal;
    const char* image;
  };
  // A starting distance of exactly four times the present one makes the ratio a quarter, which is
  // not below a quarter: yellow. A factor of 1.0001 more tips it to green. Twice the distance does
  // the same at one half, between red and yellow.
  for (const Case& c : {Case{distance * 4, "images/compass_yellow.png"},
                        Case{distance * 4 * 1.0001, "images/compass_green.png"},
                        Case{distance * 2, "images/compass_red.png"},
                        Case{distance * 2 * 1.0001, "images/compass_yellow.png"}}) {
    MainProbe::set_distance_to_goal(app, c.distance_to_goal);
    MainProbe::update_compass(app);
    EXPECT_EQ(compass.image_file(), c.image) << c.distance_to_goal / distance;
    EXPECT_TRUE(compass.image().has_transparency());
  }
}

TEST_F(SetUp, OverheadCameraSeesTheWholeMaze) {
  app.step_frame();
  enter(GameScene::PLAYING);
  MainProbe::set_overhead_camera(app);
  EXPECT_EQ(app.camera().get_parent(), app.render());
  // The middle of 63 cells is cell 31, at 62 units. The height is 3 * 63 = 189, and the far plane
  // at 190 lies just beyond the floor.
  EXPECT_EQ(app.camera().get_pos(), osg::Vec3d(62, 62, 189));
  EXPECT_EQ(app.camera().get_hpr().y(), -90);
  EXPECT_EQ(app.lens().get_far(), 190);
  EXPECT_EQ(app.lens().get_fov(), 64);
}

}  // namespace
}  // namespace quillorn
