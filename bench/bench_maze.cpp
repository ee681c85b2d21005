// Building the largest maze: the generator alone, then with its floor and wall nodes.
#include <benchmark/benchmark.h>

#include "engine/platform/application.h"
#include "quillorn/floor.h"
#include "quillorn/map_creator.h"

namespace {

quillorn::Config large_maze() {
  quillorn::Config config;
  config.map_size = quillorn::MapSize::LARGE;
  return config;
}

// The null application leaves scene nodes out of the timing, so the figure can be set against
// BM_BuildFloorAndWalls63. The random source and config are made before the loop and stay off the
// clock.
void BM_GenerateMap63(benchmark::State& state) {
  quillorn::EntropySeededSource random;
  const quillorn::Config config = large_maze();
  for (auto _ : state) {
    benchmark::DoNotOptimize(quillorn::map_creator::get_map(nullptr, config, random));
  }
}
BENCHMARK(BM_GenerateMap63)->Unit(benchmark::kMillisecond);

void BM_BuildFloorAndWalls63(benchmark::State& state) {
  engine::Application app(engine::WindowMode::headless);
  quillorn::EntropySeededSource random;
  const quillorn::Config config = large_maze();
  // Load the models once, as the running game has by the time it builds a maze.
  quillorn::map_creator::get_map(&app, config, random);
  for (auto _ : state) {
    state.PauseTiming();
    // Clears what the previous pass, or the untimed call above, left in the scene; otherwise nodes
    // would pile up with each iteration. The clock is stopped meanwhile.
    for (const char* name : {"floor", "wall"}) app.render().remove_children_named(name);
    state.ResumeTiming();
    quillorn::MazeMap map = quillorn::map_creator::get_map(&app, config, random);
    quillorn::Floor floor(&app, quillorn::map_size_cells(config.map_size));
    for (const quillorn::Block& block : map) {
      // Cells are two units apart, so the block at (61, 60) stands at (122, 120). Blocks without a
      // wall node are skipped.
      if (block.wall()) block.wall()->set_pos(2.0 * block.pos.x, 2.0 * block.pos.y, 0);
    }
    benchmark::DoNotOptimize(map);
  }
}
BENCHMARK(BM_BuildFloorAndWalls63)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Times the floor on its own, which shows its share of the combined figure above.
void BM_BuildFloor63(benchmark::State& state) {
  engine::Application app(engine::WindowMode::headless);
  const auto size = quillorn::map_size_cells(quillorn::MapSize::LARGE);
  for (auto _ : state) {
    state.PauseTiming();
    app.render().remove_children_named("floor");
    state.ResumeTiming();
    quillorn::Floor floor(&app, size);
  }
}
BENCHMARK(BM_BuildFloor63)->Unit(benchmark::kMillisecond);

}  // namespace
