/*
 * Turns one field of view, set across the design width, into the window's two angles and its
 * projection.
 */
#include "engine/scene/lens.h"

#include <cmath>
#include <osg/Math>

namespace engine {

double Lens::half_height_tan() const {
  // Across the design area's width.
  const double design = std::tan(osg::DegreesToRadians(fov_) / 2.0);
  // With a fov of 90 the tangent is 1: aspect 2 gives 0.75 up and 1.5 across, aspect 1 gives 1
  // both ways.
  return design / (aspect_ >= DESIGN_ASPECT ? DESIGN_ASPECT : aspect_);
}

double Lens::half_width_tan() const { return half_height_tan() * aspect_; }

double Lens::horizontal_fov() const {
  return osg::RadiansToDegrees(2.0 * std::atan(half_width_tan()));
}

double Lens::vertical_fov() const {
  return osg::RadiansToDegrees(2.0 * std::atan(half_height_tan()));
}

osg::Matrixd Lens::projection() const {
  return osg::Matrixd::perspective(vertical_fov(), aspect_, near_, far_);
}

const osg::Matrixd& game_to_eye() {
  static const osg::Matrixd m(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1);
  return m;
}

}  // namespace engine
