#include "engine/scene/layers_2d.h"

#include <osg/StateSet>

#include "engine/scene/lens.h"

namespace engine {

namespace {

osg::ref_ptr<osg::Camera> make_2d_camera(int order, bool clear_depth) {
  constexpr double ASPECT_X = Layers2d::ASPECT_X;
  osg::ref_ptr<osg::Camera> cam = new osg::Camera;
  cam->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
  cam->setRenderOrder(osg::Camera::POST_RENDER, order);
  cam->setClearMask(clear_depth ? GL_DEPTH_BUFFER_BIT : 0);
  cam->setAllowEventFocus(false);
  cam->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
  cam->setProjectionMatrix(osg::Matrixd::ortho(-ASPECT_X, ASPECT_X, -1.0, 1.0, -1000.0, 1000.0));
  cam->setViewMatrix(game_to_eye());
  osg::StateSet* state = cam->getOrCreateStateSet();
  state->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
  state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
  state->setMode(GL_CULL_FACE, osg::StateAttribute::OFF);
  return cam;
}

// 2D elements are drawn in scene-graph order, later ones on top. Set on the layer's root, not
// on its camera: a camera's own state is applied before its render stage is made, so its bin
// would land in the enclosing stage and the layer would be sorted by state instead.
void draw_in_scene_graph_order(const NodePath& layer) {
  layer.node()->getOrCreateStateSet()->setRenderBinDetails(
      0, "TraversalOrderBin", osg::StateSet::OVERRIDE_RENDERBIN_DETAILS);
}

NodePath anchor(const NodePath& layer, const std::string& name, double x, double z) {
  NodePath node = layer.attach_new_node(name);
  node.set_pos(x, 0.0, z);
  return node;
}

}  // namespace

Layers2d::Layers2d(osg::Group& root)
    : camera2d_(make_2d_camera(0, true)),
      camera_upper_(make_2d_camera(1, false)),
      camera_live_(make_2d_camera(2, false)) {
  camera2d_->addChild(aspect2d_.node());
  draw_in_scene_graph_order(aspect2d_);
  root.addChild(camera2d_.get());

  camera_upper_->addChild(upper2d_.node());
  draw_in_scene_graph_order(upper2d_);
  root.addChild(camera_upper_.get());
  upper2d_cache_ = std::make_unique<LayerCache>(root, *camera_upper_, *upper2d_.node());

  camera_live_->addChild(live2d_.node());
  draw_in_scene_graph_order(live2d_);
  root.addChild(camera_live_.get());
  live2d_bottom_left_ = anchor(live2d_, "live2d_bottom_left", -ASPECT_X, -1.0);

  a2d_top_left_ = anchor(upper2d_, "a2d_top_left", -ASPECT_X, 1.0);
  a2d_top_right_ = anchor(upper2d_, "a2d_top_right", ASPECT_X, 1.0);
  a2d_bottom_left_ = anchor(upper2d_, "a2d_bottom_left", -ASPECT_X, -1.0);
  a2d_bottom_right_ = anchor(upper2d_, "a2d_bottom_right", ASPECT_X, -1.0);
  a2d_bottom_center_ = anchor(upper2d_, "a2d_bottom_center", 0.0, -1.0);
}

}  // namespace engine
