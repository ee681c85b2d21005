/*
 * Pins the numbers behind the game's enums and the tables indexed by them, because saved record
 * keys are built from those numbers and turning is arithmetic on them. The tests share no state
 * and compare results with literals, so a reordered enum fails here.
 */
#include <gtest/gtest.h>

#include "quillorn/config.h"
#include "quillorn/constants.h"

namespace quillorn {
namespace {

TEST(Constants, RecordsKeysAreTheDecimalValues) {
  EXPECT_EQ(records_key(MapSize::ELEMENTARY, Location::ABOVE_GROUND, Hints::WITH_HINTS), "0_0_0");
  EXPECT_EQ(records_key(MapSize::LARGE, Location::UNDERGROUND, Hints::WITHOUT_HINTS), "3_1_1");
  // The last part varies fastest: 4 sizes x 2 locations x 2 hints give 16 keys.
  const std::vector<std::string> expected{"0_0_0", "0_0_1", "0_1_0", "0_1_1", "1_0_0", "1_0_1",
                                          "1_1_0", "1_1_1", "2_0_0", "2_0_1", "2_1_0", "2_1_1",
                                          "3_0_0", "3_0_1", "3_1_0", "3_1_1"};
  EXPECT_EQ(canonical_records_keys(), expected);
}

TEST(Constants, Tables) {
  EXPECT_EQ(map_size_cells(MapSize::LARGE), (LPoint2i{63, 63}));
  EXPECT_EQ(map_size_cells(MapSize::ELEMENTARY), (LPoint2i{13, 13}));
  EXPECT_EQ(direction_vector(Direction::NORTH), (LVector2i{0, 1}));
  EXPECT_EQ(direction_vector(Direction::EAST), (LVector2i{1, 0}));
  EXPECT_EQ(direction_vector(Direction::WEST), (LVector2i{-1, 0}));
  // The generator excludes WEST by drawing from [0, 3): it must be last.
  EXPECT_EQ(to_int(Direction::WEST), 3);
}

TEST(Constants, TurnsStayInRange) {
  EXPECT_EQ(turn(Direction::NORTH, -1), Direction::WEST);
  EXPECT_EQ(turn(Direction::WEST, 1), Direction::NORTH);
  EXPECT_EQ(turn(Direction::EAST, 2), Direction::WEST);
  // Negative sums must wrap too: SOUTH is 2, and 2 - 6 = -4 is a multiple of 4, hence NORTH, 0.
  EXPECT_EQ(turn(Direction::SOUTH, -6), Direction::NORTH);
}

// The package is versioned from the build; the version screen shows the game's constant.
TEST(Constants, VersionIsThePackagesVersion) { EXPECT_EQ(VERSION, QUILLORN_PROJECT_VERSION); }

TEST(Constants, EnumFromIntRejectsOutsideValues) {
  EXPECT_EQ(enum_from_int<MapSize>(3), MapSize::LARGE);
  // LARGE is the last size, so 4 is the first value outside.
  EXPECT_FALSE(enum_from_int<MapSize>(4));
  EXPECT_FALSE(enum_from_int<Hints>(-1));
}

}  // namespace
}  // namespace quillorn
