#pragma once

#include <functional>
#include <ostream>

namespace quillorn {

// Runs the program's body and turns what escapes it into a message on `err` and a non-zero
// exit status: where there is no display, how to run the game anyway; otherwise the cause.
int run_guarded(const std::function<int()>& body, std::ostream& err);

}  // namespace quillorn
