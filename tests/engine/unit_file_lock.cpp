// The lock copies of the game take turns under: one holder at a time, a bounded wait, and
// nothing held (rather than a hang or a link followed) where it cannot be.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "engine/files/file_lock.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

TEST(FileLock, OneHolderAtATimeAndABoundedWait) {
  const testing_support::TempDir dir;
  const auto file = dir.path() / ".config.json.lock";
  std::optional<FileLock> first(std::in_place, file);
  ASSERT_TRUE(first->is_held());
  const auto before = std::chrono::steady_clock::now();
  const FileLock second(file, 100ms);
  EXPECT_FALSE(second.is_held()) << "held by the first";
  EXPECT_GE(std::chrono::steady_clock::now() - before, 100ms) << "it waited";
  first.reset();
  EXPECT_TRUE(FileLock(file, 100ms).is_held()) << "free once the first is gone";
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(FileLock, NoLockThroughALinkOrWhereNoFileCanBeMade) {
  const testing_support::TempDir dir;
  const auto target = dir.path() / "elsewhere";
  const auto link = dir.path() / ".config.json.lock";
  std::filesystem::create_symlink(target, link);
  EXPECT_FALSE(FileLock(link, 10ms).is_held());
  EXPECT_FALSE(std::filesystem::exists(target)) << "no file made at the link's end";
  EXPECT_FALSE(FileLock(dir.path() / "missing" / "x.lock", 10ms).is_held());
}

}  // namespace
}  // namespace engine
