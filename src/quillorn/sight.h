#pragma once

#include <osg/Vec2d>
#include <vector>

#include "quillorn/block.h"

namespace quillorn {

// The height of every wall model, in render units.
inline constexpr double WALL_HEIGHT = 2.0;

// What an eye between the floor and the wall tops can see of a maze. Walls fill whole
// cells and are as high as the eye can be, so a cell is in sight exactly when a straight
// line on the ground plane reaches it without crossing another wall: the walls hidden
// behind others need not be drawn.
class SightGrid {
 public:
  SightGrid() = default;
  explicit SightGrid(const MazeMap& map);

  bool empty() const { return solid_.empty(); }

  // The cells in sight from `eye` (render units: cell (x, y) spans 2x +- 1, 2y +- 1) within
  // `half_angle` degrees either side of the heading `forward` (a ground-plane direction; a
  // zero vector looks all round), by index y * width + x. Sampled by rays a twentieth of a
  // degree apart, finer than a pixel of the game's window.
  const std::vector<bool>& cells_in_sight(osg::Vec2d eye, osg::Vec2d forward, double half_angle);

  int index(LPoint2i cell) const { return cell.y * width_ + cell.x; }
  std::size_t cell_count() const { return solid_.size(); }
  bool is_wall(std::size_t index) const { return solid_[index]; }

 private:
  void cast(osg::Vec2d origin, osg::Vec2d direction);

  int width_ = 0;
  int height_ = 0;
  std::vector<bool> solid_;
  std::vector<bool> seen_;
};

}  // namespace quillorn
