#pragma once

#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "quillorn/block.h"
#include "quillorn/constants.h"

namespace testing_support {

using quillorn::LPoint2i;
using quillorn::LVector2i;

// The cells from `from` (the start by default) to the goal, both included, found by a
// breadth-first search over open cells.
inline std::vector<LPoint2i> path_to_goal(const quillorn::MazeMap& map, LPoint2i from = {1, 1}) {
  std::map<std::pair<int, int>, LPoint2i> came_from;
  std::deque<LPoint2i> queue{from};
  came_from[{from.x, from.y}] = from;
  LPoint2i goal{0, 0};
  while (!queue.empty()) {
    const LPoint2i cell = queue.front();
    queue.pop_front();
    if (map.at(cell).is_goal) {
      goal = cell;
      break;
    }
    for (const LVector2i step : quillorn::DIRECTION_VECTORS) {
      const LPoint2i next{cell.x + step.x, cell.y + step.y};
      if (map.at(next).wall() || came_from.count({next.x, next.y})) continue;
      came_from[{next.x, next.y}] = cell;
      queue.push_back(next);
    }
  }
  std::vector<LPoint2i> path{goal};
  while (!(path.back() == from)) {
    path.push_back(came_from.at({path.back().x, path.back().y}));
  }
  return {path.rbegin(), path.rend()};
}

}  // namespace testing_support
