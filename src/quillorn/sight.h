#pragma once

#include <osg/Vec2d>
#include <osg/Vec3d>
#include <vector>

#include "quillorn/block.h"

namespace quillorn {

// The height of every wall model, in render units.
inline constexpr double WALL_HEIGHT = 2.0;

// What the camera's near plane clips away: a point whose distance along `forward` (a unit
// vector in render's frame) from an eye at height `eye_z` is below `distance`. No distance:
// nothing is clipped.
struct NearPlane {
  osg::Vec3d forward{0, 1, 0};
  double eye_z = 1.0;
  double distance = 0.0;
};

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
  // degree apart, finer than a pixel of the game's window. A wall hides what lies behind it
  // only where the near plane clips none of its face: a camera swinging round on its arm
  // comes closer to a wall than the near plane, and sees through what is clipped.
  const std::vector<bool>& cells_in_sight(osg::Vec2d eye, osg::Vec2d forward, double half_angle,
                                          const NearPlane& near = NearPlane());

  // Of the last cells_in_sight: the walls that rays passed through rather than stopped at
  // (one the eye is in, one the near plane clips). Inside a wall nothing of it is drawn,
  // so what lies under and over it shows.
  const std::vector<bool>& walls_seen_through() const { return through_; }

  int index(LPoint2i cell) const { return cell.y * width_ + cell.x; }
  std::size_t cell_count() const { return solid_.size(); }
  bool is_wall(std::size_t index) const { return solid_[index]; }

 private:
  // `blocks_from`: the distance (in grid units along the ray) from which a wall's face is
  // clear of the near plane at every height. Returns the wall it stopped at, or -1.
  int cast(osg::Vec2d origin, osg::Vec2d direction, double blocks_from);

  int width_ = 0;
  int height_ = 0;
  std::vector<bool> solid_;
  std::vector<bool> seen_;
  std::vector<bool> through_;
};

}  // namespace quillorn
