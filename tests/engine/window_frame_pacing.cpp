// Between frames the loop waits for the next sixtieth of a second, except that a press is
// answered at once: a key's effect must not wait for the frame after the one it missed.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/application.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Waits for a frame due `wait` from now while `event` arrives from another thread 20 ms in;
// returns how long the wait took.
Clock::duration wait_with(Application& app, SDL_Event event, Clock::duration wait) {
  std::thread sender([event]() mutable {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SDL_PushEvent(&event);
  });
  const auto start = Clock::now();
  app.wait_for_frame(start + wait);
  const auto took = Clock::now() - start;
  sender.join();
  app.step_frame();  // takes the event
  return took;
}

TEST(FramePacing, APressEndsTheWaitAndOtherEventsDoNot) {
  Application app(WindowMode::windowed);
  app.step_frame();
  const auto wait = std::chrono::milliseconds(600);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_RIGHT;
  key.key.keysym.scancode = SDL_SCANCODE_RIGHT;
  EXPECT_LT(wait_with(app, key, wait), std::chrono::milliseconds(300)) << "a key press";

  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 10;
  click.button.y = 10;
  EXPECT_LT(wait_with(app, click, wait), std::chrono::milliseconds(300)) << "a click";

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 20;
  motion.motion.y = 20;
  EXPECT_GE(wait_with(app, motion, wait), wait) << "the pointer moving";

  // Nothing at all: the whole wait, and a frame already late does not wait.
  const auto start = Clock::now();
  app.wait_for_frame(start + std::chrono::milliseconds(50));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(50));
  const auto late = Clock::now();
  app.wait_for_frame(late - std::chrono::milliseconds(5));
  EXPECT_LT(Clock::now() - late, std::chrono::milliseconds(300)) << "a late frame";
}

}  // namespace
}  // namespace engine
