#include "quillorn/sight.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <osg/Math>

namespace quillorn {

namespace {

constexpr double RAYS_PER_DEGREE = 20.0;

}  // namespace

SightGrid::SightGrid(const MazeMap& map) {
  for (const Block& block : map) {
    width_ = std::max(width_, block.pos.x + 1);
    height_ = std::max(height_, block.pos.y + 1);
  }
  solid_.assign(static_cast<std::size_t>(width_) * height_, false);
  for (const Block& block : map) {
    if (block.pos.x >= 0 && block.pos.y >= 0 && block.wall()) solid_[index(block.pos)] = true;
  }
}

const std::vector<bool>& SightGrid::cells_in_sight(osg::Vec2d eye, osg::Vec2d forward,
                                                   double half_angle, const NearPlane& near) {
  seen_.assign(solid_.size(), false);
  through_.assign(solid_.size(), false);
  if (solid_.empty()) return seen_;
  // Grid units: cell (x, y) spans [x, x + 1) x [y, y + 1).
  const osg::Vec2d origin((eye.x() + 1.0) / 2.0, (eye.y() + 1.0) / 2.0);
  double centre = 0.0;
  double half = 180.0;
  if (forward.length2() > 0.0 && half_angle < 180.0) {
    centre = osg::RadiansToDegrees(std::atan2(forward.y(), forward.x()));
    half = std::max(half_angle, 0.0);
  }
  // A wall face point at ground distance t along a ray of direction d lies, at height z,
  // at depth t (d . forward_xy) + (z - eye_z) forward_z; its lowest depth over the wall's
  // height is t (d . forward_xy) + lowest.
  const double lowest =
      std::min(-near.eye_z * near.forward.z(), (WALL_HEIGHT - near.eye_z) * near.forward.z());
  // One ray at `angle` (radians); returns the cell it stopped at, or -1.
  const auto ray = [&](double angle) {
    const osg::Vec2d direction(std::cos(angle), std::sin(angle));
    const double along = direction.x() * near.forward.x() + direction.y() * near.forward.y();
    // In render units; a grid unit is two. A ray that never gets clear sees through all.
    double blocks_from = std::numeric_limits<double>::infinity();
    if (near.distance <= 0.0) {
      blocks_from = 0.0;
    } else if (along > 0.0) {
      blocks_from = std::max(0.0, (near.distance - lowest) / along) / 2.0;
    }
    return cast(origin, direction, blocks_from);
  };
  // Where neighbouring rays stop at different cells, a face seen nearly edge-on (the eye
  // close to its plane, as a camera swinging across a cell border is) may show between them
  // in a window far narrower than the rays' spacing: look between them more closely.
  const auto refine = [&](auto& self, double a0, int s0, double a1, int s1, int depth) -> void {
    if (depth == 0) return;
    const double mid = (a0 + a1) / 2.0;
    const int s = ray(mid);
    if (s != s0) self(self, a0, s0, mid, s, depth - 1);
    if (s != s1) self(self, mid, s, a1, s1, depth - 1);
  };
  constexpr int REFINE_DEPTH = 14;
  const int rays = std::max(1, static_cast<int>(std::ceil(2.0 * half * RAYS_PER_DEGREE)));
  double previous_angle = 0.0;
  int previous_stop = 0;
  for (int i = 0; i <= rays; ++i) {
    const double angle = osg::DegreesToRadians(centre - half + 2.0 * half * i / rays);
    const int stop = ray(angle);
    if (i > 0 && stop != previous_stop) {
      refine(refine, previous_angle, previous_stop, angle, stop, REFINE_DEPTH);
    }
    previous_angle = angle;
    previous_stop = stop;
  }
  return seen_;
}

// Walks the cells the ray crosses, in order, up to the first wall. A ray that starts inside
// a wall (the camera backed into one) walks out of it first.
int SightGrid::cast(osg::Vec2d origin, osg::Vec2d direction, double blocks_from) {
  int x = static_cast<int>(std::floor(origin.x()));
  int y = static_cast<int>(std::floor(origin.y()));
  const int step_x = direction.x() > 0 ? 1 : -1;
  const int step_y = direction.y() > 0 ? 1 : -1;
  constexpr double never = std::numeric_limits<double>::infinity();
  const double delta_x = direction.x() != 0 ? std::abs(1.0 / direction.x()) : never;
  const double delta_y = direction.y() != 0 ? std::abs(1.0 / direction.y()) : never;
  double next_x = direction.x() > 0 ? (x + 1 - origin.x()) * delta_x : (origin.x() - x) * delta_x;
  double next_y = direction.y() > 0 ? (y + 1 - origin.y()) * delta_y : (origin.y() - y) * delta_y;
  if (direction.x() == 0) next_x = never;
  if (direction.y() == 0) next_y = never;
  bool leaving_start = true;
  double entered_at = 0.0;  // where the ray entered the current cell
  while (true) {
    const bool inside = x >= 0 && y >= 0 && x < width_ && y < height_;
    if (inside) {
      const int i = index({x, y});
      seen_[i] = true;
      if (solid_[i]) {
        if (!leaving_start && entered_at >= blocks_from) return i;
        through_[i] = true;
      }
      leaving_start = leaving_start && solid_[i];
    } else if ((step_x > 0 ? x >= width_ : x < 0) || (step_y > 0 ? y >= height_ : y < 0)) {
      return -1;  // outside and heading away: nothing more to meet
    }
    if (next_x < next_y) {
      entered_at = next_x;
      next_x += delta_x;
      x += step_x;
    } else {
      entered_at = next_y;
      next_y += delta_y;
      y += step_y;
    }
  }
}

}  // namespace quillorn
