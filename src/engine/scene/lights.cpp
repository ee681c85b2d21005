#include "engine/scene/lights.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

LightNode::LightNode(const std::string& name, LightData::Kind kind) : NodePath(name) {
  osg::ref_ptr<LightData> light = new LightData;
  light->kind = kind;
  node()->light = light;
}

LightData* LightNode::data() const { return node()->light.get(); }

double LightData::reach() const {
  const double brightest = std::max({color.r(), color.g(), color.b(), 0.0f});
  // Solve constant + linear d + quadratic d^2 = brightest / threshold for d.
  const double threshold = 0.5 / 255.0;
  const double c = attenuation.x() - brightest / threshold;
  if (c >= 0.0) return 0.0;  // too dim to show even at the light itself
  const double a = attenuation.z();
  const double b = attenuation.y();
  if (a > 0.0) return (-b + std::sqrt(b * b - 4.0 * a * c)) / (2.0 * a);
  if (b > 0.0) return -c / b;
  return std::numeric_limits<double>::infinity();
}

}  // namespace engine
