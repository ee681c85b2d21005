/*
 * Reads a file through a descriptor checked after opening, so the type and size tested belong to
 * the very file that is read.
 */
#include "engine/files/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

std::optional<std::string> read_regular_file(const std::filesystem::path& path,
                                             std::size_t max_size) {
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> content;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
      static_cast<std::size_t>(status.st_size) <= max_size) {
    std::string text;
    char buffer[65536];
    ssize_t got = 0;
    // The limit is tested again as the text grows, so a growing file overshoots it by at most one
    // buffer.
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() <= max_size) {
      text.append(buffer, static_cast<std::size_t>(got));
    }
    // A failed read leaves got at -1, and the partial text is dropped rather than returned.
    if (got == 0 && text.size() <= max_size) content = std::move(text);
  }
  ::close(fd);
  return content;
}

bool is_regular_file(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace engine
