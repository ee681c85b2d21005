/*
 * Catches what ALSA and libwayland report and holds the latest line of each until the game asks
 * for it. The installed handlers format a message, clean it and store it under a mutex; taking it
 * empties the slot. A separate path points file descriptor 2 at a memory file while a callback
 * runs, then cleans the first line found there in the same way.
 */
#include "engine/events/library_messages.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

namespace engine {

namespace {

struct Said {
  std::mutex mutex;
  // Indexed by the number of the Library value, so a new enumerator needs a larger array.
  std::array<std::string, 2> last;
};

Said& said() {
  static Said instance;
  return instance;
}

void keep(Library library, std::string text) {
  text = plain_library_line(std::move(text));
  // A message with nothing left after cleaning must not wipe out one still waiting to be taken.
  if (text.empty()) return;
  std::lock_guard lock(said().mutex);
  said().last[static_cast<size_t>(library)] = std::move(text);
}

std::string formatted(const char* format, va_list arguments) {
  std::array<char, 512> buffer{};
  std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
  return buffer.data();
}

// ALSA's error handler: called as printf is, after the place in ALSA's sources.
void from_alsa(const char*, int, const char*, int error, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = formatted(format, arguments);
  va_end(arguments);
  // Either sign works: -2 and 2 give the same system text, and 0 adds none.
  if (error != 0) text += std::string(": ") + std::strerror(error < 0 ? -error : error);
  keep(Library::alsa, std::move(text));
}

void from_wayland(const char* format, va_list arguments) {
  keep(Library::wayland, formatted(format, arguments));
}

// The library's function, from the library when it is installed. The library stays loaded
// for the process, so that the handler given to it is the one the game's other libraries
// find when they load it themselves.
void* library_function(const char* library, const char* function) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  return handle ? dlsym(handle, function) : nullptr;
}

}  // namespace

std::string plain_library_line(std::string text) {
  // "[a.c:12] Error: busy" followed by more lines becomes "Error: busy" once the bracket goes,
  // then "busy".
  text = text.substr(0, text.find('\n'));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.starts_with('[')) {
    const size_t end = text.find("] ");
    if (end != std::string::npos) text.erase(0, end + 2);
  }
  for (const char* level : {"error: ", "warning: ", "note: "}) {
    if (strncasecmp(text.c_str(), level, std::strlen(level)) == 0)
      text.erase(0, std::strlen(level));
  }
  return text;
}

void take_over_library_messages() {
  // The static's initialiser runs once, even when threads race to make the first call.
  static const bool done = [] {
    using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (void* set = library_function("libasound.so.2", "snd_lib_error_set_handler"))
      reinterpret_cast<int (*)(AlsaHandler)>(set)(from_alsa);
    using WaylandHandler = void (*)(const char*, va_list);
    if (void* set = library_function("libwayland-client.so.0", "wl_log_set_handler_client"))
      reinterpret_cast<void (*)(WaylandHandler)>(set)(from_wayland);
    return true;
  }();
  (void)done;
}

std::string take_library_message(Library library) {
  std::lock_guard lock(said().mutex);
  return std::exchange(said().last[static_cast<size_t>(library)], std::string());
}

std::string first_line_written_to_stderr(const std::function<void()>& work) {
  // Text buffered before the work would otherwise land in the memory file.
  std::fflush(stderr);
  const int caught = memfd_create("stderr", MFD_CLOEXEC);
  const int saved = caught < 0 ? -1 : fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved < 0) {
    if (caught >= 0) close(caught);
    work();
    return {};
  }
  dup2(caught, STDERR_FILENO);
  struct Restore {
    int saved;
    ~Restore() {
      // Flushed while descriptor 2 is still the memory file; this also runs when the work throws.
      std::fflush(stderr);
      dup2(saved, STDERR_FILENO);
      close(saved);
    }
  };
  try {
    const Restore restore{saved};
    work();
  } catch (...) {
    close(caught);
    throw;
  }
  std::array<char, 1024> text{};
  // Read from offset 0, because the writes moved the offset that both descriptors share.
  const ssize_t length = pread(caught, text.data(), text.size() - 1, 0);
  close(caught);
  if (length <= 0) return {};
  return plain_library_line(std::string(text.data(), static_cast<size_t>(length)));
}

}  // namespace engine
