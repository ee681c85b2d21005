#pragma once

// Windows of any shape under a real window manager: resizing as the player's desktop does it,
// fullscreen by the player's key, and the pictures of one screen at two shapes compared as a
// player would see them, each point of the 2D layers where its anchor puts it.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <osg/Image>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/application.h"
#include "support/sdl_keys.h"

namespace testing_support {

// Whether a window manager runs on the display (with_window_manager.sh says so).
inline bool have_window_manager() { return std::getenv("QUILLORN_WINDOW_MANAGER") != nullptr; }

inline WindowSize window_size(const engine::Application& app) {
  const engine::WindowState state = app.get_window_state();
  return {state.width, state.height};
}

// Frames, a hundredth of a second apart, until `done` holds. Call with ASSERT_NO_FATAL_FAILURE.
template <class Done>
void frames_until_window(engine::Application& app, Done done, const std::string& what) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done(app.get_window_state())) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the window never became " << what;
    app.step_frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The frame that lays the new shape out.
  app.step_frame();
}

// The window resized from outside, as a player dragging its edge: through the window manager.
inline void resize_window(engine::Application& app, int width, int height) {
  const std::string command = "xdotool search --name '^Quillorn$' windowsize %@ " +
                              std::to_string(width) + " " + std::to_string(height);
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  ASSERT_NO_FATAL_FAILURE(frames_until_window(
      app,
      [&](const engine::WindowState& state) {
        return state.width == width && state.height == height && !state.fullscreen;
      },
      std::to_string(width) + " x " + std::to_string(height)));
}

// F11, the player's key for fullscreen on and off.
inline void press_fullscreen_key(engine::Application& app, bool want_fullscreen) {
  ASSERT_NO_FATAL_FAILURE(push_key(SDLK_F11));
  ASSERT_NO_FATAL_FAILURE(frames_until_window(
      app,
      [&](const engine::WindowState& state) {
        if (!want_fullscreen) return !state.fullscreen;
        SDL_DisplayMode mode{};
        SDL_GetDesktopDisplayMode(0, &mode);
        return state.fullscreen && state.width == mode.w && state.height == mode.h;
      },
      want_fullscreen ? "fullscreen" : "windowed"));
}

// A part of the 2D layers: a rectangle (layer units) relative to an anchor at (ax, az) times
// the layers' extent, so (-1, -1) is the bottom-left corner and (0, 0) the centre.
struct LayerRegion {
  double ax;
  double az;
  double left;
  double right;
  double bottom;
  double top;
};

// The layer point of a region's anchor in a window of `size`: the window's edges lie half
// its size in pixels from its centre.
inline osg::Vec2d anchor_point(const LayerRegion& region, WindowSize size) {
  const double unit = pixels_per_layer_unit(size);
  return {region.ax * size.width / (2.0 * unit), region.az * size.height / (2.0 * unit)};
}

// Where a layer point relative to a region's anchor falls in a screenshot (rows bottom first,
// pixels as floating point) of a window of `size`.
inline osg::Vec2d image_point(const LayerRegion& region, double x, double z, WindowSize size) {
  const osg::Vec2d anchor = anchor_point(region, size);
  const auto [px, py] = layer_point(anchor.x() + x, anchor.y() + z, size);
  return {px, size.height - py};
}

// The layer point, relative to a region's anchor, of a screenshot's pixel position (rows
// bottom first): image_point the other way round.
inline osg::Vec2d anchored_layer_point(const LayerRegion& region, double x, double y,
                                       WindowSize size) {
  const double unit = pixels_per_layer_unit(size);
  return osg::Vec2d((x - size.width / 2.0) / unit, (y - size.height / 2.0) / unit) -
         anchor_point(region, size);
}

// The mean colour of the square of `side` pixels about `at`, clipped to the picture.
inline osg::Vec4 mean_around(const osg::Image& image, osg::Vec2d at, double side) {
  const int x0 = std::max(0, static_cast<int>(std::floor(at.x() - side / 2)));
  const int y0 = std::max(0, static_cast<int>(std::floor(at.y() - side / 2)));
  const int x1 =
      std::min(image.s(), std::max(x0 + 1, static_cast<int>(std::ceil(at.x() + side / 2))));
  const int y1 =
      std::min(image.t(), std::max(y0 + 1, static_cast<int>(std::ceil(at.y() + side / 2))));
  osg::Vec4 sum;
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x, ++count) sum += image.getColor(x, y);
  }
  return count > 0 ? sum / static_cast<float>(count) : sum;
}

