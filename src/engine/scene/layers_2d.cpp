#include "engine/scene/layers_2d.h"

#include <algorithm>
#include <osg/StateSet>

#include "engine/scene/lens.h"

namespace engine {

namespace {

osg::ref_ptr<osg::Camera> make_2d_camera(int order) {
  osg::ref_ptr<osg::Camera> cam = new osg::Camera;
  cam->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
  cam->setRenderOrder(osg::Camera::POST_RENDER, order);
  // The layers never test depth: clearing it would cost a pass over the window for nothing.
  cam->setClearMask(0);
  cam->setAllowEventFocus(false);
  cam->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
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

}  // namespace

// Keeps the design area, 4/3 by 1 either side of the centre, fully in view and lets the longer
// side grow. A 1920 by 1080 window gives x = 1.78, z = 1; a square one gives x = z = 1.33. An
// empty window gets the default extent, which also avoids dividing by zero.
LayerExtent Layers2d::extent_for(double width, double height) {
  if (width <= 0.0 || height <= 0.0) return {};
  const double aspect = width / height;
  if (aspect >= DESIGN_ASPECT) return {aspect, 1.0};
  return {DESIGN_ASPECT, DESIGN_ASPECT / aspect};
}

Layers2d::Layers2d(osg::Group& root)
    : camera2d_(make_2d_camera(0)),
      camera_upper_(make_2d_camera(1)),
      camera_live_(make_2d_camera(2)) {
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
  live2d_bottom_left_ = live2d_.attach_new_node("live2d_bottom_left");

  a2d_top_left_ = upper2d_.attach_new_node("a2d_top_left");
  a2d_top_right_ = upper2d_.attach_new_node("a2d_top_right");
  a2d_bottom_left_ = upper2d_.attach_new_node("a2d_bottom_left");
  a2d_bottom_right_ = upper2d_.attach_new_node("a2d_bottom_right");
  a2d_bottom_center_ = upper2d_.attach_new_node("a2d_bottom_center");
  lay_out();
}

void Layers2d::set_window_size(int width, int height) {
  const LayerExtent extent = extent_for(width, height);
  // Only the shape matters: going from 800 by 600 to 1600 by 1200 changes nothing.
  if (extent == extent_) return;
  extent_ = extent;
  lay_out();
}

void Layers2d::lay_out() {
  const double x = extent_.x;
  const double z = extent_.z;
  for (osg::Camera* cam : {camera2d_.get(), camera_upper_.get(), camera_live_.get()}) {
    cam->setProjectionMatrix(osg::Matrixd::ortho(-x, x, -z, z, -1000.0, 1000.0));
  }
  live2d_bottom_left_.set_pos(-x, 0.0, -z);
  a2d_top_left_.set_pos(-x, 0.0, z);
  a2d_top_right_.set_pos(x, 0.0, z);
  a2d_bottom_left_.set_pos(-x, 0.0, -z);
  a2d_bottom_right_.set_pos(x, 0.0, -z);
  a2d_bottom_center_.set_pos(0.0, 0.0, -z);
  // The list only observes its nodes, so deleted ones must go before the loop below uses the
  // pointers.
  std::erase_if(fills_, [](const osg::observer_ptr<EngineNode>& node) { return !node.valid(); });
  for (const auto& node : fills_) NodePath(node.get()).set_scale(x, 1.0, z);
}

// Covers the window when the node spans -1 to 1 around the layer's origin, as a unit card does.
// The node's scale is overwritten now and at every later layout.
void Layers2d::fill_window(const NodePath& node) {
  fills_.emplace_back(node.node());
  node.set_scale(extent_.x, 1.0, extent_.z);
}

}  // namespace engine
