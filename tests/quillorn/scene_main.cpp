#include <gtest/gtest.h>

#include "support/main_probe.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::read_file;
using testing_support::TempDir;
using testing_support::WorkingDirectory;
using testing_support::write_file;

class HeadlessMain : public ::testing::Test {
 protected:
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
};

TEST_F(HeadlessMain, FirstFrameEntersTitleWhateverTheStoredSettings) {
  write_file("config.json", R"({"map_size": 3, "location": 1, "hints": 1, "bgm_volume": 70})");
  Main app(engine::WindowMode::headless);
  EXPECT_EQ(MainProbe::config(app).map_size, MapSize::LARGE);
  EXPECT_EQ(MainProbe::config(app).bgm_volume, 70);
  EXPECT_EQ(MainProbe::current_scene(app), GameScene::RANKING);

  app.step_frame();
  EXPECT_EQ(MainProbe::current_scene(app), GameScene::TITLE);
  EXPECT_FALSE(MainProbe::title_screen(app).is_stashed());
  EXPECT_FALSE(app.exit_status());
  // Nothing at start-up writes the settings file.
  EXPECT_EQ(read_file("config.json"),
            R"({"map_size": 3, "location": 1, "hints": 1, "bgm_volume": 70})");
}

TEST_F(HeadlessMain, EntersAtMostOneScenePerFrame) {
  Main app(engine::WindowMode::headless);
  app.step_frame();
  MainProbe::request_scene(app, GameScene::PLAYING);
  app.step_frame();
  EXPECT_EQ(MainProbe::current_scene(app), GameScene::PLAYING);

  // The arrival is seen by one frame and FINISHED entered by the next.
  MainProbe::set_arrived(app, true);
  app.step_frame();
  EXPECT_EQ(MainProbe::current_scene(app), GameScene::PLAYING);
  EXPECT_EQ(MainProbe::next_scene(app), GameScene::FINISHED);
  app.step_frame();
  EXPECT_EQ(MainProbe::current_scene(app), GameScene::FINISHED);
  EXPECT_FALSE(MainProbe::finished_screen(app).is_stashed());
}

TEST_F(HeadlessMain, EscapeEndsAtOnceWithStatusZeroAndSavesNothing) {
  const std::string stored = R"({"map_size": 2, "records": {"9_9_9": [[1.5, "kept"]]}})";
  write_file("config.json", stored);
  for (const bool after_title : {false, true}) {
    SCOPED_TRACE(after_title ? "escape after the title" : "escape in the first frame");
    Main app(engine::WindowMode::headless);
    if (after_title) app.step_frame();
    app.post_event("escape");
    app.step_frame();
    ASSERT_EQ(app.exit_status(), 0);
    // The frame stopped at the handler: nothing ran after it. (The first frame enters the
    // title before it takes input, so that a press made while starting reaches it.)
    EXPECT_EQ(MainProbe::current_scene(app), GameScene::TITLE);
    EXPECT_EQ(app.frames_drawn(), after_title ? 1u : 0u);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(read_file("config.json"), stored);
  }
}

TEST_F(HeadlessMain, ModifiedEscapeAndOtherKeysDoNotQuit) {
  Main app(engine::WindowMode::headless);
  for (const char* event : {"shift-escape", "control-escape", "escape-up", "enter", "g"}) {
    app.post_event(event);
    app.step_frame();
    EXPECT_FALSE(app.exit_status()) << event;
  }
}

TEST_F(HeadlessMain, BuildsTheLongLivedObjectsHidden) {
  Main app(engine::WindowMode::headless);
  const auto player = app.render().find("player");
  ASSERT_FALSE(player.is_empty());
  EXPECT_FALSE(app.render().find("floating_logo").is_empty());
  const auto compass = player.find("compass");
  ASSERT_FALSE(compass.is_empty());
  EXPECT_TRUE(compass.is_stashed());
  // Every screen is built on the 2D layer and stashed.
  const std::vector<const engine::NodePath*> screens{
      &MainProbe::title_screen(app),    &MainProbe::menu_screen(app),
      &MainProbe::version_screen(app),  &MainProbe::creating_map_screen(app),
      &MainProbe::finished_screen(app), &MainProbe::input_name_screen(app),
      &MainProbe::ranking_screen(app),  &MainProbe::give_up_screen(app)};
  for (const engine::NodePath* screen : screens) {
    EXPECT_EQ(screen->get_parent().node(), app.aspect2d().node());
    EXPECT_TRUE(screen->is_stashed());
  }
  EXPECT_EQ(app.get_background_color(), osg::Vec4(0.5f, 0.8f, 1.0f, 0.0f));
}

}  // namespace
}  // namespace quillorn

namespace quillorn {
namespace {

TEST(Redraw, OnlyWhatCanChangeThePictureDrawsAFrame) {
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  Main app(engine::WindowMode::headless);
  app.clock().set_fixed_dt(0.02);
  app.step_frame();  // the title
  const auto drawn_over = [&](int frames) {
    const unsigned long before = app.frames_drawn();
    for (int i = 0; i < frames; ++i) app.step_frame();
    return app.frames_drawn() - before;
  };
  // The still title, its music playing: nothing to draw.
  drawn_over(2);
  EXPECT_EQ(drawn_over(30), 0u);
  // Any input may change something: one frame.
  app.post_event("shift-g");
  EXPECT_EQ(drawn_over(10), 1u);

  // Into a game: the half second of map making shows one picture, then the maze.
  app.post_event("enter");
  app.step_frame();
  app.post_event("enter");
  for (int i = 0; i < 40 && MainProbe::current_scene(app) != GameScene::PLAYING; ++i) {
    app.step_frame();
  }
  ASSERT_EQ(MainProbe::current_scene(app), GameScene::PLAYING);
  // Standing at the start with the timer at zero: still.
  drawn_over(2);
  EXPECT_EQ(drawn_over(20), 0u);
  // A step draws every frame it moves; so does the running time once it runs.
  app.post_event("arrow_up");
  app.post_event("arrow_right");
  app.step_frame();
  int frames = 0;
  unsigned long drawn = 0;
  while (MainProbe::key_pressed(app) && frames < 100) {
    const unsigned long before = app.frames_drawn();
    app.step_frame();
    drawn += app.frames_drawn() - before;
    ++frames;
  }
  EXPECT_GT(frames, 2);
  EXPECT_EQ(drawn, static_cast<unsigned long>(frames));
}

}  // namespace
}  // namespace quillorn
