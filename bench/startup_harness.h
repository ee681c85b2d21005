#pragma once
// Time from process start to the first picture and the first whole frame, measured the same
// way for the game and for the floor, with a warm shader cache and with an empty one: each
// iteration starts a fresh copy of the benchmark's own program, which reports through a pipe
// as it shows them, then keeps drawing for a second and reports its peak resident memory (the
// still screen's footprint).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "measures.h"

extern char** environ;

namespace bench_support {

inline constexpr const char* STARTUP_CHILD_FLAG = "--startup-child";
inline constexpr const char* GAME_START_CHILD_FLAG = "--game-start-child";

// The child's side: `first_picture` builds the program and puts its first picture in the
// window; `readying_frame` draws one frame and tells whether the program is still readying
// its first whole frame (never called for a program that draws the whole frame at once), each
// call timed; then `next_frame` is called for a second.
inline int run_startup_child(int report_fd, const std::function<void()>& first_picture,
                             const std::function<bool()>& readying_frame,
                             const std::function<void()>& next_frame) {
  first_picture();
  const char picture = 'p';
  if (write(report_fd, &picture, 1) != 1) return 1;
  double longest_ms = 0;
  for (bool readying = static_cast<bool>(readying_frame); readying;) {
    const auto start = std::chrono::steady_clock::now();
    readying = readying_frame();
    longest_ms =
        std::max(longest_ms,
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  const char frame = 'f';
  if (write(report_fd, &frame, 1) != 1) return 1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (std::chrono::steady_clock::now() < until) next_frame();
  const long peak_kb = peak_resident_kb();
  if (write(report_fd, &peak_kb, sizeof peak_kb) != sizeof peak_kb) return 1;
  return write(report_fd, &longest_ms, sizeof longest_ms) == sizeof longest_ms ? 0 : 1;
}

// The environment a child starts with: ours, with Mesa's shader cache in `cache_dir` when
// one is given (a fresh, empty folder: the first start after installing or after a Mesa
// update).
inline std::vector<std::string> child_environment(const std::string& cache_dir) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable) {
    if (!cache_dir.empty() && std::strncmp(*variable, "MESA_SHADER_CACHE", 17) == 0) continue;
    variables.emplace_back(*variable);
  }
  if (!cache_dir.empty()) variables.push_back("MESA_SHADER_CACHE_DIR=" + cache_dir);
  return variables;
}

// One child from its start to its reports; false when it drew nothing.
struct ChildStart {
  double picture_ms = 0;
  double frame_ms = 0;
  long peak_kb = 0;
  double longest_readying_ms = 0;  // the longest frame between the two
};
// Starts `self` as the child `flag` names, reporting on the pipe whose reading end is
// `report`; false when it could not be started.
inline bool spawn_child(const std::string& self, const char* flag, const std::string& cache_dir,
                        int& report, pid_t& pid) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const std::string fd_text = std::to_string(fds[1]);
  char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(flag),
                  const_cast<char*>(fd_text.c_str()), nullptr};
  std::vector<std::string> variables = child_environment(cache_dir);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  close(fds[1]);
  report = fds[0];
  return true;
}

inline bool start_child(const std::string& self, const std::string& cache_dir, ChildStart& out) {
  const auto start = std::chrono::steady_clock::now();
  int report = -1;
  pid_t pid = 0;
  if (!spawn_child(self, STARTUP_CHILD_FLAG, cache_dir, report, pid)) return false;
  const auto since_start = [start] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  };
  char byte = 0;
  bool reported = read(report, &byte, 1) == 1;
  out.picture_ms = since_start();
  reported = reported && read(report, &byte, 1) == 1;
  out.frame_ms = since_start();
  if (read(report, &out.peak_kb, sizeof out.peak_kb) != sizeof out.peak_kb) out.peak_kb = 0;
  if (read(report, &out.longest_readying_ms, sizeof out.longest_readying_ms) !=
      sizeof out.longest_readying_ms) {
    out.longest_readying_ms = 0;
  }
  close(report);
  int status = 0;
  waitpid(pid, &status, 0);
  return reported;
}

