#pragma once

#include "quillorn/main.h"

namespace quillorn {

// Read and steer the scene state of a Main from tests.
struct MainProbe {
  static GameScene current_scene(const Main& main) { return main._current_scene; }
  static GameScene next_scene(const Main& main) { return main._next_scene; }
  static void request_scene(Main& main, GameScene scene) { main._next_scene = scene; }
  static void set_arrived(Main& main, bool arrived) { main._is_arrived = arrived; }
  static const Config& config(const Main& main) { return main._config; }
  static const engine::TextLabel& scene_label(const Main& main) { return *main._scene_label; }
};

}  // namespace quillorn
