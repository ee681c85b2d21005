#pragma once
// The process's memory as the system counts it, read from /proc/self/status.
#include <fstream>
#include <string>
#include <string_view>

namespace testing_support {

// The value of one `field` of the status ("VmRSS", "VmHWM"), in kB; -1 where the system does
// not say.
inline long status_kb(std::string_view field) {
  std::ifstream status("/proc/self/status");
  const std::string key = std::string(field) + ":";
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  }
  return -1;
}

// Resident now (VmRSS).
inline long resident_kb() { return status_kb("VmRSS"); }

}  // namespace testing_support
