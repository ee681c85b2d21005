// Compiled apart from the other sources: Xlib's header defines macros (Status, Bool, None)
// that would clash with names in them.
#include "engine/platform/display_connection.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace engine {

namespace {

int on_connection_lost(Display*) {
  static constexpr char MESSAGE[] =
      "quillorn: the connection to the display was lost; the game ends\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, MESSAGE, sizeof MESSAGE - 1);
  ::_exit(1);
}

}  // namespace

void exit_when_the_display_is_lost() { XSetIOErrorHandler(on_connection_lost); }

}  // namespace engine
