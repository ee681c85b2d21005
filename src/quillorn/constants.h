#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "quillorn/tables.h"

namespace quillorn {

inline constexpr std::string_view PRODUCT_NAME = "Quillorn";

// A picture and where it stands on aspect2d (an Image's measures).
struct PicturePlace {
  std::string_view file;
  double scale_x, scale_z, x, z;
};
// The title's picture, also shown before the first frame in the window where the title has it.
inline constexpr PicturePlace TITLE_PICTURE{"images/title.png", 1.0, 0.4, 0.0, 0.5};
// The command's name, which begins every line the game prints.
inline constexpr std::string_view PROGRAM_NAME = "quillorn";
inline constexpr std::string_view VERSION = "1.0.5.0";
inline constexpr std::string_view COPYRIGHT = "Copyright (C) 2026 The Quillorn developers";
inline constexpr std::string_view CONF_FILE_PATH = "config.json";
// Beside it: what the settings file has no place for (the window now; later the key bindings
// and the language).
inline constexpr std::string_view PREFERENCES_FILE_PATH = "preferences.json";

// The integer values are stored in config.json and form the records keys: never renumber.
enum class MapSize : int { ELEMENTARY = 0, SMALL = 1, MEDIUM = 2, LARGE = 3 };
enum class Location : int { ABOVE_GROUND = 0, UNDERGROUND = 1 };
enum class Hints : int { WITH_HINTS = 0, WITHOUT_HINTS = 1 };
// Clockwise; WEST must stay last (the maze generator draws from [0, 3) to exclude it).
enum class Direction : int { NORTH = 0, EAST = 1, SOUTH = 2, WEST = 3 };

struct LPoint2i {
  int x;
  int y;
  constexpr bool operator==(const LPoint2i&) const = default;
};
using LVector2i = LPoint2i;

// One table per enumeration, a row per member in the order of their values (checked below):
// a new member is its enumerator, its row and its assets.

// A maze size: its cells along x and y. Its words on the menu and the ranking are in texts.h.
struct MapSizeRow {
  MapSize value;
  LPoint2i cells;
};
inline constexpr std::array MAP_SIZES{
    MapSizeRow{MapSize::ELEMENTARY, {13, 13}},
    MapSizeRow{MapSize::SMALL, {23, 23}},
    MapSizeRow{MapSize::MEDIUM, {43, 43}},
    MapSizeRow{MapSize::LARGE, {63, 63}},
};
// A choice of the menu's other selectors.
template <class E>
struct ChoiceRow {
  E value;
};
inline constexpr std::array LOCATIONS{
    ChoiceRow<Location>{Location::ABOVE_GROUND},
    ChoiceRow<Location>{Location::UNDERGROUND},
};
inline constexpr std::array HINTS{
    ChoiceRow<Hints>{Hints::WITH_HINTS},
    ChoiceRow<Hints>{Hints::WITHOUT_HINTS},
};
// A heading and its grid step: north is +y, east is +x.
struct DirectionRow {
  Direction value;
  LVector2i step;
};
inline constexpr std::array DIRECTIONS{
    DirectionRow{Direction::NORTH, {0, 1}},
    DirectionRow{Direction::EAST, {1, 0}},
    DirectionRow{Direction::SOUTH, {0, -1}},
    DirectionRow{Direction::WEST, {-1, 0}},
};

static_assert(table::in_value_order(MAP_SIZES, &MapSizeRow::value) &&
              table::in_value_order(LOCATIONS, &ChoiceRow<Location>::value) &&
              table::in_value_order(HINTS, &ChoiceRow<Hints>::value) &&
              table::in_value_order(DIRECTIONS, &DirectionRow::value));

// How many members each enumeration has; they run from 0 without gaps.
template <class E>
inline constexpr int enum_size = 0;
template <>
inline constexpr int enum_size<MapSize> = static_cast<int>(MAP_SIZES.size());
template <>
inline constexpr int enum_size<Location> = static_cast<int>(LOCATIONS.size());
template <>
inline constexpr int enum_size<Hints> = static_cast<int>(HINTS.size());
template <>
inline constexpr int enum_size<Direction> = static_cast<int>(DIRECTIONS.size());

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

// Cells along x and y, indexed by MapSize.
inline constexpr auto MAP_SIZE_LIST = table::column(MAP_SIZES, &MapSizeRow::cells);
// One grid step, indexed by Direction.
inline constexpr auto DIRECTION_VECTORS = table::column(DIRECTIONS, &DirectionRow::step);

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
  return static_cast<Direction>(wrap_index(to_int(from) + quarter_turns, enum_size<Direction>));
}

}  // namespace quillorn
