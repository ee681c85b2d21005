/*
 * Turns picture files into SDL cursors on first request and serves them from a map after that. A
 * failure is stored as null, so the same file is not tried again.
 */
#include "engine/platform/cursors.h"

#include <SDL2/SDL.h>

#include "engine/assets/loader.h"
#include "engine/platform/cursor_picture.h"

namespace engine {

Cursors::~Cursors() {
  for (const auto& [file, cursor] : made_) {
    if (cursor) SDL_FreeCursor(cursor);
  }
}

void Cursors::set(const std::string& file) {
  // The name is kept even if its picture fails and the default pointer is shown.
  current_ = file;
  if (file.empty()) {
    SDL_SetCursor(SDL_GetDefaultCursor());
    return;
  }
  auto [it, made] = made_.try_emplace(file, nullptr);
  if (made) it->second = make(file);
  // A picture that cannot be read leaves the default pointer.
  SDL_SetCursor(it->second ? it->second : SDL_GetDefaultCursor());
}

SDL_Cursor* Cursors::make(const std::string& file) const {
  const auto path = loader_.find(file);
  if (!path) return nullptr;
  std::string error;
  auto picture = read_cursor_picture(*path, error);
  if (!picture) {
    loader_.report_failure(file, "cannot be read: " + error);
    return nullptr;
  }
  // The surface borrows the pixels of `picture`, which must therefore live until the surface is
  // freed. The cursor gets its own copy.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(picture->rgba.data(), picture->width, picture->height, 32,
                                         4 * picture->width, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, picture->hot_x, picture->hot_y);
  SDL_FreeSurface(surface);
  return cursor;
}

}  // namespace engine
