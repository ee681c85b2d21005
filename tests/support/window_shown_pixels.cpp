// Apart from the other tests: Xlib's macros (Status, None, Bool) would clash with their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "support/shown_pixels.h"

namespace testing_support {

// Copies the window's rectangle from the root window over its own X connection, so the result is
// what the screen shows there, overlapping windows included, as three bytes a pixel.
ShownPixels pixels_shown(SDL_Window* window) {
  ShownPixels shown;
  Display* display = XOpenDisplay(nullptr);
  if (!display || !window) return shown;
  int x0 = 0;
  int y0 = 0;
  SDL_GetWindowPosition(window, &x0, &y0);
  SDL_GetWindowSize(window, &shown.width, &shown.height);
  XImage* image =
      XGetImage(display, DefaultRootWindow(display), x0, y0, static_cast<unsigned>(shown.width),
                static_cast<unsigned>(shown.height), AllPlanes, ZPixmap);
  // Without an image rgb stays empty, though width and height are already set.
  if (image) {
    shown.rgb.resize(static_cast<size_t>(shown.width) * shown.height * 3);
    for (int y = 0; y < shown.height; ++y) {
      for (int x = 0; x < shown.width; ++x) {
        // X counts rows from the top, the result from the bottom: at height 600, y = 0 reads row
        // 599.
        const unsigned long pixel = XGetPixel(image, x, shown.height - 1 - y);
        unsigned char* p = &shown.rgb[(static_cast<size_t>(y) * shown.width + x) * 3];
        // A pixel of 0x336699 is stored as 0x33, 0x66, 0x99.
        p[0] = (pixel >> 16) & 0xff;
        p[1] = (pixel >> 8) & 0xff;
        p[2] = pixel & 0xff;
      }
    }
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return shown;
}

}  // namespace testing_support
