#include <exception>
#include <iostream>

#include "quillorn/main.h"

int main() {
  try {
    quillorn::Main app;
    return app.run();
  } catch (const std::exception& error) {
    std::cerr << "quillorn: " << error.what() << '\n'
              << "quillorn: the game needs a graphical display (X11 or Wayland) with OpenGL; on "
                 "a machine without one, start it under xvfb-run.\n";
    return 1;
  }
}
