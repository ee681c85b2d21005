/*
 * Loads an image file through SDL_image, repacks it as RGBA rows without gaps and picks the hot
 * spot from the alpha values. If loading or converting fails, SDL's message goes into `error` and
 * nothing is returned.
 */
#include "engine/platform/cursor_picture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

namespace engine {

std::optional<CursorPicture> read_cursor_picture(const std::filesystem::path& file,
                                                 std::string& error) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) {
    error = IMG_GetError();
    return std::nullopt;
  }
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!converted) {
    error = SDL_GetError();
    return std::nullopt;
  }
  CursorPicture picture;
  picture.width = converted->w;
  picture.height = converted->h;
  picture.rgba.resize(4 * static_cast<std::size_t>(picture.width * picture.height));
  SDL_LockSurface(converted);
  // Copied row by row because a surface's pitch may be larger than the 4 * width bytes that a row
  // takes in `rgba`.
  for (int y = 0; y < picture.height; ++y) {
    std::memcpy(picture.rgba.data() + 4 * y * picture.width,
                static_cast<const std::uint8_t*>(converted->pixels) + y * converted->pitch,
                4 * static_cast<std::size_t>(picture.width));
  }
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  // If no pixel reaches alpha 128, the hot spot stays at (0, 0).
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (picture.alpha(x, y) >= 128) {
        picture.hot_x = x;
        picture.hot_y = y;
        return picture;
      }
    }
  }
  return picture;
}

}  // namespace engine
