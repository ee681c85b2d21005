#pragma once

#include <osg/Referenced>
#include <osg/Vec3>
#include <osg/Vec4>

namespace engine {

// What a light node carries; a light takes effect only where it is turned on.
struct LightData : osg::Referenced {
  enum class Kind { ambient, directional, point };
  Kind kind = Kind::ambient;
  osg::Vec4 color{1, 1, 1, 1};
  // Point lights: brightness 1 / (constant + linear d + quadratic d^2).
  osg::Vec3 attenuation{1, 0, 0};
};

}  // namespace engine
