#pragma once

#include <functional>
#include <osg/MatrixTransform>
#include <osg/Texture2D>
#include <osg/Vec3>
#include <osg/Vec4>
#include <osg/ref_ptr>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/light_data.h"

namespace engine {

// The transform node behind every NodePath: keeps position, heading/pitch/roll and scale as
// set, so they read back exactly, and rebuilds the matrix from them.
class EngineNode : public osg::MatrixTransform {
 public:
  osg::Vec3d pos;
  osg::Vec3d hpr;  // degrees
  osg::Vec3d scale{1.0, 1.0, 1.0};
  bool hidden = false;
  bool stashed = false;
  // Set when this node is a light.
  osg::ref_ptr<LightData> light;
  // Lights turned on (true) or explicitly off (false) at this node, one entry per light.
  std::vector<std::pair<osg::ref_ptr<EngineNode>, bool>> light_settings;
  // The lit, per-pixel program is on below this node.
  bool shader_auto = false;
  // Drawn as part of its parent's batch, not on its own.
  bool batched = false;
  // Known to be out of sight this frame: not drawn, alone or in a batch.
  bool occluded = false;
  // After flatten_strong: which of the former children still draw (missing ones do).
  std::vector<bool> parts_drawn;
  // Run whenever the node is stashed, through whichever handle: its owner's clean-up (the
  // handlers of something no longer shown). Null: nothing to do.
  std::function<void()> on_stash;

  // Bumped on the topmost node of a tree whenever anything below it changes in a way that
  // changes the picture; the application draws a frame only when a root's count moved.
  unsigned long revision = 0;

  // Not hidden, stashed or occluded (whether alone or in a batch).
  bool is_drawn() const { return !hidden && !stashed && !occluded; }
  // Marks the picture of this node's tree as changed, unless a hidden or stashed node above
  // keeps it out of the picture. Per-frame sight results (occluded, parts drawn) follow from
  // the camera and do not count.
  void touch();

  void update_matrix();
  void update_mask();
};

// A cheap value handle on one named transform node. Copies share the node. An empty
// NodePath (default-constructed) holds no node; calling anything but is_empty() on it is
// a programming error.
//
// Frame: z up, y forward. Heading turns about +z (positive to the left seen from above),
// pitch about +x, roll about +y; applied roll, then pitch, then heading.
// The order in which a batch draws its members each frame.
enum class BatchOrder { as_merged, nearest_first };

class NodePath {
 public:
  NodePath() = default;
  // A new node named `name`, attached to nothing.
  explicit NodePath(const std::string& name);
  // Wraps an existing node; `node` may be null (empty NodePath).
  explicit NodePath(EngineNode* node) : node_(node) {}
  virtual ~NodePath() = default;

  bool is_empty() const { return !node_; }
  EngineNode* node() const { return node_.get(); }
  std::string get_name() const { return node_->getName(); }
  void set_name(const std::string& name) const { node_->setName(name); }
  bool operator==(const NodePath& other) const { return node_ == other.node_; }

  // A new child node named `name`.
  NodePath attach_new_node(const std::string& name) const;
  // Detaches from every parent and attaches below `parent`.
  void reparent_to(const NodePath& parent) const;
  // Detaches from every parent; the node lives on while handles hold it.
  void remove_node() const;
  // The first parent, or an empty NodePath.
  NodePath get_parent() const;
  // Child NodePaths, stashed ones excluded, in order.
  std::vector<NodePath> children() const;
  // The first child (stashed or not) with that name, or an empty NodePath.
  NodePath find(const std::string& name) const;
  // Removes every child (stashed or not) with that name, and their batch; returns how many.
  int remove_children_named(const std::string& name) const;
  // Draws every child with that name as one merged mesh per render state, while each stays
  // a node of its own for everything else. The children must not move or change while
  // batched; removing them by name drops the batch. Calling again rebuilds it. A member that
  // is hidden, stashed or occluded is left out of its batch's drawing. Members that can hide
  // one another (solid blocks) are best drawn nearest first: the depth test then spares the
  // shading of what lies behind them, and the picture is the same in either order.
  void batch_children_named(const std::string& name,
                            BatchOrder order = BatchOrder::nearest_first) const;
  bool is_batched() const { return node_->batched; }

