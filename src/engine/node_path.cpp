/*
 * Moves, nests and aims scene nodes through handles that point at an EngineNode, so copies of a
 * handle act on the same node. Position, rotation and scale are stored apart on the node, and
 * their setters rebuild its matrix from all three. The relative queries walk up the parents and
 * combine those matrices.
 */
#include "engine/node_path.h"

#include <osg/Math>

#include <cmath>

namespace engine {

namespace {

osg::Matrixd hpr_matrix(const osg::Vec3d& hpr) {
  // OSG multiplies row vectors, so the leftmost rotation acts first: roll about Y, then pitch
  // about X, then heading about Z.
  return osg::Matrixd::rotate(osg::DegreesToRadians(hpr.z()), osg::Vec3d(0, 1, 0)) *
         osg::Matrixd::rotate(osg::DegreesToRadians(hpr.y()), osg::Vec3d(1, 0, 0)) *
         osg::Matrixd::rotate(osg::DegreesToRadians(hpr.x()), osg::Vec3d(0, 0, 1));
}

}  // namespace

void EngineNode::update_matrix() {
  setMatrix(osg::Matrixd::scale(scale) * hpr_matrix(hpr) * osg::Matrixd::translate(pos));
}

// The two flags are separate, so unstash does not show a node that is also hidden.
void EngineNode::update_mask() { setNodeMask(hidden || stashed ? 0u : ~0u); }

NodePath::NodePath(const std::string& name) : node_(new EngineNode) { node_->setName(name); }

NodePath NodePath::attach_new_node(const std::string& name) const {
  NodePath child(name);
  node_->addChild(child.node());
  return child;
}

void NodePath::reparent_to(const NodePath& parent) const {
  osg::ref_ptr<EngineNode> keep = node_;
  // Leaves the new parent as the only one. The node's own transform is kept, so it moves in the
  // world if that parent stands elsewhere.
  remove_node();
  parent.node()->addChild(keep.get());
}

void NodePath::remove_node() const {
  osg::ref_ptr<EngineNode> keep = node_;
  while (keep->getNumParents() > 0) keep->getParent(0)->removeChild(keep.get());
}

NodePath NodePath::get_parent() const {
  if (node_->getNumParents() == 0) return NodePath();
  // A parent that is a plain OSG group gives a null node here.
  return NodePath(dynamic_cast<EngineNode*>(node_->getParent(0)));
}

std::vector<NodePath> NodePath::children() const {
  std::vector<NodePath> result;
  for (unsigned i = 0; i < node_->getNumChildren(); ++i) {
    auto* child = dynamic_cast<EngineNode*>(node_->getChild(i));
    if (child && !child->stashed) result.emplace_back(child);
  }
  return result;
}

NodePath NodePath::find(const std::string& name) const {
  for (unsigned i = 0; i < node_->getNumChildren(); ++i) {
    auto* child = dynamic_cast<EngineNode*>(node_->getChild(i));
    // Looks at direct children only, stashed ones too, which children() leaves out.
    if (child && child->getName() == name) return NodePath(child);
  }
  return NodePath();
}

int NodePath::remove_children_named(const std::string& name) const {
  int removed = 0;
  // Backwards, since a removal shifts the indices of the children after it.
  for (unsigned i = node_->getNumChildren(); i-- > 0;) {
    if (node_->getChild(i)->getName() == name) {
      node_->removeChild(i);
      ++removed;
    }
  }
  return removed;
}

void NodePath::set_pos(double x, double y, double z) const { set_pos(osg::Vec3d(x, y, z)); }

void NodePath::set_pos(const osg::Vec3d& pos) const {
  node_->pos = pos;
  node_->update_matrix();
}

void NodePath::set_x(double x) const { set_pos(x, node_->pos.y(), node_->pos.z()); }
void NodePath::set_y(double y) const { set_pos(node_->pos.x(), y, node_->pos.z()); }
void NodePath::set_z(double z) const { set_pos(node_->pos.x(), node_->pos.y(), z); }

void NodePath::set_hpr(double h, double p, double r) const { set_hpr(osg::Vec3d(h, p, r)); }

void NodePath::set_hpr(const osg::Vec3d& hpr) const {
  node_->hpr = hpr;
  node_->update_matrix();
}

void NodePath::set_h(double h) const { set_hpr(h, node_->hpr.y(), node_->hpr.z()); }
void NodePath::set_p(double p) const { set_hpr(node_->hpr.x(), p, node_->hpr.z()); }
void NodePath::set_r(double r) const { set_hpr(node_->hpr.x(), node_->hpr.y(), r); }

void NodePath::set_scale(double s) const { set_scale(s, s, s); }

void NodePath::set_scale(double sx, double sy, double sz) const {
  node_->scale.set(sx, sy, sz);
  node_->update_matrix();
}

osg::Matrixd NodePath::get_net_transform() const {
  osg::Matrixd result = node_->getMatrix();
  const osg::Node* current = node_.get();
  while (current->getNumParents() > 0) {
    current = current->getParent(0);
    // Groups without a matrix add nothing; of several parents only the first is followed.
    if (const auto* transform = dynamic_cast<const osg::MatrixTransform*>(current)) {
      result = result * transform->getMatrix();
    }
  }
  return result;
}

osg::Vec3d NodePath::get_pos(const NodePath& other) const {
  return other.get_relative_point(*this, osg::Vec3d());
}

osg::Vec3d NodePath::get_relative_point(const NodePath& other, const osg::Vec3d& point) const {
  // Out to the world, then into this node's frame: with other at x = 5 and this at x = 2, both
  // unrotated and unscaled under the root, the point x = 1 is 6 in the world and 4 here.
  const osg::Matrixd to_this = other.get_net_transform() * osg::Matrixd::inverse(get_net_transform());
  return point * to_this;
}

void NodePath::look_at(const osg::Vec3d& point) const {
  const osg::Vec3d d = point - node_->pos;
  const double flat = std::hypot(d.x(), d.y());
  if (flat == 0.0 && d.z() == 0.0) return;
  // Forward is +Y and a positive heading turns it towards -X: d = (-1, 1, 0) gives 45 degrees.
  const double heading = osg::RadiansToDegrees(std::atan2(-d.x(), d.y()));
  const double pitch = osg::RadiansToDegrees(std::atan2(d.z(), flat));
  // Straight up or down has no heading of its own, so the old one stays; roll is reset either way.
  set_hpr(flat == 0.0 ? node_->hpr.x() : heading, pitch, 0.0);
}

void NodePath::look_at(const NodePath& other, const osg::Vec3d& point) const {
  const NodePath parent = get_parent();
  // The node's pos is in its parent's frame, so the point is brought there first.
  look_at(parent.is_empty() ? point : parent.get_relative_point(other, point));
}

void NodePath::show() const {
  node_->hidden = false;
  node_->update_mask();
}

void NodePath::hide() const {
  node_->hidden = true;
  node_->update_mask();
}

void NodePath::stash() const {
  node_->stashed = true;
  node_->update_mask();
}

void NodePath::unstash() const {
  node_->stashed = false;
  node_->update_mask();
}

}  // namespace engine
