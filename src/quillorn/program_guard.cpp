/*
 * Turns a failed run into a message and exit status 1, and reads the command line into a choice of
 * where to save. The two functions share only the stream they report on.
 */
#include "quillorn/program_guard.h"

#include <exception>

#include "engine/platform/application.h"
#include "quillorn/constants.h"

namespace quillorn {

int run_guarded(const std::function<int()>& body, std::ostream& err) {
  try {
    return body();
  } catch (const engine::NoDisplayError& error) {
    // Handlers are tried from the top, so the particular error stands ahead of the general ones.
    err << PROGRAM_NAME << ": " << error.what() << '\n'
        << PROGRAM_NAME
        << ": the game needs a graphical display (X11 or Wayland) with OpenGL; on a "
           "machine without one, start it under xvfb-run.\n";
  } catch (const std::exception& error) {
    err << PROGRAM_NAME << ": " << error.what() << '\n';
  } catch (...) {
    err << PROGRAM_NAME << ": stopped by an unknown error\n";
  }
  return 1;
}

std::optional<Saving> saving_asked(const std::vector<std::string>& arguments, std::ostream& err) {
  Saving saving = Saving::to_files;
  for (const std::string& argument : arguments) {
    // Repeating --no-saving changes nothing; the first other argument, even an empty one, ends the
    // scan.
    if (argument != "--no-saving") {
      err << PROGRAM_NAME << ": unknown argument \"" << argument
          << "\" (the game takes none, or --no-saving)\n";
      return std::nullopt;
    }
    saving = Saving::nowhere;
  }
  return saving;
}

}  // namespace quillorn
