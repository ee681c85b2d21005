#pragma once

#include <SDL2/SDL.h>

namespace testing_support {

// A key event as a keyboard makes one: a press, a held key's repeat or a release.
inline SDL_Event key_event(SDL_Keycode key, bool down, bool repeat = false) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  return event;
}

// Puts one real key event into SDL's own queue. False when the queue refused it. (SDL answers
// 0 for an event the engine's filter takes aside, as it does Escape: taken all the same.)
inline bool push_key_event(SDL_Keycode key, bool down, bool repeat = false) {
  SDL_Event event = key_event(key, down, repeat);
  return SDL_PushEvent(&event) >= 0;
}

// A press and its release; false when the queue refused either.
inline bool push_key_events(SDL_Keycode key) {
  return push_key_event(key, true) && push_key_event(key, false);
}

}  // namespace testing_support
