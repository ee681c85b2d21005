#include <gtest/gtest.h>

#include <vector>

#include "engine/render/resolution_scale.h"

namespace engine {
namespace {

using Seconds = ResolutionScale::Seconds;
constexpr Seconds FRAME{1.0 / 60};

Seconds ms(double milliseconds) { return Seconds(milliseconds / 1000.0); }

// `count` frames in a row, each `work` long and starting when the one before ended, or a
// frame interval after its start where it ended sooner (the game's loop).
void frames(ResolutionScale& scale, int count, Seconds work) {
  for (int i = 0; i < count; ++i) scale.add_frame(work, std::max(work, FRAME));
}

ResolutionScale at_rows(int rows) {
  ResolutionScale scale(FRAME);
  scale.set_rows(rows);
  return scale;
}

TEST(ResolutionScale, TheLowestScaleKeepsAtLeastAVgaPictureAndHalfTheWindow) {
  const std::vector<std::pair<int, double>> cases = {
      {480, 1.0}, {600, 0.8}, {720, 0.7}, {768, 0.65}, {1080, 0.5}, {1440, 0.5}, {2160, 0.5}};
  for (const auto& [rows, lowest] : cases) {
    EXPECT_NEAR(ResolutionScale::lowest_for(rows), lowest, 1e-9) << rows;
    EXPECT_GE(ResolutionScale::lowest_for(rows) * rows, ResolutionScale::FEWEST_ROWS - 0.5);
  }
}

TEST(ResolutionScale, NothingChangesWhileTheFramesKeepUp) {
  struct Case {
    const char* what;
    std::vector<double> work_ms;
  };
  const Case cases[] = {
      {"quick frames", std::vector<double>(100, 4.0)},
      {"frames that just fit", std::vector<double>(100, 16.0)},
      {"one slow frame in a window", {4, 4, 40, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
      {"a slow frame in every window", {4, 40, 4, 4, 4, 4, 4, 4, 4, 40, 4, 4, 4, 4, 4, 4, 4, 40}},
  };
  for (const Case& c : cases) {
    ResolutionScale scale = at_rows(1080);
    for (const double work : c.work_ms) frames(scale, 1, ms(work));
    EXPECT_EQ(scale.scale(), 1.0) << c.what;
  }
}

TEST(ResolutionScale, LateFramesLowerTheViewToWhereTheyWouldFitAndNoFurther) {
  // Work taken to grow with the pixels: 25 ms at full resolution fits 13.3 ms at 0.7.
  ResolutionScale scale = at_rows(1080);
  frames(scale, ResolutionScale::WINDOW - 1, ms(25));
  EXPECT_EQ(scale.scale(), 1.0) << "a whole window of frames is looked at";
  frames(scale, 1, ms(25));
  EXPECT_NEAR(scale.scale(), 0.7, 1e-9);
  // Still late at the lower scale: lower again, down to the bound and never below.
  frames(scale, 100 * ResolutionScale::WINDOW, ms(60));
  EXPECT_NEAR(scale.scale(), 0.5, 1e-9);
  // A small window's bound is higher.
  ResolutionScale small = at_rows(600);
  frames(small, 100, ms(60));
  EXPECT_NEAR(small.scale(), 0.8, 1e-9);
}

TEST(ResolutionScale, ItGoesBackUpAsSoonAsTheFramesHaveRoom) {
  ResolutionScale scale = at_rows(1080);
  frames(scale, ResolutionScale::WINDOW, ms(25));
  ASSERT_LT(scale.scale(), 1.0);
  // Room for a little more, not for all.
  frames(scale, ResolutionScale::WINDOW, ms(12));
  EXPECT_NEAR(scale.scale(), 0.7, 1e-9) << "12 ms at 0.7 would be 24 at full resolution";
  frames(scale, ResolutionScale::WINDOW, ms(5));
  EXPECT_EQ(scale.scale(), 1.0);
}

TEST(ResolutionScale, AStepUpTakenBackMakesTheNextWaitLonger) {
  ResolutionScale scale = at_rows(1080);
  frames(scale, ResolutionScale::WINDOW, ms(25));
  const double lowered = scale.scale();
  frames(scale, ResolutionScale::WINDOW, ms(4));
  ASSERT_EQ(scale.scale(), 1.0);
  frames(scale, ResolutionScale::WINDOW, ms(25));
  ASSERT_EQ(scale.scale(), lowered);
  // The same room as before: this time a step up waits twice as long.
  frames(scale, ResolutionScale::WINDOW, ms(4));
  EXPECT_EQ(scale.scale(), lowered);
  frames(scale, ResolutionScale::WINDOW, ms(4));
  EXPECT_EQ(scale.scale(), 1.0);
}

TEST(ResolutionScale, OnlyFramesThatBeganLateCount) {
  // A display that paces the swaps (vsync) makes each frame's work look a whole interval
  // long; the frames still begin on time.
  ResolutionScale scale = at_rows(1080);
  for (int i = 0; i < 100; ++i) scale.add_frame(ms(16.5), FRAME);
  EXPECT_EQ(scale.scale(), 1.0);
  // Frames not in a row are judged by their work.
  for (int i = 0; i < 8; ++i) scale.add_frame(ms(30), std::nullopt);
  EXPECT_LT(scale.scale(), 1.0);
}

TEST(ResolutionScale, OffOrResetTheViewIsAtTheWindowsResolution) {
  ResolutionScale scale = at_rows(1080);
  frames(scale, ResolutionScale::WINDOW, ms(40));
  ASSERT_LT(scale.scale(), 1.0);
  scale.set_enabled(false);
  EXPECT_EQ(scale.scale(), 1.0);
  frames(scale, ResolutionScale::WINDOW, ms(40));
  EXPECT_EQ(scale.scale(), 1.0);
  scale.set_enabled(true);
  frames(scale, ResolutionScale::WINDOW, ms(40));
  ASSERT_LT(scale.scale(), 1.0);
  scale.reset();
  EXPECT_EQ(scale.scale(), 1.0);
  // A window of fewer rows raises a scale below its bound at once.
  frames(scale, 100, ms(60));
  scale.set_rows(600);
  EXPECT_NEAR(scale.scale(), 0.8, 1e-9);
}

}  // namespace
}  // namespace engine
