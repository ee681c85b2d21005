#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The whole content of a regular file of at most `max_size` bytes; nothing for anything else
// (no file, a folder, a FIFO, a device, a link to one, a larger file). Never waits for a
// writer, and reads to the end rather than to the size first seen: the file may be growing.
std::optional<std::string> read_regular_file(const std::filesystem::path& path,
                                             std::size_t max_size);

// Whether `path` names a regular file (through links): the player's data, to be kept.
bool is_regular_file(const std::filesystem::path& path);

}  // namespace engine
