#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "quillorn/saving.h"

namespace quillorn {

// Runs the program's body and turns what escapes it into a message on `err` and a non-zero
// exit status: where there is no display, how to run the game anyway; otherwise the cause.
int run_guarded(const std::function<int()>& body, std::ostream& err);

// The program's arguments: none, or --no-saving (the launcher's, when the player has no
// folder for the settings). Anything else is named on `err`, and none is given.
std::optional<Saving> saving_asked(const std::vector<std::string>& arguments, std::ostream& err);

}  // namespace quillorn
