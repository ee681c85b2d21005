/*
 * Builds a maze by knocking over posts: get_map lays out the grid, then _set_walls walls the
 * border and the interior even/even cells, the posts, each of which also walls one random
 * neighbour. A 7 by 7 grid has posts at (2,2), (4,2), (2,4) and (4,4), so it takes four draws.
 */
#include "quillorn/map_creator.h"

#include "engine/platform/application.h"

namespace quillorn::map_creator {

MazeMap get_map(engine::Application* base, const Config& config, RandomSource& random) {
  const LPoint2i size = map_size_cells(config.map_size);
  MazeMap map;
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      Block block(base, {x, y});
      // A post or its knocked neighbour has at least one even coordinate, so odd/odd cells such as
      // (1,1) stay open.
      block.is_start = x == 1 && y == 1;
      block.is_goal = x == size.x - 2 && y == size.y - 2;
      map.insert(cell_key({x, y}), std::move(block));
    }
  }
  // The call returns a reference to the local map, so without the move this would ask for a copy.
  return std::move(_set_walls(map, config, random));
}

MazeMap& _set_walls(MazeMap& map, const Config& config, RandomSource& random) {
  const LPoint2i size = map_size_cells(config.map_size);
  for (Block& block : map) {
    const auto [x, y] = block.pos;
    if (x == 0 || y == 0 || x == size.x - 1 || y == size.y - 1) {
      block.set_wall(config);
    } else if (x == 2 && y % 2 == 0) {
      // Only the first post column may knock west, so no ring of walls ever closes.
      _randomize_walls(map, config, cell_key(block.pos), block.pos, 4, random);
    } else if (x % 2 == 0 && y % 2 == 0) {
      _randomize_walls(map, config, cell_key(block.pos), block.pos, 3, random);
    }
  }
  return map;
}

MazeMap& _randomize_walls(MazeMap& map, const Config& config, const std::string& key,
                          LPoint2i position, int directions, RandomSource& random) {
  map.at(key).set_wall(config);
  map.at(_get_adjacent_block_key(position, directions, random)).set_wall(config);
  return map;
}

std::string _get_adjacent_block_key(LPoint2i position, int directions, RandomSource& random) {
  // A bound of 3 never reaches the fourth entry, west.
  const LVector2i step = DIRECTION_VECTORS[random.next_below(directions)];
  return cell_key({position.x + step.x, position.y + step.y});
}

}  // namespace quillorn::map_creator
