// Time from process start to the game's first drawn frame, and the title's peak memory
// (see startup_harness.h): the game built as the program starts it, the title shown.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "bench_probe.h"
#include "startup_harness.h"

namespace {

void BM_StartupToFirstFrame(benchmark::State& state) { bench_support::time_startups(state); }
BENCHMARK(BM_StartupToFirstFrame)->Apply(bench_support::startup_runs);

// From Enter on the menu to the maze's first frame (the creating-map screen's half second
// and the maze readied behind it), and the longest of the maze's first frames after: each in
// a fresh process, on an empty shader cache and on a warm one.
void BM_GameStart(benchmark::State& state) { bench_support::time_game_starts(state); }
BENCHMARK(BM_GameStart)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::startup_main(
      argc, argv,
      [](int report_fd) {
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
      },
      [](int report_fd) {
        // The small maze underground, the game's dearest to draw, from a folder of its own.
        const bench_support::BenchFolder folder(R"({"map_size": 0, "location": 1})");
        std::unique_ptr<quillorn::Main> app;
        return bench_support::run_game_start_child(
            report_fd,
            [&] {
              app = std::make_unique<quillorn::Main>();
              while (app->frames_drawn() == 0 || app->warming_up()) app->step_frame();
              app->post_event("enter");
              while (quillorn::MainProbe::current_scene(*app) != quillorn::GameScene::MENU) {
                app->step_frame();
              }
              // The menu drawn, and its first choice focused a tenth of a second after it is
              // built, as a player waits before pressing.
              const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
              while (std::chrono::steady_clock::now() < until) {
                app->step_frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
            },
            [&] { app->post_event("enter"); },
            [&] {
              // A frame drawn, and not one of those readying the maze unseen.
              const unsigned long drawn = app->frames_drawn();
              const bool readying = app->warming_up();
              app->step_frame();
              return quillorn::MainProbe::current_scene(*app) == quillorn::GameScene::PLAYING &&
                     !readying && app->frames_drawn() > drawn;
            },
            [&] {
              app->request_redraw();
              app->step_frame();
            });
      });
}
