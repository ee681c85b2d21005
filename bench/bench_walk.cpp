// Frame times while walking: a fixed walk of steps and turns, with real key presses, through
// a fixed maze of each size in both locations. Reports the median and the 90th percentile,
// on a quiet machine and with a second process keeping one core busy (busy:1), and the
// scale the game chose for the 3D view meanwhile (it draws fewer pixels when frames run late).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench_probe.h"
#include "callgrind.h"
#include "support/maze_path.h"

extern char** environ;

namespace quillorn {
namespace {

// Cells walked away from the start, and again up to the goal: the two ends of a maze are
// where its lamps are.
constexpr std::size_t LEG_CELLS = 30;
constexpr std::uint32_t MAZE_SEED = 1;

// Wall-clock frame times on a shared machine vary by a quarter from run to run. Counted
// instructions do not: with QUILLORN_PROFILE_FRAMES=N the walk stops after N frames, and
// under callgrind (`make profile`) only those frames are counted.
std::size_t profiled_frames() {
  const char* value = std::getenv("QUILLORN_PROFILE_FRAMES");
  return value ? std::strtoul(value, nullptr, 10) : 0;
}

class Walker {
 public:
  explicit Walker(Main& app) : app_(app), frame_limit_(profiled_frames()) {}

  // Turns the shorter way towards `to`, then steps onto it.
  void walk(LPoint2i to) {
    Player& player = MainProbe::player(app_);
    const LVector2i want{to.x - player.position.x, to.y - player.position.y};
    while (!(direction_vector(player.direction) == want)) {
      const bool right = direction_vector(turn(player.direction, 1)) == want;
      act(right ? SDLK_RIGHT : SDLK_LEFT);
    }
    act(SDLK_UP);
  }
  // Every frame drawn so far, in milliseconds.
  const std::vector<double>& frame_ms() const { return frame_ms_; }
  // The scale each of those frames drew the 3D view at (1: the window's resolution).
  const std::vector<double>& scales() const { return scales_; }
  bool done() const { return frame_limit_ > 0 && frame_ms_.size() >= frame_limit_; }

 private:
  // A key press, then frames until its step or turn is over.
  void act(SDL_Keycode key) {
    testing_support::push_key_events(key);
    frame();
    while (MainProbe::key_pressed(app_) && !done()) frame();
  }
  void frame() {
    if (frame_limit_ > 0 && frame_ms_.empty()) CALLGRIND_START_INSTRUMENTATION;
    const auto start = std::chrono::steady_clock::now();
    app_.step_frame();
    frame_ms_.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    scales_.push_back(app_.drawn_scale());
    if (done()) {
      CALLGRIND_STOP_INSTRUMENTATION;
      CALLGRIND_DUMP_STATS;
    }
  }

  Main& app_;
  const std::size_t frame_limit_;
  std::vector<double> frame_ms_;
  std::vector<double> scales_;
};

Direction facing(LPoint2i from, LPoint2i to) {
  const LVector2i step{to.x - from.x, to.y - from.y};
  Direction d = Direction::NORTH;
  while (!(direction_vector(d) == step)) d = turn(d, 1);
  return d;
}

// A second process that keeps one core busy from construction to destruction, and in any
// case for no more than two minutes.
class BusyCore {
 public:
  BusyCore() {
    char timeout[] = "timeout";
    char limit[] = "120";
    char shell[] = "sh";
    char flag[] = "-c";
    char loop[] = "while :; do :; done";
    char* argv[] = {timeout, limit, shell, flag, loop, nullptr};
    if (posix_spawnp(&pid_, "timeout", nullptr, nullptr, argv, environ) != 0) pid_ = 0;
  }
  ~BusyCore() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  BusyCore(const BusyCore&) = delete;
  BusyCore& operator=(const BusyCore&) = delete;
  bool running() const { return pid_ > 0; }

