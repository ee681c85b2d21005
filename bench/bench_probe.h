#pragma once

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "measures.h"
#include "quillorn/main.h"
#include "support/sdl_key_events.h"

namespace quillorn {

// Drives the game to the views and walks to be timed.
struct MainProbe {
  static void enter(Main& main, GameScene scene, std::uint32_t seed) {
    main._random = EntropySeededSource(seed);
    main._title_screen->stash();
    main._next_scene = scene;
    main.step_frame();
    // Readied unseen first, as the game readies a maze before showing it: timed frames are
    // frames shown.
    while (main.warming_up()) main.step_frame();
  }
  // Straight on to `scene` with the next frame, as if the game had led there.
  static void leave_for(Main& main, GameScene scene) { main._next_scene = scene; }
  // On the goal, looking back down the corridor that leads to it: both lamps light the view.
  static void back_from_goal(Main& main) {
    const bool south_open = !main._map.at(LPoint2i{61, 60}).wall();
    main._player->set_pos(122, 122, 0);
    main._player->set_h(south_open ? 180 : 90);
  }
  static void overview(Main& main) {
    main._mark_floors_for_overview();
    main._set_lights(false);
    main._set_overhead_camera();
  }
  static const MazeMap& map(const Main& main) { return main._map; }
  static Player& player(Main& main) { return *main._player; }
  static bool key_pressed(const Main& main) { return main._key_pressed; }
  static GameScene current_scene(const Main& main) { return main._current_scene; }
};

}  // namespace quillorn

namespace bench_support {

// A folder of its own for the run's config.json, removed again at the end. Its
// preferences.json opens the game's window at the benchmark's size (bench_window_size).
class BenchFolder {
 public:
  explicit BenchFolder(const std::string& config_json)
      : dir_(std::filesystem::temp_directory_path() /
             ("quillorn-bench-" + std::to_string(::getpid()))),
        previous_(std::filesystem::current_path()) {
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    std::ofstream("config.json") << config_json;
    const WindowSize size = bench_window_size();
    std::ofstream("preferences.json")
        << R"({"display": {"width": )" << size.width << R"(, "height": )" << size.height
        << R"(, "fullscreen": )" << (size.fullscreen ? "true" : "false") << "}}\n";
  }
  ~BenchFolder() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

}  // namespace bench_support
