// The safe writer as any program would use it: what a folder may hold where the file should
// be, the copy kept beside it on request, and the folder that takes no new file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/safe_file.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::as_ordinary_user;
using testing_support::entries_of;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

TEST(SafeFile, WritesKeepsAndFollowsAsAsked) {
  TempDir dir;
  const fs::path file = dir.path() / "save.dat";
  write_file(file, "old");
  fs::create_directory(dir.path() / "sub");
  fs::create_symlink("sub/real.dat", dir.path() / "link.dat");

  EXPECT_EQ(write_file_safely(file, "new", ".bak"), WriteResult::written_old_kept);
  EXPECT_EQ(read_file(file), "new");
  EXPECT_EQ(read_file(dir.path() / "save.dat.bak"), "old");

  fs::path written_to;
  EXPECT_EQ(write_file_safely(dir.path() / "link.dat", "through", {}, &written_to),
            WriteResult::written);
  EXPECT_EQ(written_to, dir.path() / "sub/real.dat");
  EXPECT_EQ(read_file(written_to), "through");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.dat"));

  // A loop of links: nothing written, the path handed back untouched.
  fs::create_symlink("b.dat", dir.path() / "a.dat");
  fs::create_symlink("a.dat", dir.path() / "b.dat");
  written_to = "unchanged";
  EXPECT_EQ(write_file_safely(dir.path() / "a.dat", "x", {}, &written_to), WriteResult::link_loop);
  EXPECT_EQ(written_to, "unchanged");

  // No write bit for its owner: the user's to keep, root or not.
  ::chmod(file.c_str(), 0444);
  EXPECT_EQ(write_file_safely(file, "newer"), WriteResult::left_alone);
  EXPECT_EQ(read_file(file), "new");
  EXPECT_EQ(entries_of(dir.path()), (std::vector<std::string>{"a.dat", "b.dat", "link.dat",
                                                              "save.dat", "save.dat.bak", "sub"}));
}

