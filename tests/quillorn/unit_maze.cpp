/*
 * Checks the maze from its cells up to whole generated maps. Each maze is built from settings and
 * a random source: fixed and scripted sources force known walls, while recording sources expose
 * how many draws were asked for and with what bounds. Walls stand on the border and on posts at
 * even coordinates, and each post closes one neighbouring cell chosen by one draw. The last test
 * repeats those draws from the same seed to predict the wall count, and floods the map to show
 * that no open cell is cut off.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

#include "quillorn/block.h"
#include "quillorn/map_creator.h"
#include "support/random_sources.h"

namespace quillorn {
namespace {

using testing_support::FixedSource;
using testing_support::RecordingSource;
using testing_support::ScriptedSource;

Config settings(MapSize size, Hints hints = Hints::WITH_HINTS) {
  Config config;
  config.map_size = size;
  config.hints = hints;
  return config;
}

// The source is taken by reference, so a caller can read what was recorded afterwards or go on
// drawing from the same sequence.
MazeMap make_maze(MapSize size, RandomSource& random) {
  return map_creator::get_map(nullptr, settings(size), random);
}

bool walled(const MazeMap& map, int x, int y) { return map.at(LPoint2i{x, y}).wall().has_value(); }

TEST(MazeMap, CellsInRowOrderWithDistinctKeys) {
  FixedSource zero(0);
  const MazeMap map = make_maze(MapSize::ELEMENTARY, zero);
  ASSERT_EQ(map.size(), 169u);
  std::vector<LPoint2i> order;
  for (const Block& block : map) order.push_back(block.pos);
  EXPECT_EQ(order.front(), (LPoint2i{0, 0}));
  EXPECT_EQ(order[1], (LPoint2i{1, 0}));
  EXPECT_EQ(order[13], (LPoint2i{0, 1}));
  EXPECT_EQ(order.back(), (LPoint2i{12, 12}));
  EXPECT_EQ(cell_key({1, 12}), "1_12");
  EXPECT_EQ(cell_key({11, 2}), "11_2");
  EXPECT_EQ(map.at("12_3").pos, (LPoint2i{12, 3}));
  EXPECT_TRUE(map.at(LPoint2i{1, 1}).is_start);
  EXPECT_TRUE(map.at(LPoint2i{11, 11}).is_goal);
  // An elementary maze is 13 cells wide, so x ends at 12 and a key beyond it finds null.
  EXPECT_EQ(map.find("13_0"), nullptr);
}

TEST(MazeMap, WallModelByQuarterAndBorder) {
  struct Case {
    MapSize size;
    Hints hints;
    LPoint2i cell;
    const char* model;
  };
  using enum MapSize;
  constexpr Hints with = Hints::WITH_HINTS;
  constexpr Hints without = Hints::WITHOUT_HINTS;
  // The middle index counts as the upper half: of 13 cells 5 is low and 6 high, of 63 cells 30 is
  // low and 31 high. Bricks 1 to 4 run low-low, low x with high y, high-high, high x with low y.
  // Concrete replaces them on the border when hints are on.
  const Case cases[] = {
      {ELEMENTARY, with, {0, 0}, "concrete_wall"},
      {ELEMENTARY, with, {5, 5}, "brick_wall_1"},
      {ELEMENTARY, with, {5, 6}, "brick_wall_2"},
      {ELEMENTARY, with, {6, 6}, "brick_wall_3"},
      {ELEMENTARY, with, {6, 5}, "brick_wall_4"},
      {ELEMENTARY, with, {12, 7}, "concrete_wall"},
      {ELEMENTARY, without, {0, 0}, "brick_wall_1"},
      {ELEMENTARY, without, {0, 12}, "brick_wall_2"},
      {ELEMENTARY, without, {12, 12}, "brick_wall_3"},
      {ELEMENTARY, without, {12, 0}, "brick_wall_4"},
      {LARGE, with, {30, 30}, "brick_wall_1"},
      {LARGE, with, {31, 31}, "brick_wall_3"},
      {SMALL, without, {11, 10}, "brick_wall_4"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wall_model_name(settings(c.size, c.hints), c.cell), c.model)
        << c.cell.x << "," << c.cell.y;
  }
}

TEST(MazeMap, ACellKeepsItsFirstWall) {
  Block block(nullptr, {5, 6});
  EXPECT_FALSE(block.wall());
  EXPECT_FALSE(block.colored_floor);
  EXPECT_FALSE(block.is_start || block.is_goal || block.has_been_here);
  block.set_wall(settings(MapSize::ELEMENTARY));
  ASSERT_TRUE(block.wall());
  const engine::NodePath first = *block.wall();
  // In a large maze (5, 6) lies in the low-low quarter and would get brick 1 instead of brick 2,
  // so a second wall would be a different one.
  block.set_wall(settings(MapSize::LARGE));
  EXPECT_EQ(engine::NodePath(*block.wall()), first);
}

TEST(MapCreator, FixedSourcesDrawStraightWalls) {
  // Always north: walls up every even column from y = 2, one corridor along y = 1.
  FixedSource north(0);
  const MazeMap columns = make_maze(MapSize::ELEMENTARY, north);
  // Always east: walls along every even row from x = 2, one corridor along x = 1.
  FixedSource east(1);
  const MazeMap rows = make_maze(MapSize::ELEMENTARY, east);
  for (int a = 1; a <= 11; ++a) {
    for (int b = 1; b <= 11; ++b) {
      // One formula serves both maps because they mirror each other: the rows map is asked with x
      // and y swapped. Posts stand at 2, 4 ... 10 and each closes the cell after it, so a wall
      // runs unbroken from 2 to 11.
      EXPECT_EQ(walled(columns, a, b), a % 2 == 0 && b >= 2) << a << "," << b;
      EXPECT_EQ(walled(rows, b, a), a % 2 == 0 && b >= 2) << b << "," << a;
    }
  }
  EXPECT_FALSE(walled(columns, 1, 2));  // the start's north neighbour
}

TEST(MapCreator, OneDrawPerPostInMapOrder) {
  RecordingSource small;
  make_maze(MapSize::ELEMENTARY, small);
  std::vector<int> expected;
  // Five rows of five posts. The first post of a row may also knock west and draws from 4; the
  // others draw from 3.
  for (int row = 0; row < 5; ++row) expected.insert(expected.end(), {4, 3, 3, 3, 3});
  EXPECT_EQ(small.bounds, expected);

  RecordingSource large;
  make_maze(MapSize::LARGE, large);
  // Posts stand at 2 to 60 in steps of 2 on each axis, so 30 x 30 = 900 draws.
  EXPECT_EQ(large.bounds.size(), 900u);
  // A second maze continues the same sequence rather than starting it again.
  make_maze(MapSize::LARGE, large);
  EXPECT_EQ(large.bounds.size(), 1800u);
}

TEST(MapCreator, KnocksFollowTheDraws) {
  // Post (2, 2) knocks west: (1, 2) closes, (2, 1) stays open.
  ScriptedSource west({3});
  const MazeMap a = make_maze(MapSize::ELEMENTARY, west);
  EXPECT_TRUE(walled(a, 1, 2));
  EXPECT_FALSE(walled(a, 2, 1));
  // Post (4, 2) knocks north and (4, 4) south into the same cell: walled once, and the
  // neighbouring rooms stay open around the free-standing piece.
  std::vector<int> script(25, 2);  // everything south ...
  // Draws go row by row, five posts to a row: index 1 is (4, 2) and index 6, left at south, is (4,
  // 4).
  script[1] = 0;                   // ... but (4, 2) north
  ScriptedSource twice(script);
  const MazeMap b = make_maze(MapSize::ELEMENTARY, twice);
  EXPECT_TRUE(walled(b, 4, 3));
  EXPECT_FALSE(walled(b, 3, 3));
  EXPECT_FALSE(walled(b, 5, 3));
}

// Every cell reachable from (1, 1) through open cells.
std::set<std::pair<int, int>> reachable(const MazeMap& map) {
  std::set<std::pair<int, int>> seen{{1, 1}};
  std::deque<LPoint2i> queue{{1, 1}};
  while (!queue.empty()) {
    const LPoint2i cell = queue.front();
    queue.pop_front();
    for (const LVector2i step : DIRECTION_VECTORS) {
      const LPoint2i next{cell.x + step.x, cell.y + step.y};
      const Block* block = map.find(cell_key(next));
      // The null test comes first, for steps off the map. A cell is marked when queued, so it is
      // queued at most once and the search ends even where the open cells form a ring.
      if (block && !block->wall() && seen.insert({next.x, next.y}).second) queue.push_back(next);
    }
  }
  return seen;
}

TEST(MapCreator, PropertiesHoldForManySeedsAndAllSizes) {
  for (int size_index = 0; size_index < 4; ++size_index) {
    const auto size = static_cast<MapSize>(size_index);
    const int n = map_size_cells(size).x;
    for (unsigned seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(testing::Message() << "size " << n << " seed " << seed);
      RecordingSource random(seed);
      const MazeMap map = make_maze(size, random);
      int walls = 0;
      int open = 0;
      int knocked_twice = 0;
      for (const Block& block : map) {
        const auto [x, y] = block.pos;
        const bool border = x == 0 || y == 0 || x == n - 1 || y == n - 1;
        walls += block.wall() ? 1 : 0;
        open += block.wall() ? 0 : 1;
        if (border || (x % 2 == 0 && y % 2 == 0)) {
          ASSERT_TRUE(block.wall());
        }
        if (x % 2 == 1 && y % 2 == 1) {
          ASSERT_FALSE(block.wall());
        }
      }
      // Recount the doubly knocked cells from the generator's own draws.
      RecordingSource replay(seed);
      std::map<std::string, int> knocks;
      for (int y = 2; y <= n - 3; y += 2) {
        for (int x = 2; x <= n - 3; x += 2) {
          knocks[map_creator::_get_adjacent_block_key({x, y}, x == 2 ? 4 : 3, replay)] += 1;
        }
      }
      // A knocked cell lies between at most two posts, so 2 is the highest count.
      for (const auto& [key, count] : knocks) knocked_twice += count == 2 ? 1 : 0;
      const int border_cells = 4 * (n - 1);
      const int posts = ((n - 3) / 2) * ((n - 3) / 2);
      // With n = 13 that is 48 border cells, 25 posts and 25 knocks, 98 walls, less one for each
      // cell knocked twice.
      EXPECT_EQ(walls, border_cells + 2 * posts - knocked_twice);
      // Each post has one outgoing piece and west is left to the first column, so walls form no
      // closed ring around open cells.
      EXPECT_EQ(static_cast<int>(reachable(map).size()), open);
      // Both exits of the start could be closed only by post (2, 2), which has a single draw; the
      // goal's exits depend likewise on post (n - 3, n - 3).
      EXPECT_FALSE(walled(map, 1, 2) && walled(map, 2, 1));
      EXPECT_FALSE(walled(map, n - 3, n - 2) && walled(map, n - 2, n - 3));
    }
  }
}

}  // namespace
}  // namespace quillorn
