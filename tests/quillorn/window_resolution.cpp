// The 3D view drawn at fewer pixels while frames run late: the 2D layers stay sharp, the
// view stays whole, and it comes back to the window's resolution. The frames' lateness is
// told to the game's measure directly: a test cannot make a machine slow on cue.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "support/looks_the_same.h"
#include "support/main_probe.h"
#include "support/screenshots.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using engine::ResolutionScale;
using testing_support::save_screenshot;
using testing_support::TempDir;
using testing_support::WorkingDirectory;
using testing_support::write_file;

constexpr ResolutionScale::Seconds LATE{0.040};
constexpr ResolutionScale::Seconds QUICK{0.002};

// Mean difference of two pictures' 16 x 16 blocks, each block averaged first: what a scaled
// view changes (its edges) averages out, a hole or a missing wall does not.
double block_difference(const osg::Image& a, const osg::Image& b) {
  constexpr int BLOCK = 16;
  double total = 0;
  int blocks = 0;
  for (int by = 0; by + BLOCK <= a.t(); by += BLOCK) {
    for (int bx = 0; bx + BLOCK <= a.s(); bx += BLOCK) {
      double sum_a = 0;
      double sum_b = 0;
      for (int y = by; y < by + BLOCK; ++y) {
        for (int x = bx; x < bx + BLOCK; ++x) {
          for (int c = 0; c < 3; ++c) {
            sum_a += a.data(x, y)[c];
            sum_b += b.data(x, y)[c];
          }
        }
      }
      total += std::abs(sum_a - sum_b) / (BLOCK * BLOCK * 3);
      ++blocks;
    }
  }
  return total / blocks;
}

class AdaptiveResolution : public ::testing::Test {
 protected:
  // The window tier holds the view at the window's resolution; these tests are about the
  // other case.
  bool adaptive = unsetenv("QUILLORN_FIXED_RESOLUTION") == 0;
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  bool written = (write_file("config.json", R"({"map_size": 0, "location": 0, "hints": 1})"), true);
  std::unique_ptr<Main> app;

  void TearDown() override { setenv("QUILLORN_FIXED_RESOLUTION", "1", 1); }

  void start() {
    app = std::make_unique<Main>();
    app->step_frame();
    MainProbe::start_game(*app);
    ASSERT_EQ(MainProbe::current_scene(*app), GameScene::PLAYING);
  }
  // A window of frames told as late, or as quick, at the scale in force.
  void frames(ResolutionScale::Seconds work) {
    for (std::size_t i = 0; i < ResolutionScale::WINDOW; ++i) {
      app->resolution_scale().add_frame(work, std::max(work, ResolutionScale::Seconds(1.0 / 60)));
    }
  }
  // The frames the test itself drew were measured too: on a busy machine they may have run
  // late. The picture to compare with is taken at the window's resolution.
  osg::ref_ptr<osg::Image> full_resolution_picture() {
    app->resolution_scale().reset();
    osg::ref_ptr<osg::Image> image = app->screenshot();
    EXPECT_EQ(app->drawn_scale(), 1.0);
    return image;
  }
};

TEST_F(AdaptiveResolution, LateFramesScaleTheViewAloneAndKeepItWhole) {
  ASSERT_NO_FATAL_FAILURE(start());
  const osg::ref_ptr<osg::Image> full = full_resolution_picture();
  ASSERT_TRUE(full);
  frames(LATE);
  const osg::ref_ptr<osg::Image> scaled = app->screenshot();
  ASSERT_TRUE(scaled);
  save_screenshot(*scaled, "adaptive_resolution_scaled");
  // 600 rows: the lowest scale keeps 480 of them.
  EXPECT_DOUBLE_EQ(app->drawn_scale(), 0.8);
  ASSERT_EQ(scaled->s(), full->s());
  ASSERT_EQ(scaled->t(), full->t());
  // A softer picture of the same view: edges move by a pixel, nothing goes missing.
  const testing_support::PictureDifference d = testing_support::picture_difference(*full, *scaled);
  EXPECT_GT(d.largest, 8) << "the view was not scaled";
  EXPECT_LT(block_difference(*full, *scaled), 1.5);

  // Without the 3D view, the 2D layers alone are the very same pixels: they are drawn at the
  // window's resolution over a scaled view.
  app->render().hide();
  const osg::ref_ptr<osg::Image> layers_scaled = app->screenshot();
  EXPECT_DOUBLE_EQ(app->drawn_scale(), 0.8);
  const osg::ref_ptr<osg::Image> layers_full = full_resolution_picture();
  EXPECT_EQ(testing_support::picture_difference(*layers_full, *layers_scaled).largest, 0);
}

TEST_F(AdaptiveResolution, QuickFramesBringTheWindowsResolutionBackExactly) {
  ASSERT_NO_FATAL_FAILURE(start());
  const osg::ref_ptr<osg::Image> full = full_resolution_picture();
  frames(LATE);
  ASSERT_LT(app->resolution_scale().scale(), 1.0);
  frames(QUICK);
  EXPECT_EQ(app->resolution_scale().scale(), 1.0);
  const osg::ref_ptr<osg::Image> again = app->screenshot();
  EXPECT_EQ(app->drawn_scale(), 1.0);
  EXPECT_EQ(testing_support::picture_difference(*full, *again).largest, 0);
}

TEST_F(AdaptiveResolution, AStillPictureIsDrawnAgainAtTheWindowsResolution) {
  app = std::make_unique<Main>();
  // The title drawn whole: behind its picture the frames are drawn at full size.
  do {
    app->step_frame();
  } while (app->warming_up());
  frames(LATE);
  ASSERT_LT(app->resolution_scale().scale(), 1.0);
  app->request_redraw();
  app->step_frame();
  ASSERT_LT(app->drawn_scale(), 1.0);
  // The title keeps still: within moments it is drawn sharp, though the measure still says
  // the frames run late.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (app->drawn_scale() < 1.0) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the still title stayed scaled";
    app->step_frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_LT(app->resolution_scale().scale(), 1.0);
}

TEST_F(AdaptiveResolution, ThePlayerCanTurnItOff) {
  write_file("preferences.json", R"({"display": {"adaptive_resolution": false}})");
  ASSERT_NO_FATAL_FAILURE(start());
  frames(LATE);
  EXPECT_EQ(app->resolution_scale().scale(), 1.0);
  app->screenshot();
  EXPECT_EQ(app->drawn_scale(), 1.0);
}

}  // namespace
}  // namespace quillorn
