/*
 * Builds and runs the game inside a guard given std::cerr.
 */
#include <iostream>

#include "quillorn/main.h"
#include "quillorn/program_guard.h"

int main() {
  return quillorn::run_guarded(
      [] {
        quillorn::Main app;
        return app.run();
      },
      std::cerr);
}
