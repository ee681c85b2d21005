#pragma once
// What the benchmarks read off a process and its frames, the game's and the floor's alike.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/resident_memory.h"

namespace bench_support {

// The process's peak resident memory so far (VmHWM), in kB; 0 where the system does not say.
inline long peak_resident_kb() { return std::max(0L, testing_support::status_kb("VmHWM")); }

// The value below which `fraction` of `values` lie (nearest rank).
inline double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  const auto nth = values.begin() + static_cast<std::ptrdiff_t>(fraction * (values.size() - 1));
  std::nth_element(values.begin(), nth, values.end());
  return *nth;
}

// The window a benchmark opens: 800 x 600, the first run's, or the size QUILLORN_BENCH_WINDOW
// gives as WIDTHxHEIGHT; fullscreen on the display (of that size) when QUILLORN_BENCH_FULLSCREEN
// is 1. The game and the floor alike.
struct WindowSize {
  int width = 800;
  int height = 600;
  bool fullscreen = false;
};
inline WindowSize bench_window_size() {
  WindowSize size;
  if (const char* asked = std::getenv("QUILLORN_BENCH_WINDOW")) {
    std::sscanf(asked, "%dx%d", &size.width, &size.height);
  }
  const char* fullscreen = std::getenv("QUILLORN_BENCH_FULLSCREEN");
  size.fullscreen = fullscreen && std::string(fullscreen) == "1";
  return size;
}

}  // namespace bench_support
