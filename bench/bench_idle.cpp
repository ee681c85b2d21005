// How much of a core the game takes on a still screen: the title, where nothing moves,
// measured as the process's CPU time over wall time while its own main loop runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "bench_probe.h"

namespace {

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

void BM_StillTitleCpu(benchmark::State& state) {
  const bench_support::BenchFolder folder("{}");
  quillorn::Main app;
  // The title is drawn and the renderer warmed up before measuring.
  for (int i = 0; i < 30; ++i) app.step_frame();
  for (auto _ : state) {
    app.task_mgr().do_method_later(3.0, "end_of_sample", [&app] { app.request_exit(0); });
    const double cpu = cpu_seconds();
    const auto start = std::chrono::steady_clock::now();
    app.run();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(wall);
    state.counters["cpu_percent"] = 100.0 * (cpu_seconds() - cpu) / wall;
  }
}
// One sample per process, as the game runs: `make bench` starts it on its own.
BENCHMARK(BM_StillTitleCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
