// The one tolerance speed work may use: what it lets through and what it catches.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/looks_the_same.h"

namespace {

// Each case starts from two equal flat grey pictures, changes one of them and checks whether the
// comparison still accepts the pair. Mid-grey leaves room above: the largest change, 100 steps,
// gives 228 and does not wrap round a byte.
osg::ref_ptr<osg::Image> grey_picture(int width = 64, int height = 48) {
  osg::ref_ptr<osg::Image> image = new osg::Image;
  image->allocateImage(width, height, 1, GL_RGB, GL_UNSIGNED_BYTE);
  std::fill(image->data(), image->data() + image->getTotalSizeInBytes(), 128);
  return image;
}

struct Case {
  std::string what;
  std::function<void(osg::Image&)> change;
  bool same;
};

TEST(LooksTheSame, LetsThroughWhatNoPlayerSeesAndCatchesTheRest) {
  // Ends are exclusive, so 63, 47 to 64, 48 is the single pixel in the last corner.
  const auto add = [](osg::Image& image, int x0, int y0, int x1, int y1, int steps) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        for (int c = 0; c < 3; ++c) image.data(x, y)[c] += steps;
      }
    }
  };
  // A limit per channel cannot explain every verdict: 3 steps on 192 channels of one row pass, yet
  // 1 step on all 9216 channels must fail.
  const Case cases[] = {
      {"unchanged", [](osg::Image&) {}, true},
      {"one channel 3 steps off", [](osg::Image& i) { i.data(5, 5)[1] += 3; }, true},
      {"one channel 4 steps off", [](osg::Image& i) { i.data(5, 5)[1] += 4; }, false},
      {"a filtered edge, 3 steps along a row", [&](osg::Image& i) { add(i, 0, 10, 64, 11, 3); },
       true},
      {"every channel a step off (a shift in the whole picture)",
       [&](osg::Image& i) { add(i, 0, 0, 64, 48, 1); }, false},
      {"a hole of 4 x 4 pixels", [&](osg::Image& i) { add(i, 30, 20, 34, 24, 100); }, false},
      {"one pixel of a missing object", [&](osg::Image& i) { add(i, 63, 47, 64, 48, 40); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new pair for each case, so no change carries over into the next.
    const osg::ref_ptr<osg::Image> reference = grey_picture();
    const osg::ref_ptr<osg::Image> drawn = grey_picture();
    c.change(*drawn);
    EXPECT_EQ(static_cast<bool>(testing_support::looks_the_same(*reference, *drawn)), c.same);
  }
  // Both hold 9216 bytes of the same grey, so only the differing width and height can tell them
  // apart.
  EXPECT_FALSE(testing_support::looks_the_same(*grey_picture(64, 48), *grey_picture(48, 64)));
}

}  // namespace
