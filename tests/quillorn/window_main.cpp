/*
 * Starts the game anew for each test and checks the first frame's window state and sky pixels,
 * then that Escape or a window close, put in SDL's queue, makes run() return 0.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "support/main_probe.h"
#include "support/screenshots.h"
#include "support/sdl_keys.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::push_key;
using testing_support::TempDir;
using testing_support::WorkingDirectory;

class WindowedMain : public ::testing::Test {
 protected:
  TempDir dir;
  // Declared after dir because its initialiser reads dir.path(); it is also destroyed before dir.
  WorkingDirectory cwd{dir.path()};
};

TEST_F(WindowedMain, OpensATitledResizableWindowShowingTheSky) {
  Main app;
  app.step_frame();
  const auto state = app.get_window_state();
  EXPECT_EQ(state.title, "Quillorn");
  EXPECT_EQ(state.width, 800);
  EXPECT_EQ(state.height, 600);
  EXPECT_TRUE(state.resizable);
  EXPECT_FALSE(state.fullscreen);
  EXPECT_TRUE(state.cursor_visible);

  const auto image = app.screenshot();
  ASSERT_TRUE(image);
  ASSERT_EQ(image->s(), 800);
  ASSERT_EQ(image->t(), 600);
  testing_support::save_screenshot(*image, "first_frame");
  // Above the maze behind the title, the sky colour, under the title's 20 % dark veil.
  for (const auto& [x, y] : {std::pair{400, 597}, {380, 560}, {420, 590}}) {
    // Image rows count from the bottom, so y = 597 of 600 lies near the top edge. The veil leaves
    // 0.8 of each channel: red 0.5 becomes 0.4.
    const osg::Vec4 pixel = image->getColor(x, y);
    EXPECT_NEAR(pixel.r(), 0.5f * 0.8f, 0.01f) << x << "," << y;
    EXPECT_NEAR(pixel.g(), 0.8f * 0.8f, 0.01f) << x << "," << y;
    EXPECT_NEAR(pixel.b(), 1.0f * 0.8f, 0.01f) << x << "," << y;
  }
}

TEST_F(WindowedMain, RealEscapeKeyEndsTheLoopWithStatusZero) {
  Main app;
  app.step_frame();
  push_key(SDLK_ESCAPE);
  EXPECT_EQ(app.run(), 0);
  EXPECT_FALSE(std::filesystem::exists("config.json"));
}

TEST_F(WindowedMain, ClosingTheWindowEndsTheProgram) {
  Main app;
  app.step_frame();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Queued before run(), which blocks until something ends its loop; a failed push stops the test
  // here.
  ASSERT_GE(SDL_PushEvent(&quit), 0) << SDL_GetError();
  EXPECT_EQ(app.run(), 0);
}

}  // namespace
}  // namespace quillorn
