// Time from process start to the game's first drawn frame, and the title's peak memory
// (see startup_harness.h): the game built as the program starts it, the title shown.
#include <cstdlib>
#include <memory>
#include <optional>

#include "bench_probe.h"
#include "startup_harness.h"

namespace {

void BM_StartupToFirstFrame(benchmark::State& state) { bench_support::time_startups(state); }
BENCHMARK(BM_StartupToFirstFrame)->Apply(bench_support::startup_runs);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::startup_main(argc, argv, [](int report_fd) {
    std::optional<bench_support::BenchFolder> folder;
    std::unique_ptr<quillorn::Main> app;
    return bench_support::run_startup_child(
        report_fd,
        [&] {
          // A window of another size comes from a preferences file in a folder of its own.
          if (std::getenv("QUILLORN_BENCH_WINDOW")) folder.emplace("{}");
          // The title's picture is in the window once the game is built.
          app = std::make_unique<quillorn::Main>();
        },
        [&] {
          // The frame after the warm-up is the first whole one.
          const bool warming = app->warming_up();
          app->step_frame();
          return warming;
        },
        [&] { app->step_frame(); });
  });
}