// How far `region` of `shot` (a window of `size`) lies from the same region of `reference`
// (an 800 x 600 window), each in the place its anchor gives it: the worst of the regions'
// tiles of 16 x 16 reference pixels, as the mean difference per colour channel (0 to 1) of
// each block of 4 x 4 reference pixels and the shot's pixels over the same part of the layer.
// Tiles that touch any of `masks` are left out. `worst_at`, when given, receives the worst
// tile's centre (layer units from the region's anchor).
inline double region_difference(const osg::Image& reference, const osg::Image& shot,
                                WindowSize size, const LayerRegion& region,
                                const std::vector<LayerRegion>& masks = {},
                                osg::Vec2d* worst_at = nullptr) {
  const WindowSize ref_size{reference.s(), reference.t()};
  const double scale = pixels_per_layer_unit(size) / pixels_per_layer_unit(ref_size);
  const osg::Vec2d from = image_point(region, region.left, region.bottom, ref_size);
  const osg::Vec2d to = image_point(region, region.right, region.top, ref_size);
  // A reference pixel's corner as a layer point relative to the region's anchor.
  const auto layer_of = [&](double x, double y) {
    return anchored_layer_point(region, x, y, ref_size);
  };
  // A tile is left out where a mask lies over it in either picture: masked panels sit at
  // the window's corners, elsewhere in each.
  const auto masked = [&](int x0, int y0, int x1, int y1) {
    const osg::Vec2d low = layer_of(x0, y0);
    const osg::Vec2d high = layer_of(x1, y1);
    const osg::Vec2d shot_low = image_point(region, low.x(), low.y(), size);
    const osg::Vec2d shot_high = image_point(region, high.x(), high.y(), size);
    for (const LayerRegion& mask : masks) {
      const osg::Vec2d a = image_point(mask, mask.left, mask.bottom, ref_size);
      const osg::Vec2d b = image_point(mask, mask.right, mask.top, ref_size);
      if (x0 < b.x() && a.x() < x1 && y0 < b.y() && a.y() < y1) return true;
      const osg::Vec2d sa = image_point(mask, mask.left, mask.bottom, size);
      const osg::Vec2d sb = image_point(mask, mask.right, mask.top, size);
      if (shot_low.x() < sb.x() && sa.x() < shot_high.x() && shot_low.y() < sb.y() &&
          sa.y() < shot_high.y()) {
        return true;
      }
    }
    return false;
  };
  constexpr int TILE = 16;
  constexpr int BLOCK = 4;
  double worst = 0.0;
  for (int ty = static_cast<int>(std::ceil(from.y())); ty + TILE <= static_cast<int>(to.y());
       ty += TILE) {
    for (int tx = static_cast<int>(std::ceil(from.x())); tx + TILE <= static_cast<int>(to.x());
         tx += TILE) {
      if (masked(tx, ty, tx + TILE, ty + TILE)) continue;
      // In blocks of 4 x 4 reference pixels: glyphs drawn at another resolution may sit a
      // pixel apart, which is no fault a player sees.
      double sum = 0.0;
      for (int y = ty; y < ty + TILE; y += BLOCK) {
        for (int x = tx; x < tx + TILE; x += BLOCK) {
          const osg::Vec2d centre(x + BLOCK / 2.0, y + BLOCK / 2.0);
          const osg::Vec2d layer = layer_of(centre.x(), centre.y());
          const osg::Vec4 want = mean_around(reference, centre, BLOCK);
          const osg::Vec4 got =
              mean_around(shot, image_point(region, layer.x(), layer.y(), size), BLOCK * scale);
          for (int c = 0; c < 3; ++c) sum += std::abs(want[c] - got[c]) * BLOCK * BLOCK;
        }
      }
      if (sum / (3.0 * TILE * TILE) > worst) {
        worst = sum / (3.0 * TILE * TILE);
        if (worst_at) *worst_at = layer_of(tx + TILE / 2.0, ty + TILE / 2.0);
      }
    }
  }
  return worst;
}

// What drawing a panel changes in a window of `size`: the mean difference per colour channel
// over the region it should fill, and the largest just outside it, within `margin` layer units.
struct PanelChange {
  double inside = 0.0;
  double outside = 0.0;
};
inline PanelChange panel_change(const osg::Image& with, const osg::Image& without, WindowSize size,
                                const LayerRegion& region, double margin = 0.03) {
  const osg::Vec2d low = image_point(region, region.left - margin, region.bottom - margin, size);
  const osg::Vec2d high = image_point(region, region.right + margin, region.top + margin, size);
  const osg::Vec2d in_low = image_point(region, region.left, region.bottom, size);
  const osg::Vec2d in_high = image_point(region, region.right, region.top, size);
  PanelChange change;
  double inside_sum = 0.0;
  int inside_count = 0;
  for (int y = std::max(0, static_cast<int>(low.y()));
       y < std::min(size.height, static_cast<int>(high.y())); ++y) {
    for (int x = std::max(0, static_cast<int>(low.x()));
         x < std::min(size.width, static_cast<int>(high.x())); ++x) {
      const osg::Vec4 a = with.getColor(x, y);
      const osg::Vec4 b = without.getColor(x, y);
      const double d =
          (std::abs(a.r() - b.r()) + std::abs(a.g() - b.g()) + std::abs(a.b() - b.b())) / 3.0;
      // A pixel's centre inside the region, or wholly outside it.
      const double cx = x + 0.5;
      const double cy = y + 0.5;
      if (cx > in_low.x() && cx < in_high.x() && cy > in_low.y() && cy < in_high.y()) {
        inside_sum += d;
        ++inside_count;
      } else if (cx < in_low.x() - 1 || cx > in_high.x() + 1 || cy < in_low.y() - 1 ||
                 cy > in_high.y() + 1) {
        change.outside = std::max(change.outside, d);
      }
    }
  }
  change.inside = inside_count > 0 ? inside_sum / inside_count : 0.0;
  return change;
}

// The 4:3 design area, centred.
inline const LayerRegion DESIGN_AREA{0, 0, -4.0 / 3.0, 4.0 / 3.0, -1, 1};

}  // namespace testing_support