  void set_pos(double x, double y, double z) const;
  void set_pos(const osg::Vec3d& pos) const;
  osg::Vec3d get_pos() const { return node_->pos; }
  void set_x(double x) const;
  void set_y(double y) const;
  void set_z(double z) const;
  void set_hpr(double h, double p, double r) const;
  void set_hpr(const osg::Vec3d& hpr) const;
  osg::Vec3d get_hpr() const { return node_->hpr; }
  void set_h(double h) const;
  double get_h() const { return node_->hpr.x(); }
  void set_p(double p) const;
  void set_r(double r) const;
  void set_scale(double s) const;
  void set_scale(double sx, double sy, double sz) const;
  osg::Vec3d get_scale() const { return node_->scale; }

  // Local-to-world matrix (through the first parent chain).
  osg::Matrixd get_net_transform() const;
  // This node's origin seen in `other`'s frame.
  osg::Vec3d get_pos(const NodePath& other) const;
  // `point`, given in `other`'s frame, seen in this node's frame.
  osg::Vec3d get_relative_point(const NodePath& other, const osg::Vec3d& point) const;
  // Turns the node so that its +y points at `point` (in the parent's frame), +z kept up.
  void look_at(const osg::Vec3d& point) const;
  // Same, with `point` given in `other`'s frame.
  void look_at(const NodePath& other, const osg::Vec3d& point) const;

  void show() const;
  void hide() const;
  bool is_hidden() const { return node_->hidden; }
  // Neither this node nor any above it is stashed or hidden.
  bool is_shown_in_tree() const;
  // A stashed node is neither drawn nor listed among its parent's children.
  void stash() const;
  void unstash() const;
  bool is_stashed() const { return node_->stashed; }
  // For sight tests the renderer cannot make (solid things hiding what lies behind them): an
  // occluded node is not drawn until cleared. Unlike hide(), it is meant to change per frame
  // and is cheap to change for a batched node.
  void set_occluded(bool occluded) const;
  bool is_occluded() const { return node_->occluded; }

  // The flat colour multiplies every colour below this node (white: no change).
  void set_color(const osg::Vec4& color) const;
  void set_color(double r, double g, double b, double a = 1.0) const;
  // The flat colour set on this node itself, or white.
  osg::Vec4 get_color() const;
  // Textures everything below this node; null removes the texture.
  void set_texture(osg::Texture2D* texture) const;
  // The texture set on this node itself, or null.
  osg::Texture2D* get_texture() const;
  // Opaque geometry below this node is drawn after that of lower orders (default 0).
  void set_bin(int order) const;
  // Blends by alpha and draws after opaque geometry.
  void set_transparency() const;
  bool has_transparency() const;
  // Bakes all transforms below into one mesh per render state, the only child left.
  void flatten_strong() const;
  // For a flattened node: draws only the triangles that came from former child i where
  // parts[i] holds (children past the end of `parts` draw; an empty list draws all).
  void set_parts_drawn(std::vector<bool> parts) const;

  // Turns `light` on below this node (replacing an earlier off for it).
  void set_light(const NodePath& light) const;
  // Turns `light` explicitly off below this node (replacing an earlier on for it).
  void set_light_off(const NodePath& light) const;
  bool has_light(const NodePath& light) const;
  bool has_light_off(const NodePath& light) const;
  // The lights turned on at this node, in the order they were first set.
  std::vector<NodePath> get_lights_on() const;
  // Everything below is drawn by the per-pixel lighting program.
  void set_shader_auto() const;
  bool has_shader_auto() const { return node_->shader_auto; }

 protected:
  osg::ref_ptr<EngineNode> node_;
};

}  // namespace engine
