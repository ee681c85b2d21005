// Time from process start to the first drawn frame: each iteration starts a fresh process
// that builds the game, draws one frame and reports through a pipe. The child then shows the
// title for a second more and reports its peak resident memory: the title's footprint.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "bench_probe.h"
#include "quillorn/main.h"

extern char** environ;

namespace {

constexpr const char* CHILD_FLAG = "--startup-child";

int run_child(int report_fd) {
  quillorn::Main app;
  app.step_frame();
  const char done = 'x';
  if (write(report_fd, &done, 1) != 1) return 1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (std::chrono::steady_clock::now() < until) app.step_frame();
  const long peak_kb = bench_support::peak_resident_kb();
  return write(report_fd, &peak_kb, sizeof peak_kb) == sizeof peak_kb ? 0 : 1;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  std::string self(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", self.data(), self.size());
  self.resize(length > 0 ? length : 0);
  long title_peak_kb = 0;
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) state.SkipWithError("pipe failed");
    const std::string fd_text = std::to_string(fds[1]);
    char* argv[] = {self.data(), const_cast<char*>(CHILD_FLAG), const_cast<char*>(fd_text.c_str()),
                    nullptr};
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
    long peak_kb = 0;
    if (read(fds[0], &peak_kb, sizeof peak_kb) == sizeof peak_kb) {
      title_peak_kb = std::max(title_peak_kb, peak_kb);
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!reported) {
      state.SkipWithError("the game did not draw a frame (is there a display?)");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.counters["title_peak_MB"] = static_cast<double>(title_peak_kb) / 1024.0;
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], CHILD_FLAG) == 0) return run_child(std::stoi(argv[2]));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
