// The pointer pictures as they are read for the window: see-through around their shape, the
// link cursor's hot spot at its fingertip.
#include <gtest/gtest.h>

#include "engine/assets/loader.h"
#include "engine/platform/cursor_picture.h"

namespace engine {
namespace {

TEST(CursorPictures, SeeThroughAroundTheirShape) {
  const Loader loader(Loader::default_search_path());
  for (const char* file : {"images/mouse_cursor.ico", "images/favicon.ico"}) {
    SCOPED_TRACE(file);
    const auto path = loader.find(file);
    ASSERT_TRUE(path);
    std::string error;
    const auto picture = read_cursor_picture(*path, error);
    ASSERT_TRUE(picture) << error;
    const int right = picture->width - 1;
    const int bottom = picture->height - 1;
    EXPECT_EQ(picture->alpha(0, 0), 0);
    EXPECT_EQ(picture->alpha(right, 0), 0);
    EXPECT_EQ(picture->alpha(0, bottom), 0);
    EXPECT_EQ(picture->alpha(right, bottom), 0);
    EXPECT_EQ(picture->alpha(picture->width / 2, picture->height / 2), 255);
  }
}

TEST(CursorPictures, TheLinkCursorPointsWithItsFingertip) {
  const Loader loader(Loader::default_search_path());
  std::string error;
  const auto picture = read_cursor_picture(*loader.find("images/mouse_cursor.ico"), error);
  ASSERT_TRUE(picture) << error;
  // The topmost opaque pixel: the tip of the raised finger, in the top rows and off the corner.
  EXPECT_GE(picture->alpha(picture->hot_x, picture->hot_y), 128);
  EXPECT_LT(picture->hot_y, 4);
  EXPECT_GT(picture->hot_x, 4);
  EXPECT_LT(picture->hot_x, picture->width - 4);
  for (int x = 0; x < picture->width; ++x) {
    for (int y = 0; y < picture->hot_y; ++y) EXPECT_LT(picture->alpha(x, y), 128);
  }
}

}  // namespace
}  // namespace engine
