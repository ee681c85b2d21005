#include "engine/scene/lens.h"

#include <cmath>
#include <osg/Math>

namespace engine {

osg::Matrixd Lens::projection(double aspect) const {
  const double half_h = std::tan(osg::DegreesToRadians(fov_) / 2.0);
  const double vfov = osg::RadiansToDegrees(2.0 * std::atan(half_h / aspect));
  return osg::Matrixd::perspective(vfov, aspect, near_, far_);
}

const osg::Matrixd& game_to_eye() {
  static const osg::Matrixd m(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1);
  return m;
}

}  // namespace engine
