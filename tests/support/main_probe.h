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
  static MazeMap& map(Main& main) { return main._map; }
  static Config& mutable_config(Main& main) { return main._config; }
  static Player& player(Main& main) { return *main._player; }
  static FloatingLogo& goal_logo(Main& main) { return *main._goal_logo; }
  static void mark_on_floor(Main& main, LPoint2i cell) { main._mark_on_floor(cell); }
  static void turn_logo_towards_player(Main& main) { main._turn_logo_towards_player(); }
  static void mark_floors_for_overview(Main& main) { main._mark_floors_for_overview(); }
};

}  // namespace quillorn
