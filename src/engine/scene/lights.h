#pragma once

#include <functional>
#include <osg/Matrixd>
#include <osg/Vec3>
#include <osg/Vec4>
#include <string>

#include "engine/render/render_state.h"
#include "engine/scene/light_data.h"
#include "engine/scene/node_path.h"

namespace engine {

// A node that is a light. A directional light shines along its node's +y axis; a point
// light shines from its node's origin. Lights are positioned like any node.
class LightNode : public NodePath {
 public:
  // The light's colour; red, green and blue scale what it lights, alpha is ignored.
  void set_color(const osg::Vec4& color) const {
    node_->touch();
    data()->color = color;
  }
  osg::Vec4 get_color() const { return data()->color; }
  LightData::Kind kind() const { return data()->kind; }

 protected:
  LightNode(const std::string& name, LightData::Kind kind);
  LightData* data() const;
};

// Each light is a new node named `name`, attached to nothing: reparent it where it belongs.
class AmbientLight : public LightNode {
 public:
  explicit AmbientLight(const std::string& name) : LightNode(name, LightData::Kind::ambient) {}
};

class DirectionalLight : public LightNode {
 public:
  explicit DirectionalLight(const std::string& name)
      : LightNode(name, LightData::Kind::directional) {}
  // The lens a shadow camera would use; kept for completeness, never drawn with.
  void set_film_size(double width, double height) { film_width_ = width, film_height_ = height; }
  void set_near_far(double near_distance, double far_distance) {
    near_ = near_distance, far_ = far_distance;
  }

 private:
  double film_width_ = 1.0;
  double film_height_ = 1.0;
  double near_ = 1.0;
  double far_ = 100.0;
};

class PointLight : public LightNode {
 public:
  explicit PointLight(const std::string& name) : LightNode(name, LightData::Kind::point) {}
  void set_attenuation(const osg::Vec3& constant_linear_quadratic) const {
    node_->touch();
    data()->attenuation = constant_linear_quadratic;
  }
  osg::Vec3 get_attenuation() const { return data()->attenuation; }
  // How far the light can brighten anything by a visible amount; see LightData::reach.
  double reach() const { return data()->reach(); }
};

// The lights on at `root`, in eye space as the lit program takes them (`view` takes root's
// frame to the eye). A point light is left out where `may_reach(position, reach)`, its place
// in root's frame and how far it brightens, says it can reach nothing drawn.
LightUniforms lights_in_eye_space(
    const NodePath& root, const osg::Matrixd& view,
    const std::function<bool(const osg::Vec3d& position, double reach)>& may_reach);

}  // namespace engine
