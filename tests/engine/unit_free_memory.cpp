#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/free_memory.h"

namespace engine {
namespace {

long resident_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// What a game leaves when it ends: many small blocks let go of, one kept above them, so that
// the heap cannot simply shrink from its top.
TEST(FreeMemory, WhatWasLetGoOfStopsBeingResident) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "only glibc's allocator is asked";
#elif defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's allocator keeps freed memory on purpose";
#endif
  constexpr std::size_t BLOCK = 64 * 1024;  // under the allocator's threshold for mapping
  constexpr std::size_t BLOCKS = 1024;      // 64 MB in all
  std::vector<std::unique_ptr<char[]>> blocks;
  for (std::size_t i = 0; i < BLOCKS; ++i) {
    blocks.emplace_back(new char[BLOCK]);
    std::memset(blocks.back().get(), 1, BLOCK);  // resident
  }
  const std::unique_ptr<char[]> kept(new char[BLOCK]);
  std::memset(kept.get(), 1, BLOCK);
  blocks.clear();
  const long before = resident_kb();
  give_back_free_memory();
  const long after = resident_kb();
  ASSERT_GT(before, 0);
  EXPECT_LT(after, before - 32 * 1024)
      << "resident " << before << " kB before, " << after << " kB after";
}

}  // namespace
}  // namespace engine
