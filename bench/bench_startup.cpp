// Time from process start to the first drawn frame: each iteration starts a fresh process
// that builds the game, draws one frame and reports through a pipe.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "quillorn/main.h"

extern char** environ;

namespace {

constexpr const char* CHILD_FLAG = "--startup-child";

int run_child(int report_fd) {
  quillorn::Main app;
  app.step_frame();
  const char done = 'x';
  return write(report_fd, &done, 1) == 1 ? 0 : 1;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  std::string self(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", self.data(), self.size());
  self.resize(length > 0 ? length : 0);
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
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!reported) {
      state.SkipWithError("the game did not draw a frame (is there a display?)");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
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
