#pragma once

namespace engine {

// A mouse event as the window reports it, in window pixels from the top-left corner.
struct MouseEvent {
  enum class Kind { motion, press, release, wheel };
  Kind kind = Kind::motion;
  bool left = false;  // a press or release of the left button
  int x = 0;          // where the pointer is (for the wheel, where it is now)
  int y = 0;
  int steps = 0;  // wheel notches away from the user
};

}  // namespace engine
