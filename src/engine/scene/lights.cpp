/*
 * Sets up light nodes and gathers the ones turned on at a root into eye-space uniforms. The
 * light's data hangs on its node, so a plain NodePath is enough to find it again, and a point
 * light's attenuation yields the distance by which it may be left out.
 */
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
  // White with attenuation (1, 0, 1) gives c = 1 - 510 = -509 and a reach of about 22.6.
  const double c = attenuation.x() - brightest / threshold;
  if (c >= 0.0) return 0.0;  // too dim to show even at the light itself
  const double a = attenuation.z();
  const double b = attenuation.y();
  // c is negative here, so the root is real and this solution is the positive one.
  if (a > 0.0) return (-b + std::sqrt(b * b - 4.0 * a * c)) / (2.0 * a);
  if (b > 0.0) return -c / b;
  return std::numeric_limits<double>::infinity();
}

LightUniforms lights_in_eye_space(
    const NodePath& root, const osg::Matrixd& view,
    const std::function<bool(const osg::Vec3d& position, double reach)>& may_reach) {
  LightUniforms lights;
  for (const NodePath& light : root.get_lights_on()) {
    const LightData* data = light.node()->light.get();
    if (!data) continue;
    // Set before the reach test, so it holds even when every point light is left out.
    lights.any = true;
    const osg::Vec3 color(data->color.r(), data->color.g(), data->color.b());
    const osg::Matrixd to_eye = light.get_net_transform() * view;
    switch (data->kind) {
      case LightData::Kind::ambient:
        lights.ambient += color;
        break;
      case LightData::Kind::directional: {
        osg::Vec3 direction = osg::Matrixd::transform3x3(osg::Vec3d(0, 1, 0), to_eye);
        // A scale in the node's transform would otherwise change the length.
        direction.normalize();
        lights.directional.emplace_back(direction, color);
        break;
      }
      case LightData::Kind::point:
        if (may_reach(light.get_pos(root), data->reach())) {
          lights.points.push_back({osg::Vec3(osg::Vec3d() * to_eye), color, data->attenuation});
        }
        break;
    }
  }
  return lights;
}

}  // namespace engine
