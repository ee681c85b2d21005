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

  // Point lights: the distance beyond which the light adds less than half the smallest step
  // of an 8-bit colour channel to a white surface facing it, so leaving it out changes no
  // pixel. Infinite for a light that does not fade.
  double reach() const;
};

}  // namespace engine
