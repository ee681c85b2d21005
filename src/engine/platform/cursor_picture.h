#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A pointer's picture as SDL_image reads it (an .ico, a .png), with its hot spot: the first
// pixel from the top that is at least half opaque, the tip of a pointing hand or arrow.
struct CursorPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows top first, four bytes a pixel
  int hot_x = 0;
  int hot_y = 0;

  std::uint8_t alpha(int x, int y) const { return rgba[4 * (y * width + x) + 3]; }
};

// Nothing, and the reason in `error`, when the file cannot be read as a picture.
std::optional<CursorPicture> read_cursor_picture(const std::filesystem::path& file,
                                                 std::string& error);

}  // namespace engine
