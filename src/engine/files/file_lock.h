#pragma once

#include <chrono>
#include <filesystem>

namespace engine {

// An advisory lock on a lock file, held while the object lives: copies of the program that
// read, merge and write one file take turns. The lock file is made when missing (this user's
// only, never through a link) and stays; the lock goes with the process if it dies.
class FileLock {
 public:
  // Waits at most `patience` for copies that hold it; after that, or where no lock file can
  // be made (a read-only folder), the object holds nothing and the caller goes on alone.
  explicit FileLock(const std::filesystem::path& lock_file,
                    std::chrono::milliseconds patience = std::chrono::milliseconds(2000));
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool is_held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace engine
