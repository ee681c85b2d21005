#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/lights.h"

namespace engine {
namespace {

double brightness(const PointLight& light, double d) {
  const osg::Vec3 k = light.get_attenuation();
  const osg::Vec4 c = light.get_color();
  return std::max({c.r(), c.g(), c.b()}) / (k.x() + k.y() * d + k.z() * d * d);
}

TEST(PointLight, ReachEndsWhereTheLightStopsShowing) {
  struct Case {
    osg::Vec4 color;
    osg::Vec3 attenuation;
    double reach;
  };
  const double infinity = std::numeric_limits<double>::infinity();
  for (const Case& c : {
           Case{{1, 0.6f, 0.1f, 1}, {1, 0, 0.1f}, 71.34},    // quadratic fall-off
           Case{{1, 0.5f, 0, 1}, {0.8f, 0, 0.2f}, 50.46},    // brightest channel counts
           Case{{1, 1, 1, 1}, {1, 0.5f, 0}, 1018.0},         // linear only
           Case{{1, 1, 1, 1}, {1, 0, 0}, infinity},          // never fades
           Case{{0.001f, 0.001f, 0, 1}, {1, 0, 0.1f}, 0.0},  // too dim to show at all
       }) {
    PointLight light("lamp");
    light.set_color(c.color);
    light.set_attenuation(c.attenuation);
    const double reach = light.reach();
    if (std::isinf(c.reach) || c.reach == 0.0) {
      EXPECT_EQ(reach, c.reach);
      continue;
    }
    EXPECT_NEAR(reach, c.reach, 0.01);
    // Half of an 8-bit step: just inside it still shows, just beyond it cannot.
    EXPECT_GT(brightness(light, reach * 0.99), 0.5 / 255.0);
    EXPECT_LT(brightness(light, reach * 1.01), 0.5 / 255.0);
  }
}

}  // namespace
}  // namespace engine
