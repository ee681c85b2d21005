#pragma once

struct SDL_Window;

namespace engine {

// Xlib's event queue kept short before SDL reads it. SDL looks through the whole queue at
// every key release, to tell a held key's repeat, and reads more from the server as it looks,
// so input faster than that grows the queue and the time to read it without end. Before each
// read, once more than a frame's budget waits: pointer motion is folded into its latest, a held
// key's repeats and extensions' events are dropped, whole keystrokes and clicks beyond the budget
// are dropped (a release whose press SDL saw is kept, so nothing sticks), and Escape and the window
// manager's close go first.
class X11EventGuard {
 public:
  // Key and button events let through per read: more than hands make in a frame.
  static constexpr int BUDGET = 256;

  // Inert unless `window` is on X11.
  explicit X11EventGuard(SDL_Window* window);
  void compact();

 private:
  void* display_ = nullptr;
  unsigned escape_keycode_ = 0;
  unsigned long close_atom_ = 0;
};

}  // namespace engine
