// x_flood SECONDS ROUNDS: for SECONDS, ROUNDS times a second, eight keystrokes (press and
// release) and eight pointer moves through the X server's test extension, as if from real
// devices far faster than any. Prints how many keystrokes it made.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: x_flood SECONDS ROUNDS\n");
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  const double rounds = std::atof(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  const KeySym keys[] = {XK_Right, XK_Left, XK_Up, XK_Down, XK_Return, XK_a, XK_w, XK_d};
  using clock = std::chrono::steady_clock;
  const auto start = clock::now();
  long strokes = 0;
  for (long round = 0;; ++round) {
    const auto due = start + std::chrono::duration<double>(round / rounds);
    if (due - start > std::chrono::duration<double>(seconds)) break;
    std::this_thread::sleep_until(due);
    for (const KeySym key : keys) {
      const KeyCode code = XKeysymToKeycode(display, key);
      XTestFakeKeyEvent(display, code, True, 0);
      XTestFakeKeyEvent(display, code, False, 0);
      XTestFakeMotionEvent(display, -1, static_cast<int>(strokes * 7 % 800),
                           static_cast<int>(strokes * 13 % 600), 0);
      ++strokes;
    }
    XFlush(display);
  }
  XSync(display, False);
  std::printf("%ld\n", strokes);
  XCloseDisplay(display);
  return 0;
}
