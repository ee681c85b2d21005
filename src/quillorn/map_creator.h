#pragma once

#include <string>

#include "engine/scene/node_path.h"
#include "quillorn/block.h"
#include "quillorn/config.h"
#include "quillorn/random_source.h"

namespace engine {
class Application;
}  // namespace engine

namespace quillorn::map_creator {

// A new maze for `config`'s size: border walls, posts, and one cell knocked by each post.
// `base` (may be null) builds the wall nodes; `random` supplies one draw per post.
MazeMap get_map(engine::Application* base, const Config& config, RandomSource& random);

// Walls the border and the posts of `map`, in map order; returns `map`.
MazeMap& _set_walls(MazeMap& map, const Config& config, RandomSource& random);
// Walls the post at `key` / `position`, then the neighbour drawn from `directions` (4: all,
// 3: west excluded); returns `map`.
MazeMap& _randomize_walls(MazeMap& map, const Config& config, const std::string& key,
                          LPoint2i position, int directions, RandomSource& random);
// Draws a direction from [0, directions) and returns the key of that neighbour.
std::string _get_adjacent_block_key(LPoint2i position, int directions, RandomSource& random);

}  // namespace quillorn::map_creator
