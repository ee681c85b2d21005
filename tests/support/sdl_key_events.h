#pragma once

#include <SDL2/SDL.h>

namespace testing_support {

// Puts one real key event into SDL's own queue, as a keyboard would: a press, a held key's
// repeat or a release. False when the queue refused it.
inline bool push_key_event(SDL_Keycode key, bool down, bool repeat = false) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  return SDL_PushEvent(&event) == 1;
}

// A press and its release; false when the queue refused either.
inline bool push_key_events(SDL_Keycode key) {
  return push_key_event(key, true) && push_key_event(key, false);
}

}  // namespace testing_support