// This program's own path, to start copies of it.
inline std::string own_path() {
  std::string self(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", self.data(), self.size());
  self.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return self;
}

// Runs `child` on the shader cache it is to meet: with `cold`, a fresh, empty folder (the first
// start after installing or after a Mesa update), removed after; otherwise the usual one. False
// when the child failed or no folder could be made.
inline bool run_on_cache(bool cold, const std::function<bool(const std::string&)>& child) {
  if (!cold) return child("");
  std::string folder = "/tmp/quillorn-shader-cache-XXXXXX";
  if (!mkdtemp(folder.data())) return false;
  const bool ran = child(folder);
  std::filesystem::remove_all(folder);
  return ran;
}

// The parent's side, one child per iteration, timed to its first whole frame; `peak_MB` is
// the largest child's peak, `picture_*` the times to its first picture, `readying_frame_*`
// each child's longest frame in between. With the argument
// `cold` set each child meets an empty shader cache; otherwise the cache is warmed by one
// untimed start.
inline void time_startups(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  const std::string self = own_path();
  ChildStart child;
  if (!cold && !start_child(self, "", child)) {
    state.SkipWithError("no frame was drawn (is there a display?)");
    return;
  }
  long peak_kb = 0;
  std::vector<double> startup_ms;
  std::vector<double> picture_ms;
  std::vector<double> readying_ms;
  for (auto _ : state) {
    if (!run_on_cache(cold, [&](const std::string& cache_dir) {
          return start_child(self, cache_dir, child);
        })) {
      state.SkipWithError("no frame was drawn (is there a display, and room in /tmp?)");
      break;
    }
    peak_kb = std::max(peak_kb, child.peak_kb);
    state.SetIterationTime(child.frame_ms / 1000.0);
    startup_ms.push_back(child.frame_ms);
    picture_ms.push_back(child.picture_ms);
    readying_ms.push_back(child.longest_readying_ms);
  }
  state.counters["median_ms"] = percentile(startup_ms, 0.5);
  state.counters["min_ms"] = percentile(startup_ms, 0.0);
  state.counters["max_ms"] = percentile(startup_ms, 1.0);
  state.counters["picture_median_ms"] = percentile(picture_ms, 0.5);
  state.counters["picture_max_ms"] = percentile(picture_ms, 1.0);
  // The longest frame the window showed while the rest was readied: the player can act then.
  state.counters["readying_frame_median_ms"] = percentile(readying_ms, 0.5);
  state.counters["readying_frame_max_ms"] = percentile(readying_ms, 1.0);
  state.counters["peak_MB"] = static_cast<double>(peak_kb) / 1024.0;
}

// A game's start, from Enter on the menu: the child's side. `start` builds the game and brings
// it to the menu, `press` presses Enter there, `frame` runs one frame and tells whether the
// maze is on the window; `redraw_frame` draws one frame whatever changed. Reports the time
// from the press to the maze's first frame and the longest of the next FIRST_FRAMES frames.
inline constexpr int FIRST_FRAMES = 120;
inline int run_game_start_child(int report_fd, const std::function<void()>& start,
                                const std::function<void()>& press,
                                const std::function<bool()>& frame,
                                const std::function<void()>& redraw_frame) {
  start();
  const auto pressed = std::chrono::steady_clock::now();
  press();
  while (!frame()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const double to_maze_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pressed).count();
  double longest_ms = 0;
  for (int n = 0; n < FIRST_FRAMES; ++n) {
    const auto begun = std::chrono::steady_clock::now();
    redraw_frame();
    longest_ms =
        std::max(longest_ms,
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun)
                     .count());
  }
  const double report[] = {to_maze_ms, longest_ms};
  return write(report_fd, report, sizeof report) == sizeof report ? 0 : 1;
}

// The parent's side: one child per iteration, each on an empty shader cache with `cold` set,
// otherwise on one warmed by an untimed start.
inline void time_game_starts(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  const std::string self = own_path();
  const auto run = [&](const std::string& cache_dir, double(&report)[2]) {
    int fd = -1;
    pid_t pid = 0;
    if (!spawn_child(self, GAME_START_CHILD_FLAG, cache_dir, fd, pid)) return false;
    const bool read_all = read(fd, report, sizeof report) == sizeof report;
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    return read_all;
  };
  double report[2] = {};
  if (!cold && !run("", report)) {
    state.SkipWithError("the game did not start (is there a display?)");
    return;
  }
  std::vector<double> to_maze_ms;
  std::vector<double> longest_ms;
  for (auto _ : state) {
    if (!run_on_cache(cold, [&](const std::string& cache_dir) { return run(cache_dir, report); })) {
      state.SkipWithError("the game did not start (is there a display, and room in /tmp?)");
      break;
    }
    state.SetIterationTime(report[0] / 1000.0);
    to_maze_ms.push_back(report[0]);
    longest_ms.push_back(report[1]);
  }
  state.counters["to_maze_median_ms"] = percentile(to_maze_ms, 0.5);
  state.counters["to_maze_max_ms"] = percentile(to_maze_ms, 1.0);
  state.counters["longest_frame_median_ms"] = percentile(longest_ms, 0.5);
  state.counters["longest_frame_max_ms"] = percentile(longest_ms, 1.0);
}

// How every start-up benchmark runs: ten starts warm, ten cold.
inline void startup_runs(benchmark::internal::Benchmark* runs) {
  runs->ArgName("cold")
      ->Arg(0)
      ->Arg(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(10);
}

// A benchmark program's main, which is also its start-up child's and its game-start child's.
inline int startup_main(int argc, char** argv, const std::function<int(int)>& child,
                        const std::function<int(int)>& game_start_child = {}) {
  if (argc == 3 && std::strcmp(argv[1], STARTUP_CHILD_FLAG) == 0) {
    return child(std::stoi(argv[2]));
  }
  if (argc == 3 && game_start_child && std::strcmp(argv[1], GAME_START_CHILD_FLAG) == 0) {
    return game_start_child(std::stoi(argv[2]));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench_support
