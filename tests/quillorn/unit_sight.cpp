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

namespace quillorn {
namespace {

TEST(SightGrid, AWallTheNearPlaneClipsHidesNothing) {
  SightGrid sight(MAZE);
  // In the south corridor, looking north at the inner block's face a short step away.
  const osg::Vec2d eye(2.0 * 3, 2.0 * 1 + 0.3);
  const auto seen_from = [&](double near) {
    return sight.cells_in_sight(eye, {0, 1}, 30, NearPlane{{0, 1, 0}, 1.0, near});
  };
  // The face is 0.7 ahead: beyond a near plane of 0.5 it hides the closed cell behind.
  EXPECT_FALSE(seen_from(0.5)[sight.index({3, 3})]);
  EXPECT_FALSE(sight.walls_seen_through()[sight.index({3, 2})]);
  // A near plane of 1 clips the face away: the cell behind shows, as does the floor under
  // the clipped wall.
  EXPECT_TRUE(seen_from(1.0)[sight.index({3, 3})]);
  EXPECT_TRUE(sight.walls_seen_through()[sight.index({3, 2})]);
}

TEST(SightGrid, AFaceSeenNearlyEdgeOnIsNotMissedBetweenRays) {
  SightGrid sight(MAZE);
  // An eye a hair north of the south wall's face plane, in the south corridor, looking east:
  // the face of the wall row below shows in windows far narrower than the rays' spacing.
  const osg::Vec2d eye(2.0 * 1, 2.0 * 1 - 1.0 + 0.002);
  const std::vector<bool> seen = sight.cells_in_sight(eye, {1, 0}, 30);
  for (int x = 2; x <= 5; ++x) EXPECT_TRUE(seen[sight.index({x, 0})]) << x;
}

}  // namespace
}  // namespace quillorn
