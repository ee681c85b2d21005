#pragma once

#include "engine/events/clock_object.h"
#include "engine/events/input_queue.h"
#include "engine/events/messenger.h"
#include "engine/events/task_manager.h"
#include "engine/platform/mouse_watcher.h"

namespace engine {

// What a part of the program is handed instead of the whole application: a widget uses these
// alone, so it can be built and tested without a window. Every member outlives the parts
// that are handed it.
struct Services {
  ClockObject& clock;
  Messenger& messenger;
  TaskManager& tasks;
  // Events and typed text the program sends itself, and where typed text goes.
  InputQueue& input;
  // Gives the mouse to the active 2D widget under the pointer.
  MouseWatcher& mouse_watcher;
};

}  // namespace engine
