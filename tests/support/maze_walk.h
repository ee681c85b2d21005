#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "support/main_probe.h"
#include "support/maze_path.h"
#include "support/sdl_keys.h"

namespace testing_support {

// One fixed maze to play: its settings file and the seed its maze is drawn from.
struct MazeCase {
  const char* name;  // the test's suffix
  const char* settings;
  std::uint32_t seed;
};

// A key press through SDL's queue, then frames until its step or turn is over (a slow frame
// may finish it at once: motion follows the frame time); `after_frame`, if given, is called
// after each of the frames while it lasts. Call with ASSERT_NO_FATAL_FAILURE.
inline void press_and_play(quillorn::Main& app, SDL_Keycode key,
                           const std::function<void()>& after_frame = {}) {
  push_key(key);
  app.step_frame();
  for (int frames = 0; quillorn::MainProbe::key_pressed(app); ++frames) {
    ASSERT_LT(frames, 600) << "a step or turn never ended";
    if (after_frame) after_frame();
    app.step_frame();
  }
}

// The keys a walk steps and turns with.
struct WalkKeys {
  SDL_Keycode forward = SDLK_UP;
  SDL_Keycode left = SDLK_LEFT;
  SDL_Keycode right = SDLK_RIGHT;
};

// Walks the current maze toward the goal, from the start or from where the player stands on
// the way, with real key presses through SDL's queue, turning the shorter way before each
// step, for at most `cells` steps (all the way by default); `after_frame` as press_and_play's.
// Call with ASSERT_NO_FATAL_FAILURE.
inline void walk_to_goal(quillorn::Main& app, std::size_t cells = SIZE_MAX,
                         const std::function<void()>& after_frame = {}, WalkKeys keys = {}) {
  using quillorn::MainProbe;
  const auto path = path_to_goal(MainProbe::map(app));
  quillorn::Player& player = MainProbe::player(app);
  const auto act = [&](SDL_Keycode key) { press_and_play(app, key, after_frame); };
  const std::size_t from = std::find(path.begin(), path.end(), player.position) - path.begin();
  ASSERT_LT(from, path.size()) << "the player is off the way to the goal";
  for (std::size_t i = from + 1; i < path.size() && i - from <= cells; ++i) {
    const LVector2i want{path[i].x - path[i - 1].x, path[i].y - path[i - 1].y};
    while (!(quillorn::direction_vector(player.direction) == want)) {
      const quillorn::Direction before = player.direction;
      const LVector2i right = quillorn::direction_vector(quillorn::turn(player.direction, 1));
      act(right == want ? keys.right : keys.left);
      ASSERT_NE(player.direction, before) << "a turn key did nothing";
    }
    act(keys.forward);
    ASSERT_EQ(player.position, path[i]);
  }
}

}  // namespace testing_support
