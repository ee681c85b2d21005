#pragma once
// What the X server shows of a window, read from the screen rather than from the game's own
// buffers: what a player sees before the game draws its first frame too.
#include <SDL2/SDL.h>

#include <vector>

namespace testing_support {

struct ShownPixels {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;  // rows from the bottom, as OpenGL reads them
  const unsigned char* at(int x, int y) const {
    return &rgb[(static_cast<size_t>(y) * width + x) * 3];
  }
};

// Empty when the display cannot be read.
ShownPixels pixels_shown(SDL_Window* window);

}  // namespace testing_support
