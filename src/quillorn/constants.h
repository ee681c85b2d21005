#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quillorn {

inline constexpr std::string_view PRODUCT_NAME = "Quillorn";
// The command's name, which begins every line the game prints.
inline constexpr std::string_view PROGRAM_NAME = "quillorn";
inline constexpr std::string_view VERSION = "1.0.5.0";
inline constexpr std::string_view COPYRIGHT = "Copyright (C) 2026 The Quillorn developers";
inline constexpr std::string_view CONF_FILE_PATH = "config.json";

// The integer values are stored in config.json and form the records keys: never renumber.
enum class MapSize : int { ELEMENTARY = 0, SMALL = 1, MEDIUM = 2, LARGE = 3 };
enum class Location : int { ABOVE_GROUND = 0, UNDERGROUND = 1 };
enum class Hints : int { WITH_HINTS = 0, WITHOUT_HINTS = 1 };
// Clockwise; WEST must stay last (the maze generator draws from [0, 3) to exclude it).
enum class Direction : int { NORTH = 0, EAST = 1, SOUTH = 2, WEST = 3 };

// How many members each enumeration has; they run from 0 without gaps.
template <class E>
inline constexpr int enum_size = 0;
template <>
inline constexpr int enum_size<MapSize> = 4;
template <>
inline constexpr int enum_size<Location> = 2;
template <>
inline constexpr int enum_size<Hints> = 2;
template <>
inline constexpr int enum_size<Direction> = 4;

template <class E>
constexpr int to_int(E value) {
  return static_cast<int>(value);
}

// The member with that value, or nothing when the value is outside the enumeration.
template <class E>
constexpr std::optional<E> enum_from_int(long long value) {
  if (value < 0 || value >= enum_size<E>) return std::nullopt;
  return static_cast<E>(value);
}

struct LPoint2i {
  int x;
  int y;
  constexpr bool operator==(const LPoint2i&) const = default;
};
using LVector2i = LPoint2i;

// Cells along x and y, indexed by MapSize.
inline constexpr std::array<LPoint2i, 4> MAP_SIZE_LIST{{{13, 13}, {23, 23}, {43, 43}, {63, 63}}};
// One grid step, indexed by Direction: north is +y, east is +x.
inline constexpr std::array<LVector2i, 4> DIRECTION_VECTORS{{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};

// The line that tells the player how to go on, on every screen that waits for Enter.
inline constexpr const char* PRESS_ENTER = "[Enter] キーを押してください";

// Cells are two world units apart: the centre of cell (x, y) lies at (2x, 2y), its walls one
// unit either side.
inline constexpr double CELL_SIZE = 2.0;
struct CellCentre {
  double x;
  double y;
};
inline constexpr CellCentre cell_centre(LPoint2i cell) {
  return {CELL_SIZE * cell.x, CELL_SIZE * cell.y};
}

inline constexpr LPoint2i map_size_cells(MapSize size) { return MAP_SIZE_LIST[to_int(size)]; }
inline constexpr LVector2i direction_vector(Direction d) { return DIRECTION_VECTORS[to_int(d)]; }

// `value` wrapped into 0 to count - 1, for rows of choices that go round: one before the
// first is the last.
constexpr int wrap_index(int value, int count) { return (value % count + count) % count; }

// Quarter turns: +1 is right, -1 left, +2 the opposite; the result is always 0 to 3.
constexpr Direction turn(Direction from, int quarter_turns) {
  return static_cast<Direction>(wrap_index(to_int(from) + quarter_turns, 4));
}

}  // namespace quillorn
