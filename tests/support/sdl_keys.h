#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "support/sdl_key_events.h"

namespace testing_support {

// A window's size, in the units its events and pictures use.
struct WindowSize {
  int width = 800;
  int height = 600;
};

// The screens' 4:3 design area (x from -4/3 to 4/3, z from -1 to 1) is the largest such
// rectangle centred in the window: one layer unit is as many pixels as fit both ways.
inline double pixels_per_layer_unit(WindowSize size = {}) {
  return std::min(size.width / (2.0 * 4.0 / 3.0), size.height / 2.0);
}

// Where a point (x, z) of the 2D layers lies in a window of `size`, in pixels from the
// top-left corner, not rounded.
inline std::pair<double, double> layer_point(double x, double z, WindowSize size = {}) {
  const double unit = pixels_per_layer_unit(size);
  return {size.width / 2.0 + x * unit, size.height / 2.0 - z * unit};
}

// The window pixel (top-left origin) of that point.
inline std::pair<int, int> layer_pixel(double x, double z, WindowSize size = {}) {
  const auto [px, py] = layer_point(x, z, size);
  return {static_cast<int>(px), static_cast<int>(py)};
}

// The same point in a screenshot's rows, which run bottom first.
inline std::pair<int, int> layer_image_pixel(double x, double z, WindowSize size = {}) {
  const auto [px, py] = layer_pixel(x, z, size);
  return {px, size.height - 1 - py};
}

// A real key press and release through SDL's own queue.
inline void push_key(SDL_Keycode key) { ASSERT_TRUE(push_key_events(key)); }

// A left click at window pixel (x, y), top-left origin: motion, press and release.
inline void push_click(int x, int y) {
  SDL_WarpMouseInWindow(nullptr, x, y);
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = SDL_PRESSED;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  ASSERT_GE(SDL_PushEvent(&event), 0) << SDL_GetError();
  event.type = SDL_MOUSEBUTTONUP;
  event.button.state = SDL_RELEASED;
  ASSERT_GE(SDL_PushEvent(&event), 0) << SDL_GetError();
}

// One mouse button alone, pressed or released at window pixel (x, y), the pointer moved there.
inline void push_button(int x, int y, Uint8 button, bool down) {
  SDL_WarpMouseInWindow(nullptr, x, y);
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  ASSERT_GE(SDL_PushEvent(&event), 0) << SDL_GetError();
}

// The left button alone, pressed or released at window pixel (x, y), the pointer moved there.
inline void push_left_button(int x, int y, bool down) { push_button(x, y, SDL_BUTTON_LEFT, down); }

// The pointer moved to window pixel (x, y), the left button held or not.
inline void push_motion(int x, int y, bool left_held) {
  SDL_WarpMouseInWindow(nullptr, x, y);
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.state = left_held ? SDL_BUTTON_LMASK : 0;
  event.motion.x = x;
  event.motion.y = y;
  ASSERT_GE(SDL_PushEvent(&event), 0) << SDL_GetError();
}

// The wheel turned `steps` notches away from the user with the pointer at pixel (x, y).
inline void push_wheel(int x, int y, int steps) {
  SDL_WarpMouseInWindow(nullptr, x, y);
  SDL_PumpEvents();  // the warp reaches SDL's own idea of the pointer first
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = steps;
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  ASSERT_GE(SDL_PushEvent(&event), 0) << SDL_GetError();
}

// Text as the keyboard layout would type it.
inline void push_text(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
  ASSERT_GE(SDL_PushEvent(&event), 0) << SDL_GetError();
}

}  // namespace testing_support
