#pragma once

#include "engine/events/reporter.h"

namespace engine {

// From now on, losing the window system's connection (an X server that stops, a session that
// ends) ends the process at once with a line on stderr (named as `report` names its lines)
// and exit status 1, saving nothing. Xlib's own way out runs the exit handlers, which call
// into the lost connection and spin.
void exit_when_the_display_is_lost(const Reporter& report);

}  // namespace engine