 private:
  pid_t pid_ = 0;
};

void BM_Walk(benchmark::State& state) {
  const auto map_size = state.range(0);
  const auto location = state.range(1);
  const bench_support::BenchFolder folder(R"({"map_size": )" + std::to_string(map_size) +
                                          R"(, "location": )" + std::to_string(location) + "}");
  Main app;
  app.step_frame();
  MainProbe::enter(app, GameScene::PLAYING, MAZE_SEED);
  // Warm up: textures reach the GPU and the software renderer compiles its shader variants.
  for (int i = 0; i < 30; ++i) app.request_redraw(), app.step_frame();
  // Motion follows the frame time: a fixed one makes every run the same frames.
  app.clock().set_fixed_dt(1.0 / 60.0);
  const std::vector<LPoint2i> path = testing_support::path_to_goal(MainProbe::map(app));
  std::optional<BusyCore> busy;
  if (state.range(2) != 0) {
    busy.emplace();
    if (!busy->running()) state.SkipWithError("the busy process did not start");
  }
  for (auto _ : state) {
    Walker walker(app);
    const std::size_t n = path.size();
    for (std::size_t i = 1; i < n && !walker.done(); ++i) {
      // The middle of a long path is skipped: the walk goes on from LEG_CELLS before the goal.
      if (i == LEG_CELLS + 1 && n > 2 * LEG_CELLS + 1) {
        i = n - LEG_CELLS;
        MainProbe::player(app).set_start_position(path[i - 1], facing(path[i - 1], path[i]));
      }
      walker.walk(path[i]);
    }
    std::vector<double> frames = walker.frame_ms();
    double total = 0;
    for (double ms : frames) total += ms;
    state.SetIterationTime(total / 1000.0);
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["median_ms"] = bench_support::percentile(frames, 0.5);
    state.counters["p90_ms"] = bench_support::percentile(frames, 0.9);
    state.counters["max_ms"] = *std::max_element(frames.begin(), frames.end());
    // The resolution the game chose while walking.
    std::vector<double> scales = walker.scales();
    state.counters["scale_min"] = *std::min_element(scales.begin(), scales.end());
    state.counters["scale_median"] = bench_support::percentile(scales, 0.5);
  }
  // The whole process, one walk in it: its start-up, the maze and the walk.
  state.counters["peak_MB"] = static_cast<double>(bench_support::peak_resident_kb()) / 1024.0;
}
// One walk per process (`make bench` starts one per maze size and location), as the game
// opens one window per run.
BENCHMARK(BM_Walk)
    ->ArgNames({"size", "location", "busy"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// Back to the title after a game, as a player goes: from the ranking, with Enter. The frame
// that shows the title builds its maze anew, and its pictures, given up while the game was
// played, must be ready by then. Each iteration plays a little of a 13 x 13 maze
// underground, then stands a second on the ranking.
void BM_ReturnToTitle(benchmark::State& state) {
  const bench_support::BenchFolder folder(R"({"map_size": 0, "location": 1})");
  Main app;
  app.step_frame();
  app.clock().set_fixed_dt(1.0 / 60.0);
  std::vector<double> returns;
  for (auto _ : state) {
    MainProbe::enter(app, GameScene::PLAYING, MAZE_SEED);
    for (int i = 0; i < 30; ++i) app.request_redraw(), app.step_frame();
    MainProbe::leave_for(app, GameScene::RANKING);
    for (int i = 0; i < 60; ++i) app.step_frame();
    testing_support::push_key_events(SDLK_RETURN);
    double longest = 0;
    do {
      const auto start = std::chrono::steady_clock::now();
      app.step_frame();
      longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - start)
                                      .count());
    } while (MainProbe::current_scene(app) != GameScene::TITLE);
    state.SetIterationTime(longest / 1000.0);
    returns.push_back(longest);
  }
  state.counters["median_ms"] = bench_support::percentile(returns, 0.5);
  state.counters["max_ms"] = *std::max_element(returns.begin(), returns.end());
}
BENCHMARK(BM_ReturnToTitle)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillorn
