#include "engine/platform/browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace engine {

bool is_web_address(const std::string& url) {
  // Nothing that an opener could read as an option or a local file.
  const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  return scheme && url.find_first_of(" \t\r\n") == std::string::npos;
}

void open_in_browser(const std::string& url, const Reporter& report) {
  if (!is_web_address(url)) {
    report("not a web address, not opened: " + url);
    return;
  }
  std::string program = "xdg-open";
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  if (const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ)) {
    if (error == ENOENT) {
      report("cannot open " + url + ": " + program + " was not found (install xdg-utils)");
    } else {
      report("cannot start the browser (" + program + "): " + std::strerror(error));
    }
    return;
  }
  // Reaped in the background, so the game never waits for the browser.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace engine
