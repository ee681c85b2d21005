// The safe writer: what a program writes for its user replaces the old file whole or not at
// all, keeps its owner, never follows a planted link into another file and tells what went
// wrong.
#include "engine/files/safe_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <variant>

namespace engine {

namespace {

namespace fs = std::filesystem;

// The file a path leads to through its links, or what stops it: a link that cannot be read
// (failed) or a loop of them (link_loop).
std::variant<fs::path, WriteResult> follow_links(fs::path path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::error_code error;
    const fs::path next = fs::read_symlink(path, error);
    if (error) return WriteResult::failed;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return WriteResult::link_loop;
}

bool write_all(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n =
        ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool out_of_room(int error) { return error == ENOSPC || error == EDQUOT; }

// For a folder that takes no new file: the file rewritten through its own descriptor. The
// room is taken first, so a full disk fails before anything of the old text is lost.
WriteResult write_in_place(int fd, const std::string& text) {
  if (const int error = ::posix_fallocate(fd, 0, static_cast<off_t>(text.size()))) {
    // A file system without the call: the old file is at least as large as most new ones.
    if (error != EOPNOTSUPP && error != EINVAL) {
      return out_of_room(error) ? WriteResult::no_room : WriteResult::failed;
    }
  }
  const bool written = write_all(fd, text) &&
                       ::ftruncate(fd, static_cast<off_t>(text.size())) == 0 && ::fsync(fd) == 0;
  return written ? WriteResult::written : WriteResult::failed;
}

// The temporary name of a write of `target`: a dot, the file's name, a dot and six letters or
// digits (mkostemp's).
std::string temporary_pattern(const fs::path& target) {
  // Built piece by piece: GCC 12's optimiser warns falsely about "." + string.
  std::string name = ".";
  name += target.filename().string();
  name += ".XXXXXX";
  return name;
}

bool is_temporary_of(const std::string& name, const std::string& pattern) {
  const std::size_t fixed = pattern.size() - 6;
  if (name.size() != pattern.size() || name.compare(0, fixed, pattern, 0, fixed) != 0) return false;
  return std::all_of(name.begin() + static_cast<long>(fixed), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A new temporary file beside `target`, locked for as long as it is open: a writer killed
// mid-write leaves it unlocked, which is how a later write knows it for a leftover. -1 (errno
// set) when none can be made.
int make_locked_temporary(const fs::path& folder, const fs::path& target, std::string& temp) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    temp = (folder / temporary_pattern(target)).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // Between its making and its locking another writer may have taken it for a leftover.
    struct stat opened {
    }, named{};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &opened) == 0 &&
        ::lstat(temp.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
        opened.st_dev == named.st_dev) {
      return fd;
    }
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

// Removes the temporary files of `target` that writers killed mid-write left in `folder`: plain
// files of this user's that no running writer holds locked, never through a link.
void remove_leftover_temporaries(const fs::path& folder, const fs::path& target) {
  const std::string pattern = temporary_pattern(target);
  std::error_code error;
  int looked_at = 0;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (++looked_at > 10'000) break;  // a folder of the player's, not a crowd
    const fs::path leftover = it->path();
    if (!is_temporary_of(leftover.filename().string(), pattern)) continue;
    const int fd = ::open(leftover.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {
    }, named{};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(leftover.c_str(), &named) == 0 &&
        named.st_ino == opened.st_ino && named.st_dev == opened.st_dev) {
      ::unlink(leftover.c_str());
    }
    ::close(fd);
  }
}

// The old file's owner and group on the new one, where this user may give them: root may, and
// anyone may keep their own user and a group they belong to.
bool take_owner(int fd, const struct stat& old) {
  return ::fchown(fd, old.st_uid, old.st_gid) == 0 ||
         ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
}

// Do two regular files hold the same bytes? Read side by side, whatever their size.
bool same_bytes(const fs::path& a, const fs::path& b) {
  const int fa = ::open(a.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  const int fb = ::open(b.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  struct stat sa {
  }, sb{};
  bool same = fa >= 0 && fb >= 0 && ::fstat(fa, &sa) == 0 && ::fstat(fb, &sb) == 0 &&
              S_ISREG(sa.st_mode) && S_ISREG(sb.st_mode) && sa.st_size == sb.st_size;
  char ba[65536], bb[65536];
  for (off_t at = 0; same && at < sa.st_size;) {
    const ssize_t got = ::pread(fa, ba, sizeof ba, at);
    same = got > 0 && ::pread(fb, bb, static_cast<std::size_t>(got), at) == got &&
           std::memcmp(ba, bb, static_cast<std::size_t>(got)) == 0;
    at += got;
  }
  if (fa >= 0) ::close(fa);
  if (fb >= 0) ::close(fb);
  return same;
}

// Keeps the file at `target` (open as `old_fd`) as `keep`: a second name for the same file
// where the file system allows, a copy otherwise. An earlier copy is only taken as it is when
// it holds the same bytes; another file of that name is never replaced.
WriteResult keep_beside(const fs::path& target, int old_fd, const fs::path& keep) {
  if (::link(target.c_str(), keep.c_str()) == 0) return WriteResult::written_old_kept;
  if (errno == EEXIST) {
    return same_bytes(target, keep) ? WriteResult::written_old_kept : WriteResult::old_not_kept;
  }
  // No hard links here (or not this file's): a copy, from a file that may be larger than any
  // the game reads.
  const int in = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return WriteResult::old_not_kept;
  struct stat status {};
  ::fstat(old_fd, &status);
  const int out = ::open(keep.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         status.st_mode & 0666);
  bool copied = out >= 0;
  bool full = false;
  char buffer[65536];
  for (ssize_t got = 0; copied && (got = ::read(in, buffer, sizeof buffer)) != 0;) {
    copied = got > 0 && ::write(out, buffer, static_cast<std::size_t>(got)) == got;
    full = !copied && out_of_room(errno);
  }
  copied = copied && ::fsync(out) == 0;
  if (out >= 0) copied = ::close(out) == 0 && copied;
  ::close(in);
  if (copied) return WriteResult::written_old_kept;
  if (out >= 0) ::unlink(keep.c_str());
  return full ? WriteResult::no_room : WriteResult::old_not_kept;
}

}  // namespace

WriteResult write_file_safely(const fs::path& path, const std::string& text,
                              const std::string& keep_suffix, fs::path* written_to) {
  const auto followed = follow_links(path);
  if (const auto* stopped = std::get_if<WriteResult>(&followed)) return *stopped;
  const fs::path* target = &std::get<fs::path>(followed);
  if (written_to) *written_to = *target;

  // The file as it is: only a regular file with its owner's write bit is replaced, and only by
  // whoever may open it for writing (root too honours a missing write bit here).
  int old_fd = -1;
  mode_t mode = 0;
  struct stat old {};
  if (::lstat(target->c_str(), &old) == 0) {
    if (!S_ISREG(old.st_mode) || (old.st_mode & S_IWUSR) == 0) return WriteResult::left_alone;
    old_fd = ::open(target->c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (old_fd < 0) return WriteResult::failed;
    // The game must read its own file next time, whatever else the player allowed.
    mode = (old.st_mode & 07777) | S_IRUSR | S_IWUSR;
  } else if (errno == ENOENT) {
    mode = ::umask(0);
    ::umask(mode);
    mode = 0666 & ~mode;
  } else {
    return WriteResult::failed;
  }
  struct CloseOld {
    int fd;
    ~CloseOld() {
      if (fd >= 0) ::close(fd);
    }
  } close_old{old_fd};

  // A file its program could not read is still its user's: it stays beside the new one.
  WriteResult done = WriteResult::written;
  if (!keep_suffix.empty() && old_fd >= 0) {
    done = keep_beside(*target, old_fd, fs::path(*target) += keep_suffix);
    if (done != WriteResult::written_old_kept) return done;
  }

  // A new file of a name no one else can have taken: a planted file or link in its place
  // makes it another name, never a write through it.
  const fs::path folder = target->has_parent_path() ? target->parent_path() : ".";
  std::string temp;
  const int fd = make_locked_temporary(folder, *target, temp);
  if (fd < 0) {
    if (out_of_room(errno)) return WriteResult::no_room;
    if (old_fd < 0) return WriteResult::failed;
    const WriteResult in_place = write_in_place(old_fd, text);
    return in_place == WriteResult::written ? done : in_place;
  }
  // Set before the mode, which a change of owner can clear.
  if (old_fd >= 0) take_owner(fd, old);
  // Flushed to disk before the rename, so a crash leaves either the old file or the new one;
  // renamed while still locked, so that no other game takes it for a leftover.
  errno = 0;
  bool written = ::fchmod(fd, mode) == 0 && write_all(fd, text) && ::fsync(fd) == 0;
  const bool full = !written && out_of_room(errno);
  written = written && ::rename(temp.c_str(), target->c_str()) == 0;
  ::close(fd);  // flushed already: nothing of the new file waits on it
  if (written) {
    // The rename itself lasts only once the folder is on disk.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    remove_leftover_temporaries(folder, *target);
    return done;
  }
  ::unlink(temp.c_str());
  return full ? WriteResult::no_room : WriteResult::failed;
}

void remove_write_leftovers(const fs::path& path) {
  const auto followed = follow_links(path);
  const auto* target = std::get_if<fs::path>(&followed);
  if (!target) return;
  remove_leftover_temporaries(target->has_parent_path() ? target->parent_path() : ".", *target);
}

}  // namespace engine
