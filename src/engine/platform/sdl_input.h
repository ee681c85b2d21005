#pragma once

#include <SDL2/SDL_events.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/events/mouse_event.h"

namespace engine {

// Turns one SDL event into the engine's event names: "arrow_up", "enter", "g", "mouse1",
// "wheel_up" ...; key releases add "-up", auto-repeat adds "-repeat", and held modifiers
// prefix "shift-", "control-", "alt-", "meta-" (in that order). Events with no name give
// nothing. Window closing gives "window-close".
std::vector<std::string> translate_sdl_event(const SDL_Event& event);

// A motion, button or wheel event as the mouse watcher takes it; nothing for other events.
// The wheel's position is the pointer's at the moment of the call.
std::optional<MouseEvent> to_mouse_event(const SDL_Event& event);

// The plain name of a key, or "" for keys the engine does not name.
std::string key_name(SDL_Keycode key);

}  // namespace engine
