// Frame time of the largest maze in a real window: behind the player above ground and
// underground, and the overview of the whole maze.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>

#include <filesystem>
#include <fstream>
#include <string>

#include "quillorn/main.h"

namespace quillorn {

// Drives the game to the views to be timed.
struct MainProbe {
  static void enter(Main& main, GameScene scene, std::uint32_t seed) {
    main._random = EntropySeededSource(seed);
    main._next_scene = scene;
    main.step_frame();
  }
  static void overview(Main& main) {
    main._mark_floors_for_overview();
    main._set_lights(false);
    main._set_overhead_camera();
  }
};

namespace {

// `sky` looks straight up, past everything: the fixed cost of a frame.
enum class View { above_ground, underground, overview, sky };

void BM_FrameTime63(benchmark::State& state) {
  const auto view = static_cast<View>(state.range(0));
  // A fixed maze per seed: how far the first wall is from the start weighs more on a frame
  // than anything else, so runs are only comparable on the same mazes.
  const auto seed = static_cast<std::uint32_t>(state.range(1));
  const auto dir =
      std::filesystem::temp_directory_path() / ("quillorn-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  std::ofstream("config.json") << R"({"map_size": 3, "location": )"
                               << (view == View::underground ? 1 : 0) << "}";
  {
    Main app;
    app.step_frame();
    MainProbe::enter(app, GameScene::PLAYING, seed);
    if (view == View::overview) MainProbe::overview(app);
    if (view == View::sky) app.camera().set_p(90);
    // Warm up: textures and buffers reach the GPU, and a software renderer compiles its
    // shader variants during the first frames, which would otherwise weigh on short runs.
    for (int i = 0; i < 30; ++i) app.step_frame();
    for (auto _ : state) app.step_frame();
    state.counters["fps"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameTime63)
    ->ArgNames({"view", "maze"})
    ->ArgsProduct({{static_cast<int>(View::above_ground), static_cast<int>(View::underground),
                    static_cast<int>(View::overview), static_cast<int>(View::sky)},
                   {1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace quillorn
