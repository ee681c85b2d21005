#pragma once

#include <string_view>

namespace quillorn {

// The scenes of the game's state machine; only compared, never stored or shown.
enum class GameScene : int {
  TITLE = 1,
  MENU = 2,
  RANKING_FROM_MENU = 3,
  VERSION = 4,
  CREATING_MAP = 5,
  PLAYING = 6,
  FINISHED = 7,
  OVERVIEW = 8,
  INPUT_NAME = 9,
  RANKING = 10,
  GIVE_UP = 11,
  // Laid over PLAYING while the game is paused.
  PAUSED = 12,
  // The keys and buttons, reached from the menu.
  CONTROLS = 13,
};

// The member's name, for diagnostics and placeholders.
std::string_view scene_name(GameScene scene);

}  // namespace quillorn
