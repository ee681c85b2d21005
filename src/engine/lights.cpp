/*
 * Puts a light's kind and default color on an ordinary scene node, where data() reaches them
 * later.
 */
#include "engine/lights.h"

namespace engine {

LightNode::LightNode(const std::string& name, LightData::Kind kind) : NodePath(name) {
  osg::ref_ptr<LightData> light = new LightData;
  light->kind = kind;
  node()->light = light;
}

LightData* LightNode::data() const { return node()->light.get(); }

}  // namespace engine
