#pragma once
// The process's resident memory now, as the system counts it.
#include <fstream>
#include <string>

namespace testing_support {

// VmRSS in kB; -1 where the system does not say.
inline long resident_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace testing_support
