#pragma once
// Time from process start to the first drawn frame, measured the same way for the game and
// for the floor: each iteration starts a fresh copy of the benchmark's own program, which
// shows its first frame and reports through a pipe, then keeps drawing for a second and
// reports its peak resident memory (the still screen's footprint).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "measures.h"

extern char** environ;

namespace bench_support {

inline constexpr const char* STARTUP_CHILD_FLAG = "--startup-child";

// The child's side: `first_frame` builds the program and draws its first frame, then
// `next_frame` is called for a second.
inline int run_startup_child(int report_fd, const std::function<void()>& first_frame,
                             const std::function<void()>& next_frame) {
  first_frame();
  const char done = 'x';
  if (write(report_fd, &done, 1) != 1) return 1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (std::chrono::steady_clock::now() < until) next_frame();
  const long peak_kb = peak_resident_kb();
  return write(report_fd, &peak_kb, sizeof peak_kb) == sizeof peak_kb ? 0 : 1;
}

// The parent's side, one child per iteration; `peak_MB` is the largest child's peak.
inline void time_startups(benchmark::State& state) {
  std::string self(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", self.data(), self.size());
  self.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  long peak_kb = 0;
  std::vector<double> startup_ms;
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("pipe failed");
      break;
    }
    const std::string fd_text = std::to_string(fds[1]);
    char* argv[] = {self.data(), const_cast<char*>(STARTUP_CHILD_FLAG),
                    const_cast<char*>(fd_text.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("spawn failed");
      break;
    }
    close(fds[1]);
    char byte = 0;
    const bool reported = read(fds[0], &byte, 1) == 1;
    const auto end = std::chrono::steady_clock::now();
    long child_peak_kb = 0;
    if (read(fds[0], &child_peak_kb, sizeof child_peak_kb) == sizeof child_peak_kb) {
      peak_kb = std::max(peak_kb, child_peak_kb);
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!reported) {
      state.SkipWithError("no frame was drawn (is there a display?)");
      break;
    }
    const std::chrono::duration<double> took = end - start;
    state.SetIterationTime(took.count());
    startup_ms.push_back(took.count() * 1000.0);
  }
  state.counters["median_ms"] = percentile(startup_ms, 0.5);
  state.counters["min_ms"] = percentile(startup_ms, 0.0);
  state.counters["max_ms"] = percentile(startup_ms, 1.0);
  state.counters["peak_MB"] = static_cast<double>(peak_kb) / 1024.0;
}

// A benchmark program's main, which is also its start-up child's.
inline int startup_main(int argc, char** argv, const std::function<int(int)>& child) {
  if (argc == 3 && std::strcmp(argv[1], STARTUP_CHILD_FLAG) == 0) {
    return child(std::stoi(argv[2]));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench_support
