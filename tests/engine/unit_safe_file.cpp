// The safe writer on its own, as any program would use it: the kept copy takes the suffix it
// is given, a link is written through to its end, and what is left alone stays as it was.
// The settings file's tests hold the full table of file-system cases.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/files/safe_file.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SafeFile, WritesKeepsAndFollowsAsAsked) {
  testing_support::TempDir dir;
  const fs::path file = dir.path() / "save.dat";
  std::ofstream(file) << "old";
  fs::create_directory(dir.path() / "sub");
  fs::create_symlink("sub/real.dat", dir.path() / "link.dat");

  EXPECT_EQ(write_file_safely(file, "new", ".bak"), WriteResult::written_old_kept);
  EXPECT_EQ(contents(file), "new");
  EXPECT_EQ(contents(dir.path() / "save.dat.bak"), "old");

  fs::path written_to;
  EXPECT_EQ(write_file_safely(dir.path() / "link.dat", "through", {}, &written_to),
            WriteResult::written);
  EXPECT_EQ(written_to, dir.path() / "sub/real.dat");
  EXPECT_EQ(contents(written_to), "through");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.dat"));

  // A loop of links: nothing written, the path handed back untouched.
  fs::create_symlink("b.dat", dir.path() / "a.dat");
  fs::create_symlink("a.dat", dir.path() / "b.dat");
  written_to = "unchanged";
  EXPECT_EQ(write_file_safely(dir.path() / "a.dat", "x", {}, &written_to), WriteResult::failed);
  EXPECT_EQ(written_to, "unchanged");

  // No write bit for its owner: the user's to keep, root or not.
  ::chmod(file.c_str(), 0444);
  EXPECT_EQ(write_file_safely(file, "newer"), WriteResult::left_alone);
  EXPECT_EQ(contents(file), "new");
  // Nothing left behind but what was asked for.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 6);  // save.dat, save.dat.bak, sub, link.dat, a.dat, b.dat
}

}  // namespace
}  // namespace engine
