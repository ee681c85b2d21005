// Compiled apart from the other sources: Xlib's header defines macros (Status, Bool, None)
// that would clash with names in them.
#include "engine/platform/display_connection.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <string>

namespace engine {

namespace {

// Made before the connection can be lost: the handler only writes it.
std::string& message() {
  static std::string text;
  return text;
}

int on_connection_lost(Display*) {
  const std::string& text = message();
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
  ::_exit(1);
}

}  // namespace

void exit_when_the_display_is_lost(const Reporter& report) {
  message() = report.prefix() + "the connection to the display was lost; the game ends\n";
  XSetIOErrorHandler(on_connection_lost);
}

}  // namespace engine
