#pragma once

#include <memory>
#include <osg/Camera>
#include <osg/Group>

#include "engine/render/layer_cache.h"
#include "engine/scene/node_path.h"

namespace engine {

// The 2D layers drawn over the 3D scene, each through a camera of its own and each spanning x
// from -ASPECT_X to ASPECT_X and z from -1 to 1 (y is depth): aspect2d, the full-window
// layer; upper2d above it, with anchors at the corners and the bottom centre, drawn from
// pictures of it while it stays unchanged (see LayerCache); and live2d last, for what
// changes nearly every frame, with an anchor at the bottom left. Within a layer, later
// nodes draw over earlier ones.
class Layers2d {
 public:
  static constexpr double ASPECT_X = 4.0 / 3.0;

  // Adds the layers' cameras to `root`, which must outlive them.
  explicit Layers2d(osg::Group& root);
  Layers2d(const Layers2d&) = delete;
  Layers2d& operator=(const Layers2d&) = delete;

  const NodePath& aspect2d() const { return aspect2d_; }
  const NodePath& upper2d() const { return upper2d_; }
  const NodePath& a2d_top_left() const { return a2d_top_left_; }
  const NodePath& a2d_top_right() const { return a2d_top_right_; }
  const NodePath& a2d_bottom_left() const { return a2d_bottom_left_; }
  const NodePath& a2d_bottom_right() const { return a2d_bottom_right_; }
  const NodePath& a2d_bottom_center() const { return a2d_bottom_center_; }
  LayerCache& upper2d_cache() { return *upper2d_cache_; }
  const NodePath& live2d() const { return live2d_; }
  const NodePath& live2d_bottom_left() const { return live2d_bottom_left_; }
  // Changes to anything the layers draw.
  unsigned long revision() const {
    return aspect2d_.node()->revision + upper2d_.node()->revision + live2d_.node()->revision;
  }

 private:
  NodePath aspect2d_{"aspect2d"};
  NodePath upper2d_{"upper2d"};
  NodePath live2d_{"live2d"};
  osg::ref_ptr<osg::Camera> camera2d_;
  osg::ref_ptr<osg::Camera> camera_upper_;
  osg::ref_ptr<osg::Camera> camera_live_;
  std::unique_ptr<LayerCache> upper2d_cache_;
  NodePath a2d_top_left_;
  NodePath a2d_top_right_;
  NodePath a2d_bottom_left_;
  NodePath a2d_bottom_right_;
  NodePath a2d_bottom_center_;
  NodePath live2d_bottom_left_;
};

}  // namespace engine
