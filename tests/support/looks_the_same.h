#pragma once
// "Looks the same", for speed work only: a cheaper way of drawing may change pixels where no
// player can see it, and nowhere else. Every channel of every pixel within 3/255 of the
// reference, and the mean difference over all channels under 0.5/255: a hole or a missing
// object differs by far more in its pixels. Checks that must be exact stay exact; this is
// used only where a speed change is compared with the way it replaces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <osg/Image>
#include <sstream>

namespace testing_support {

inline constexpr int MOST_CHANNEL_STEPS = 3;       // of 255
inline constexpr double MEAN_CHANNEL_STEPS = 0.5;  // of 255, exclusive

struct PictureDifference {
  int largest = 0;   // the largest difference of one channel, in steps of 1/255
  double mean = 0;   // over every channel of every pixel
  int x = 0, y = 0;  // where the largest is
};

// Both pictures 8 bits a channel, of one size and layout (two frames read from one window).
inline PictureDifference picture_difference(const osg::Image& a, const osg::Image& b) {
  PictureDifference found;
  const int channels = static_cast<int>(osg::Image::computeNumComponents(a.getPixelFormat()));
  double sum = 0;
  for (int y = 0; y < a.t(); ++y) {
    const unsigned char* row_a = a.data(0, y);
    const unsigned char* row_b = b.data(0, y);
    for (int i = 0; i < a.s() * channels; ++i) {
      const int d = std::abs(row_a[i] - row_b[i]);
      sum += d;
      if (d > found.largest) found = {d, 0, i / channels, y};
    }
  }
  found.mean = sum / (static_cast<double>(a.s()) * a.t() * channels);
  return found;
}

inline ::testing::AssertionResult looks_the_same(const osg::Image& reference,
                                                 const osg::Image& drawn) {
  if (reference.s() != drawn.s() || reference.t() != drawn.t() ||
      reference.getPixelFormat() != drawn.getPixelFormat() ||
      reference.getDataType() != GL_UNSIGNED_BYTE || drawn.getDataType() != GL_UNSIGNED_BYTE) {
    return ::testing::AssertionFailure() << "the pictures differ in size or layout";
  }
  const PictureDifference d = picture_difference(reference, drawn);
  std::ostringstream said;
  said << "largest channel difference " << d.largest << "/255 at (" << d.x << ", " << d.y
       << "), mean " << d.mean << "/255";
  if (d.largest <= MOST_CHANNEL_STEPS && d.mean < MEAN_CHANNEL_STEPS) {
    return ::testing::AssertionSuccess() << said.str();
  }
  return ::testing::AssertionFailure() << said.str() << " (at most " << MOST_CHANNEL_STEPS
                                       << "/255, mean under " << MEAN_CHANNEL_STEPS << "/255)";
}

}  // namespace testing_support
