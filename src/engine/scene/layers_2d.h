#pragma once

#include <memory>
#include <osg/Camera>
#include <osg/Group>
#include <osg/observer_ptr>
#include <vector>

#include "engine/render/layer_cache.h"
#include "engine/scene/design_area.h"
#include "engine/scene/node_path.h"

namespace engine {

// How far a 2D layer reaches from its centre in each direction, in layer units: x across, z up.
struct LayerExtent {
  double x = DESIGN_ASPECT;
  double z = 1.0;
  bool operator==(const LayerExtent&) const = default;
};

// The 2D layers drawn over the 3D scene, each through a camera of its own: aspect2d, the
// full-window layer; upper2d above it, with anchors at the corners and the bottom centre,
// drawn from pictures of it while it stays unchanged (see LayerCache); and live2d last, for
// what changes nearly every frame, with an anchor at the bottom left. Within a layer, later
// nodes draw over earlier ones (y is depth).
//
// Screens are designed in a 4:3 area, x from -DESIGN_ASPECT to DESIGN_ASPECT and z from -1 to
// 1, which is the largest 4:3 rectangle centred in the window: a wider window shows more
// layer at the sides, a taller one above and below. Anchors follow the real window's edges.
class Layers2d {
 public:
  // What the layers span in a window of `width` x `height` pixels (any unit: only the ratio
  // counts); the design area alone for a window of no size.
  static LayerExtent extent_for(double width, double height);

  // Adds the layers' cameras to `root`, which must outlive them.
  explicit Layers2d(osg::Group& root);
  Layers2d(const Layers2d&) = delete;
  Layers2d& operator=(const Layers2d&) = delete;

  // Lays the layers out for a window of this shape: cameras, anchors and window-filling
  // nodes. Nothing changes while the shape stays.
  void set_window_size(int width, int height);
  const LayerExtent& extent() const { return extent_; }
  // Scales `node` so that its square from -1 to 1 in x and z covers the whole window, now and
  // after every change of shape; kept for as long as the node lives.
  void fill_window(const NodePath& node);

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
  void lay_out();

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
  std::vector<osg::observer_ptr<EngineNode>> fills_;
  LayerExtent extent_;
};

}  // namespace engine
