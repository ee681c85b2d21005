#include "engine/render/mip_levels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {

int channels_of(GLenum pixel_format) {
  switch (pixel_format) {
    case GL_LUMINANCE:
    case GL_ALPHA:
    case GL_RED:
      return 1;
    case GL_LUMINANCE_ALPHA:
    case GL_RG:
      return 2;
    case GL_RGB:
    case GL_BGR:
      return 3;
    case GL_RGBA:
    case GL_BGRA:
      return 4;
    default:
      return 0;
  }
}

// Where a destination texel's centre falls among the source texels: the lower neighbour and
// the weight of the upper one, clamped to the edge.
struct Tap {
  int low;
  int high;
  int weight;  // of the upper one, in 256ths
};

std::vector<Tap> taps(int source, int destination) {
  std::vector<Tap> result(destination);
  const double scale = static_cast<double>(source) / destination;
  for (int i = 0; i < destination; ++i) {
    const double at = (i + 0.5) * scale - 0.5;
    const double low = std::floor(at);
    const int l = static_cast<int>(low);
    result[i] = {std::clamp(l, 0, source - 1), std::clamp(l + 1, 0, source - 1),
                 static_cast<int>(std::lround((at - low) * 256))};
  }
  return result;
}

// Across a row, then down the column, each step in whole 8-bit values, halves rounded up:
// as a software renderer's linear filter does it, so levels made here match its own.
int lerp(int a, int b, int weight) { return a + (((b - a) * weight + 128) >> 8); }

// One level from the one above it (rows packed tightly).
void shrink(const unsigned char* from, int width, int height, unsigned char* to, int to_width,
            int to_height, int channels) {
  const std::vector<Tap> xs = taps(width, to_width);
  const std::vector<Tap> ys = taps(height, to_height);
  for (int y = 0; y < to_height; ++y) {
    const unsigned char* row0 = from + static_cast<std::size_t>(ys[y].low) * width * channels;
    const unsigned char* row1 = from + static_cast<std::size_t>(ys[y].high) * width * channels;
    const int wy = ys[y].weight;
    for (int x = 0; x < to_width; ++x) {
      const int c0 = xs[x].low * channels;
      const int c1 = xs[x].high * channels;
      const int wx = xs[x].weight;
      for (int c = 0; c < channels; ++c) {
        const int top = lerp(row0[c0 + c], row0[c1 + c], wx);
        const int bottom = lerp(row1[c0 + c], row1[c1 + c], wx);
        *to++ = static_cast<unsigned char>(lerp(top, bottom, wy));
      }
    }
  }
}

// Every level after the first from the one above it, the first at `data`, each level's rows
// packed tightly at its offset.
void make_levels(unsigned char* data, int width, int height,
                 const osg::Image::MipmapDataType& offsets, int channels) {
  for (std::size_t level = 1; level <= offsets.size(); ++level) {
    const std::size_t from = level == 1 ? 0 : offsets[level - 2];
    const int to_width = std::max(1, width / 2);
    const int to_height = std::max(1, height / 2);
    shrink(data + from, width, height, data + offsets[level - 1], to_width, to_height, channels);
    width = to_width;
    height = to_height;
  }
}

}  // namespace

osg::ref_ptr<osg::Image> with_mip_levels(const osg::Image& image) {
  const int channels = channels_of(image.getPixelFormat());
  if (channels == 0 || image.getDataType() != GL_UNSIGNED_BYTE || image.r() != 1 || image.s() < 1 ||
      image.t() < 1 || image.isCompressed() || image.isMipmap() || !image.data()) {
    return nullptr;
  }
  // The offset of every level after the first, each level's rows packed tightly.
  osg::Image::MipmapDataType offsets;
  std::size_t total = static_cast<std::size_t>(image.s()) * image.t() * channels;
  for (int w = image.s(), h = image.t(); w > 1 || h > 1;) {
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    offsets.push_back(static_cast<unsigned int>(total));
    total += static_cast<std::size_t>(w) * h * channels;
  }
  auto* data = new unsigned char[total];
  const std::size_t row_bytes = static_cast<std::size_t>(image.s()) * channels;
  for (int y = 0; y < image.t(); ++y)
    std::memcpy(data + y * row_bytes, image.data(0, y), row_bytes);
  make_levels(data, image.s(), image.t(), offsets, channels);
  osg::ref_ptr<osg::Image> result = new osg::Image;
  result->setFileName(image.getFileName());
  result->setImage(image.s(), image.t(), 1, image.getInternalTextureFormat(),
                   image.getPixelFormat(), GL_UNSIGNED_BYTE, data, osg::Image::USE_NEW_DELETE, 1);
  result->setMipmapLevels(offsets);
  result->setOrigin(image.getOrigin());
  return result;
}

bool remake_mip_levels(osg::Image& image) {
  const int channels = channels_of(image.getPixelFormat());
  if (channels == 0 || image.getDataType() != GL_UNSIGNED_BYTE || image.r() != 1 ||
      !image.isMipmap() || image.getPacking() != 1 || !image.data()) {
    return false;
  }
  make_levels(image.data(), image.s(), image.t(), image.getMipmapLevels(), channels);
  image.dirty();
  return true;
}

void GlyphPageLevels::keep(osgText::Font& font, bool make_new) {
  for (const auto& texture : font.getGlyphTextureList()) {
    osg::Image* page = texture->getImage();
    if (!page) continue;
    if (page->isMipmap()) {
      if (made_at_[texture.get()] != page->getModifiedCount() && remake_mip_levels(*page)) {
        made_at_[texture.get()] = page->getModifiedCount();
      }
    } else if (make_new) {
      if (osg::ref_ptr<osg::Image> levels = with_mip_levels(*page)) {
        texture->setImage(levels.get());
        made_at_[texture.get()] = levels->getModifiedCount();
      }
    }
  }
}

}  // namespace engine
