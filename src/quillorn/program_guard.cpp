#include "quillorn/program_guard.h"

#include <exception>

#include "engine/platform/application.h"

namespace quillorn {

int run_guarded(const std::function<int()>& body, std::ostream& err) {
  try {
    return body();
  } catch (const engine::NoDisplayError& error) {
    err << "quillorn: " << error.what() << '\n'
        << "quillorn: the game needs a graphical display (X11 or Wayland) with OpenGL; on a "
           "machine without one, start it under xvfb-run.\n";
  } catch (const std::exception& error) {
    err << "quillorn: " << error.what() << '\n';
  } catch (...) {
    err << "quillorn: stopped by an unknown error\n";
  }
  return 1;
}

}  // namespace quillorn
