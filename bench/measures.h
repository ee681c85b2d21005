#pragma once
// What the benchmarks read off a process and its frames, the game's and the floor's alike.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace bench_support {

// A figure of /proc/self/status ("VmHWM", "VmRSS"), in kB; 0 where the system does not say.
inline long process_status_kb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return 0;
}

// The process's peak resident memory so far, in kB.
inline long peak_resident_kb() { return process_status_kb("VmHWM"); }

// The value below which `fraction` of `values` lie (nearest rank).
inline double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  const auto nth = values.begin() + static_cast<std::ptrdiff_t>(fraction * (values.size() - 1));
  std::nth_element(values.begin(), nth, values.end());
  return *nth;
}

}  // namespace bench_support
