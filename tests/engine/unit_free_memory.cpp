#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/platform/free_memory.h"
#include "support/resident_memory.h"

namespace engine {
namespace {

using testing_support::resident_kb;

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
