#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace testing_support {

// What may stand where a game's file should be and is no file it can read: each made at
// `path`, which must not exist yet.
struct OddFile {
  const char* what;
  std::function<void(const std::filesystem::path&)> make;
};

inline std::vector<OddFile> odd_files() {
  return {
      {"a file larger than any the game writes",
       [](const auto& path) {
         write_file(path, R"({"map_size": 2, "pad": ")" + std::string(17 << 20, ' ') + R"("})");
       }},
      {"a FIFO (nobody writes to it)", [](const auto& path) { ::mkfifo(path.c_str(), 0600); }},
      {"a link to an endless device",
       [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); }},
      {"a folder", [](const auto& path) { std::filesystem::create_directory(path); }},
  };
}

}  // namespace testing_support