// What a folder may hold where the file should be, each case with the write's result and
// what must hold afterwards. Nothing but the file itself is ever created or replaced.
TEST(SafeFile, HostileAndUnluckyFolders) {
  struct Case {
    const char* name;
    bool needs_root;
    std::function<void(const fs::path&)> make;
    WriteResult result;
    std::function<void(const fs::path&)> check;
  };
  const std::string text = "{\"new\": true}\n";
  int held = -1;  // a running writer's lock on its temporary file
  const std::vector<Case> cases = {
      {"a FIFO", false,
       [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "save.dat").c_str(), 0644), 0); },
       WriteResult::left_alone,
       [](const fs::path& d) { EXPECT_TRUE(fs::is_fifo(fs::symlink_status(d / "save.dat"))); }},
      {"a folder", false, [](const fs::path& d) { fs::create_directory(d / "save.dat"); },
       WriteResult::left_alone,
       [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "save.dat")); }},
      {"a link to a device", true,
       [](const fs::path& d) {
         ASSERT_EQ(::mknod((d / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
         fs::create_symlink("null", d / "save.dat");
       },
       WriteResult::left_alone,
       [](const fs::path& d) {
         EXPECT_TRUE(fs::is_character_file(fs::symlink_status(d / "null")));
         EXPECT_TRUE(fs::is_symlink(d / "save.dat"));
       }},
      {"a dangling link", false,
       [](const fs::path& d) {
         fs::create_directory(d / "sub");
         fs::create_symlink("sub/target.dat", d / "save.dat");
       },
       WriteResult::written,
       [&](const fs::path& d) {
         fs::path written_to;
         write_file_safely(d / "save.dat", text, {}, &written_to);
         EXPECT_EQ(written_to, d / "sub" / "target.dat") << "the file named as it is";
         EXPECT_TRUE(fs::is_symlink(d / "save.dat"));
         EXPECT_EQ(read_file(d / "sub" / "target.dat"), text);
         EXPECT_EQ(entries_of(d / "sub"), std::vector<std::string>{"target.dat"});
       }},
      {"a link into a missing folder", false,
       [](const fs::path& d) { fs::create_symlink("nowhere/target.dat", d / "save.dat"); },
       WriteResult::failed,
       [](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(d / "save.dat"));
         EXPECT_FALSE(fs::exists(d / "nowhere"));
       }},
      {"a loop of links", false,
       [](const fs::path& d) {
         fs::create_symlink("loop.dat", d / "save.dat");
         fs::create_symlink("save.dat", d / "loop.dat");
       },
       WriteResult::link_loop,
       [](const fs::path& d) {
         EXPECT_EQ(entries_of(d), (std::vector<std::string>{"loop.dat", "save.dat"}));
       }},
      {"no folder at all", false, [](const fs::path& d) { fs::remove(d); }, WriteResult::failed,
       [](const fs::path& d) { EXPECT_FALSE(fs::exists(d)); }},
      // A killed writer leaves its temporary file; the next write removes such files of this
      // user's, but not one a running writer holds, not a link and not what only looks alike.
      {"temporaries left by killed writers", false,
       [&](const fs::path& d) {
         write_file(d / "save.dat", "{}");
         write_file(d / ".save.dat.AbC123", "{\n  \"map");
         write_file(d / ".save.dat.zzzzzz", std::string(100000, ' '));
         write_file(d / "victim.txt", "victim");
         fs::create_symlink("victim.txt", d / ".save.dat.LiNk00");
         write_file(d / ".save.dat.Locked", "a running writer's");
         held = ::open((d / ".save.dat.Locked").c_str(), O_RDONLY | O_CLOEXEC);
         ASSERT_EQ(::flock(held, LOCK_EX), 0);
         write_file(d / ".save.dat.toolong1", "not ours");
         write_file(d / "save.dat.abcdef", "not ours");
       },
       WriteResult::written,
       [&](const fs::path& d) {
         ::close(std::exchange(held, -1));
         EXPECT_EQ(entries_of(d), (std::vector<std::string>{".save.dat.LiNk00", ".save.dat.Locked",
                                                            ".save.dat.toolong1", "save.dat",
                                                            "save.dat.abcdef", "victim.txt"}));
         EXPECT_EQ(read_file(d / "victim.txt"), "victim");
       }},
      {"another user's temporary", true,
       [](const fs::path& d) {
         write_file(d / ".save.dat.0ther1", "nobody's");
         ASSERT_EQ(::chown((d / ".save.dat.0ther1").c_str(), 65534, 65534), 0);
       },
       WriteResult::written,
       [](const fs::path& d) { EXPECT_TRUE(fs::exists(d / ".save.dat.0ther1")); }},
      // Root saving a user's file leaves it the user's.
      {"another user's file, written by root", true,
       [](const fs::path& d) {
         write_file(d / "save.dat", "{}");
         ASSERT_EQ(::chown((d / "save.dat").c_str(), 65534, 65534), 0);
         ASSERT_EQ(::chmod((d / "save.dat").c_str(), 0640), 0);
       },
       WriteResult::written,
       [&](const fs::path& d) {
         struct stat status {};
         ASSERT_EQ(::stat((d / "save.dat").c_str(), &status), 0);
         EXPECT_EQ(status.st_uid, 65534u);
         EXPECT_EQ(status.st_gid, 65534u);
         EXPECT_EQ(status.st_mode & 07777, 0640u);
         EXPECT_EQ(read_file(d / "save.dat"), text);
       }},
      // The program must read its own file next time, whatever else the user allowed.
      {"a file only its owner may write", false,
       [](const fs::path& d) {
         write_file(d / "save.dat", "{}");
         ASSERT_EQ(::chmod((d / "save.dat").c_str(), 0200), 0);
       },
       WriteResult::written,
       [](const fs::path& d) {
         struct stat status {};
         ASSERT_EQ(::stat((d / "save.dat").c_str(), &status), 0);
         EXPECT_EQ(status.st_mode & 07777, 0600u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needs_root && geteuid() != 0) {
      std::cout << "[ SKIPPED  ] " << c.name << ": needs root\n";
      continue;
    }
    TempDir dir;
    const fs::path folder = dir.path() / "data";
    fs::create_directory(folder);
    c.make(folder);
    EXPECT_EQ(write_file_safely(folder / "save.dat", text), c.result);
    c.check(folder);
  }
}

// The file there is kept beside the new one under one name, never over another file of that
// name, and never lost to a write that cannot keep it.
TEST(SafeFile, AKeptCopyIsNeverLostOrOverwritten) {
  TempDir dir;
  const auto path = dir.path() / "save.dat";
  const auto kept = dir.path() / "save.dat.old";
  // Kept under the name, then written; an earlier copy with the same bytes is taken as it is.
  for (int round = 0; round < 2; ++round) {
    write_file(path, "broken");
    EXPECT_EQ(write_file_safely(path, "new", ".old"), WriteResult::written_old_kept);
    EXPECT_EQ(read_file(kept), "broken");
    EXPECT_EQ(read_file(path), "new");
  }
  // Another file under that name: neither is touched, nothing is written.
  write_file(path, "other");
  EXPECT_EQ(write_file_safely(path, "new", ".old"), WriteResult::old_not_kept);
  EXPECT_EQ(read_file(kept), "broken");
  EXPECT_EQ(read_file(path), "other");
  // A folder that takes no new file cannot keep it: the file stays as it was.
  fs::remove(kept);
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  EXPECT_EQ(as_ordinary_user<WriteResult>([&] { return write_file_safely(path, "new", ".old"); }),
            WriteResult::old_not_kept);
  EXPECT_EQ(read_file(path), "other");
  EXPECT_EQ(entries_of(dir.path()), std::vector<std::string>{"save.dat"});
}

// A folder that takes no new file, with a file that may be written: rewritten in place,
// shorter or longer than before.
TEST(SafeFile, AFolderThatTakesNoNewFileIsWrittenInPlace) {
  TempDir dir;
  const auto path = dir.path() / "save.dat";
  for (const std::string& old_text : {std::string(5000, 'x'), std::string("{}")}) {
    SCOPED_TRACE(old_text.size());
    const std::string text = "written over " + std::to_string(old_text.size());
    fs::permissions(dir.path(), fs::perms::owner_all);
    write_file(path, old_text);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    EXPECT_EQ(as_ordinary_user<WriteResult>([&] { return write_file_safely(path, text); }),
              WriteResult::written);
    EXPECT_EQ(read_file(path), text);
    EXPECT_EQ(entries_of(dir.path()), std::vector<std::string>{"save.dat"});
  }
}

}  // namespace
}  // namespace engine
