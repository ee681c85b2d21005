/*
 * Settles the saving choice from the arguments, then runs the game inside a guard that returns the
 * exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "quillorn/main.h"
#include "quillorn/program_guard.h"

int main(int argc, char** argv) {
  const auto saving =
      quillorn::saving_asked(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
  if (!saving) return 2;
  return quillorn::run_guarded(
      [&] {
        // Constructed within the lambda, so its constructor and destructor run under the guard
        // too.
        quillorn::Main app(engine::WindowMode::windowed, *saving);
        return app.run();
      },
      std::cerr);
}
