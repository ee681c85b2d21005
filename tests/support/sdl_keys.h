#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace testing_support {

// Puts a real key press and release into SDL's own queue, as a keyboard would.
inline void push_key(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

}  // namespace testing_support
