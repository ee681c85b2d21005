#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillorn/sight.h"

namespace quillorn {
namespace {

// A maze drawn row by row from the north ('#' a wall), as cells without nodes.
MazeMap maze(const std::vector<std::string>& rows_from_north) {
  MazeMap map;
  Config config;
  const int height = static_cast<int>(rows_from_north.size());
  for (int y = 0; y < height; ++y) {
    const std::string& row = rows_from_north[height - 1 - y];
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      Block block(nullptr, {x, y});
      if (row[x] == '#') block.set_wall(config);
      map.insert(cell_key({x, y}), std::move(block));
    }
  }
  return map;
}

// Render units of a cell's centre.
osg::Vec2d centre(int x, int y) { return osg::Vec2d(2.0 * x, 2.0 * y); }

const MazeMap MAZE = maze({
    "#######",
    "#.....#",
    "#.###.#",
    "#.#.#.#",
    "#.###.#",
    "#.....#",
    "#######",
});

TEST(SightGrid, WallsHideWhatLiesBehindThem) {
  SightGrid sight(MAZE);
  // From the south-west corner of the ring, looking all round.
  const std::vector<bool> seen = sight.cells_in_sight(centre(1, 1), {}, 180);
  const auto in_sight = [&](int x, int y) { return bool(seen[sight.index({x, y})]); };
  // Along both corridors to their far walls.
  for (int x = 0; x <= 6; ++x) EXPECT_TRUE(in_sight(x, 1)) << x;
  for (int y = 0; y <= 6; ++y) EXPECT_TRUE(in_sight(1, y)) << y;
  // The inner block's outer faces, but not the closed cell in its middle nor the far side.
  EXPECT_TRUE(in_sight(2, 2));
  EXPECT_FALSE(in_sight(3, 3));
  EXPECT_FALSE(in_sight(5, 5));
  EXPECT_FALSE(in_sight(5, 3));
  EXPECT_FALSE(in_sight(6, 6));
}

TEST(SightGrid, FieldOfViewAndAnEyeInsideAWall) {
  SightGrid sight(MAZE);
  // Looking east along the south corridor, 30 degrees either side: nothing to the west.
  const std::vector<bool> east = sight.cells_in_sight(centre(2, 1), {1, 0}, 30);
  EXPECT_TRUE(east[sight.index({6, 1})]);
  EXPECT_FALSE(east[sight.index({0, 1})]);
  EXPECT_FALSE(east[sight.index({1, 3})]);
  // An eye backed into the west wall still sees out of it, along the corridor.
  const std::vector<bool> backed = sight.cells_in_sight(centre(0, 1), {1, 0}, 30);
  EXPECT_TRUE(backed[sight.index({0, 1})]);
  EXPECT_TRUE(backed[sight.index({6, 1})]);
  EXPECT_FALSE(backed[sight.index({3, 3})]);
}

}  // namespace
}  // namespace quillorn
