#pragma once

#include <SDL2/SDL_events.h>

#include <string>
#include <vector>

namespace engine {

// Turns one SDL event into the engine's event names: "arrow_up", "enter", "g", "mouse1",
// "wheel_up" ...; key releases add "-up", auto-repeat adds "-repeat", and held modifiers
// prefix "shift-", "control-", "alt-", "meta-" (in that order). Events with no name give
// nothing. Window closing gives "window-close".
std::vector<std::string> translate_sdl_event(const SDL_Event& event);

// The plain name of a key, or "" for keys the engine does not name.
std::string key_name(SDL_Keycode key);

}  // namespace engine
