#pragma once

#include <SDL2/SDL.h>

namespace testing_support {

// Puts a real key press and release into SDL's own queue, as a keyboard would; false when
// the queue refused either.
inline bool push_key_events(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  if (SDL_PushEvent(&event) != 1) return false;
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  return SDL_PushEvent(&event) == 1;
}

}  // namespace testing_support
