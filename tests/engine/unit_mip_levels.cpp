// The smaller levels made with a picture: their sizes, where each lies, and their texels
// filtered as the renderer filters (whose own levels a window test compares them with).
#include <gtest/gtest.h>

#include <osg/Image>
#include <utility>
#include <vector>

#include "engine/render/mip_levels.h"

namespace engine {
namespace {

osg::ref_ptr<osg::Image> picture(int width, int height, GLenum format, int channels,
                                 const std::vector<unsigned char>& texels) {
  osg::ref_ptr<osg::Image> image = new osg::Image;
  image->allocateImage(width, height, 1, format, GL_UNSIGNED_BYTE, 1);
  std::copy(texels.begin(), texels.end(), image->data());
  EXPECT_EQ(texels.size(), static_cast<std::size_t>(width * height * channels));
  return image;
}

TEST(MipLevels, EveryLevelDownToOneTexelInItsPlace) {
  // 400 x 200 halves, rounding down, to 1 x 1: nine levels, each packed after the last.
  osg::ref_ptr<osg::Image> wide = new osg::Image;
  wide->allocateImage(400, 200, 1, GL_RGBA, GL_UNSIGNED_BYTE);
  const auto levels = with_mip_levels(*wide);
  ASSERT_TRUE(levels);
  EXPECT_EQ(levels->getNumMipmapLevels(), 9u);
  const std::vector<std::pair<int, int>> sizes = {{200, 100}, {100, 50}, {50, 25}, {25, 12},
                                                  {12, 6},    {6, 3},    {3, 1},   {1, 1}};
  unsigned int offset = 400 * 200 * 4;
  for (std::size_t level = 1; level < 9; ++level) {
    EXPECT_EQ(levels->getMipmapOffset(level), offset) << "level " << level;
    offset += sizes[level - 1].first * sizes[level - 1].second * 4;
  }
  EXPECT_EQ(levels->s(), 400);
  EXPECT_EQ(levels->getPixelFormat(), static_cast<GLenum>(GL_RGBA));
}

TEST(MipLevels, TexelsFilteredAsTheRendererFilters) {
  // Two by two into one: across, then down, each half rounded up.
  const auto grey = picture(2, 2, GL_LUMINANCE, 1, {0, 1, 0, 0});
  const auto one = with_mip_levels(*grey);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->getMipmapData(1)[0], 1) << "(0 + 1) / 2 rounds up to 1, then (1 + 0) / 2";
  // Three across into one: the middle texel alone, from its centre.
  const auto row = picture(3, 1, GL_RGB, 3, {10, 20, 30, 40, 50, 60, 70, 80, 90});
  const auto middle = with_mip_levels(*row);
  ASSERT_TRUE(middle);
  const unsigned char* texel = middle->getMipmapData(1);
  EXPECT_EQ(std::vector<int>(texel, texel + 3), (std::vector<int>{40, 50, 60}));
  // What it does not handle is left to the renderer.
  osg::ref_ptr<osg::Image> floats = new osg::Image;
  floats->allocateImage(4, 4, 1, GL_RGBA, GL_FLOAT);
  EXPECT_FALSE(with_mip_levels(*floats));
  EXPECT_FALSE(with_mip_levels(*one)) << "a picture that brings its levels already";
}

// A glyph page drawn into after its levels were made: made again in place, they are what its
// new first level makes; an image without such levels is left alone.
TEST(MipLevels, MadeAgainInPlaceAfterTheFirstLevelChanges) {
  const osg::ref_ptr<osg::Image> page =
      with_mip_levels(*picture(4, 2, GL_ALPHA, 1, {0, 0, 0, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(page);
  const std::vector<unsigned char> drawn = {255, 200, 0, 0, 100, 50, 0, 0};
  std::copy(drawn.begin(), drawn.end(), page->data());
  const unsigned int changes = page->getModifiedCount();
  ASSERT_TRUE(remake_mip_levels(*page));
  EXPECT_GT(page->getModifiedCount(), changes) << "the renderer must take the page again";
  const osg::ref_ptr<osg::Image> fresh = with_mip_levels(*picture(4, 2, GL_ALPHA, 1, drawn));
  const std::vector<unsigned char> remade(
      page->data(), page->data() + page->getTotalSizeInBytesIncludingMipmaps());
  const std::vector<unsigned char> expected(
      fresh->data(), fresh->data() + fresh->getTotalSizeInBytesIncludingMipmaps());
  EXPECT_EQ(remade, expected);

  const osg::ref_ptr<osg::Image> plain = picture(2, 1, GL_ALPHA, 1, {1, 2});
  EXPECT_FALSE(remake_mip_levels(*plain));
}

}  // namespace
}  // namespace engine
