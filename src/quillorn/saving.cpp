/*
 * Works out the folder's path from the environment at each call; it neither creates the folder nor
 * checks that it exists.
 */
#include "quillorn/saving.h"

#include <cstdlib>
#include <string>

namespace quillorn {

std::optional<std::filesystem::path> player_data_folder() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home && data_home[0] == '/') return std::filesystem::path(data_home) / "quillorn";
  const char* home = std::getenv("HOME");
  if (!home || !*home) return std::nullopt;
  return std::filesystem::path(home) / ".local/share/quillorn";
}

}  // namespace quillorn
