// Frame time of the largest maze in a real window: behind the player above ground and
// underground, and the overview of the whole maze.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench_probe.h"

namespace quillorn {

namespace {

// `sky` looks straight up, past everything: the fixed cost of a frame.
enum class View { above_ground, underground, overview, sky, underground_at_goal };

void BM_FrameTime63(benchmark::State& state) {
  const auto view = static_cast<View>(state.range(0));
  // A fixed maze per seed: how far the first wall is from the start weighs more on a frame
  // than anything else, so runs are only comparable on the same mazes.
  const auto seed = static_cast<std::uint32_t>(state.range(1));
  const bool underground = view == View::underground || view == View::underground_at_goal;
  const bench_support::BenchFolder folder(R"({"map_size": 3, "location": )" +
                                          std::to_string(int{underground}) + "}");
  Main app;
  app.step_frame();
  MainProbe::enter(app, GameScene::PLAYING, seed);
  if (view == View::overview) MainProbe::overview(app);
  if (view == View::sky) app.camera().set_p(90);
  if (view == View::underground_at_goal) MainProbe::back_from_goal(app);
  // Warm up: textures and buffers reach the GPU, and a software renderer compiles its
  // shader variants during the first frames, which would otherwise weigh on short runs.
  // Every frame drawn, though nothing moves: the figure is the cost of drawing the view.
  for (int i = 0; i < 30; ++i) app.request_redraw(), app.step_frame();
  for (auto _ : state) app.request_redraw(), app.step_frame();
  state.counters["fps"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameTime63)
    ->ArgNames({"view", "maze"})
    ->ArgsProduct({{static_cast<int>(View::above_ground), static_cast<int>(View::underground),
                    static_cast<int>(View::overview), static_cast<int>(View::sky),
                    static_cast<int>(View::underground_at_goal)},
                   {1, 2, 3}})
    // One call per process (`make bench` starts a process per view and maze), as in the
    // game, which opens one window per run: nothing left from an earlier Main in the same
    // process (its window, its GL objects, a warmer cache) weighs on the figure.
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace quillorn
