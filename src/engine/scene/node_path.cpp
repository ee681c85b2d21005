/*
 * Builds, places and styles the scene graph through shared handles. State lives on the EngineNode,
 * so copies of a handle agree; placement setters store their value and rebuild the matrix,
 * visibility setters store a flag and rebuild the node mask. Changes to the picture also call
 * touch(), which climbs the first parents and counts on the topmost node, so one number tells
 * whether a tree needs drawing again. Lights are kept as a list of on and off entries, and a
 * flattened node keeps a list of the parts it draws.
 */
#include "engine/scene/node_path.h"

#include <algorithm>
#include <cmath>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Math>
#include <osg/observer_ptr>

#include "engine/render/render_state.h"
#include "engine/scene/batch.h"
#include "engine/scene/flatten.h"
#include "engine/scene/lights.h"

namespace engine {

namespace {

// Roll about +y, then pitch about +x, then heading about +z (row vectors), written out so
// that thousands of nodes can be placed quickly.
osg::Matrixd hpr_matrix(const osg::Vec3d& hpr) {
  const double h = osg::DegreesToRadians(hpr.x());
  const double p = osg::DegreesToRadians(hpr.y());
  const double r = osg::DegreesToRadians(hpr.z());
  const double ch = std::cos(h), sh = std::sin(h);
  const double cp = std::cos(p), sp = std::sin(p);
  const double cr = std::cos(r), sr = std::sin(r);
  // Each row is where one of the node's own axes ends up: heading 90 alone makes the second row
  // (-1, 0, 0), so forward turns to the left.
  return osg::Matrixd(cr * ch - sr * sp * sh, cr * sh + sr * sp * ch, -sr * cp, 0,  //
                      -cp * sh, cp * ch, sp, 0,                                     //
                      sr * ch + cr * sp * sh, sr * sh - cr * sp * ch, cr * cp, 0,   //
                      0, 0, 0, 1);
}

}  // namespace

void EngineNode::update_matrix() {
  osg::Matrixd m = hpr_matrix(hpr);
  // Scaling rows, not columns, stretches along the node's own axes before the rotation: scale (2,
  // 1, 1) with heading 90 takes (1, 0, 0) to (0, 2, 0).
  for (int col = 0; col < 3; ++col) {
    for (int row = 0; row < 3; ++row) m(row, col) *= scale[row];
  }
  m.setTrans(pos);
  setMatrix(m);
}

void EngineNode::touch() {
  osg::Node* top = this;
  while (top->getNumParents() > 0) {
    auto* parent = dynamic_cast<EngineNode*>(top->getParent(0));
    // A parent of another OSG type ends the climb; the count then lands on the highest EngineNode
    // reached.
    if (!parent) break;
    // Under a hidden or stashed node nothing shows; showing it again is a change of its own.
    if (parent->hidden || parent->stashed) return;
    top = parent;
  }
  // The cast holds because top is either this node or a parent that passed the dynamic_cast above.
  ++static_cast<EngineNode*>(top)->revision;
}

// Must run after each change of a flag it reads, since OSG looks only at the mask. A mask of 0
// skips the whole subtree; a batched node gets it too, because its batch does the drawing.
void EngineNode::update_mask() { setNodeMask(is_drawn() && !batched ? ~0u : 0u); }

NodePath::NodePath(const std::string& name) : node_(new EngineNode) { node_->setName(name); }

NodePath NodePath::attach_new_node(const std::string& name) const {
  NodePath child(name);
  node_->addChild(child.node());
  node_->touch();
  return child;
}

void NodePath::reparent_to(const NodePath& parent) const {
  osg::ref_ptr<EngineNode> keep = node_;
  // Detaching first lets touch() count in the old tree here and, through the new first parent, in
  // the new tree below.
  remove_node();
  parent.node()->addChild(keep.get());
  keep->touch();
}

void NodePath::remove_node() const {
  osg::ref_ptr<EngineNode> keep = node_;
  // Must come before the detaching: without a parent the climb would end at this node, and the
  // tree it leaves would not learn of the change.
  keep->touch();
  while (keep->getNumParents() > 0) keep->getParent(0)->removeChild(keep.get());
}

bool NodePath::is_shown_in_tree() const {
  for (NodePath at = *this; !at.is_empty(); at = at.get_parent()) {
    if (at.is_stashed() || at.is_hidden()) return false;
  }
  return true;
}

NodePath NodePath::get_parent() const {
  if (node_->getNumParents() == 0) return NodePath();
  // A parent that is not an EngineNode also gives an empty handle, which ends the walk in
  // is_shown_in_tree().
  return NodePath(dynamic_cast<EngineNode*>(node_->getParent(0)));
}

std::vector<NodePath> NodePath::children() const {
  // A copy of the list, so callers can remove or reparent children while going through it.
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
    if (child && child->getName() == name) return NodePath(child);
  }
  return NodePath();
}

int NodePath::remove_children_named(const std::string& name) const {
  node_->touch();
  // One pass: a scene may put thousands of like children below one node, and erasing them one at a
  // time would shift the child list thousands of times.
  std::vector<osg::ref_ptr<osg::Node>> kept;
  int removed = 0;
  for (unsigned i = 0; i < node_->getNumChildren(); ++i) {
    osg::Node* child = node_->getChild(i);
    if (child->getName() == name) {
      ++removed;
    } else if (child->getName() != batch_name(name)) {
      // A batch of that name is neither kept nor counted: from children a, b, a and the batch of
      // a, only b stays and the result is 2.
      kept.emplace_back(child);
    }
  }
  if (kept.size() == node_->getNumChildren()) return 0;
  // The references in `kept` hold the remaining children alive while the list is empty; adding
  // them back in turn preserves their order.
  node_->removeChildren(0, node_->getNumChildren());
  for (const auto& child : kept) node_->addChild(child.get());
  return removed;
}

void NodePath::batch_children_named(const std::string& name, BatchOrder order) const {
  merge_children_into_batches(*node_, name, order);
}

void NodePath::set_pos(double x, double y, double z) const { set_pos(osg::Vec3d(x, y, z)); }

void NodePath::set_pos(const osg::Vec3d& pos) const {
  node_->touch();
  node_->pos = pos;
  node_->update_matrix();
}

// The other two coordinates come from the stored position, so setting one axis leaves them exactly
// as they were.
void NodePath::set_x(double x) const { set_pos(x, node_->pos.y(), node_->pos.z()); }
void NodePath::set_y(double y) const { set_pos(node_->pos.x(), y, node_->pos.z()); }
void NodePath::set_z(double z) const { set_pos(node_->pos.x(), node_->pos.y(), z); }

void NodePath::set_hpr(double h, double p, double r) const { set_hpr(osg::Vec3d(h, p, r)); }

void NodePath::set_hpr(const osg::Vec3d& hpr) const {
  node_->touch();
  node_->hpr = hpr;
  node_->update_matrix();
}

void NodePath::set_h(double h) const { set_hpr(h, node_->hpr.y(), node_->hpr.z()); }
void NodePath::set_p(double p) const { set_hpr(node_->hpr.x(), p, node_->hpr.z()); }
void NodePath::set_r(double r) const { set_hpr(node_->hpr.x(), node_->hpr.y(), r); }

void NodePath::set_scale(double s) const { set_scale(s, s, s); }

void NodePath::set_scale(double sx, double sy, double sz) const {
  node_->touch();
  node_->scale.set(sx, sy, sz);
  node_->update_matrix();
}

osg::Matrixd NodePath::get_net_transform() const {
  osg::Matrixd result = node_->getMatrix();
  const osg::Node* current = node_.get();
  while (current->getNumParents() > 0) {
    current = current->getParent(0);
    // With row vectors each parent's matrix goes on the right. Plain groups and cameras are not
    // MatrixTransforms, so they add nothing to the result.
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
  // Goes up from `other` to the world, then down into this node. The inverse exists only if no
  // scale at or above this node is zero.
  const osg::Matrixd to_this =
      other.get_net_transform() * osg::Matrixd::inverse(get_net_transform());
  return point * to_this;
}

void NodePath::look_at(const osg::Vec3d& point) const {
  const osg::Vec3d d = point - node_->pos;
  const double flat = std::hypot(d.x(), d.y());
  // The point is the node's own position and gives no direction, so the node keeps its angles.
  if (flat == 0.0 && d.z() == 0.0) return;
  // Heading 0 is +y and grows to the left, hence the minus: an offset of (-1, 1, 0) gives heading
  // 45 and pitch 0.
  const double heading = osg::RadiansToDegrees(std::atan2(-d.x(), d.y()));
  const double pitch = osg::RadiansToDegrees(std::atan2(d.z(), flat));
  // Straight up or down leaves heading undefined, so the present one is kept instead of jumping to
  // 0. Roll is reset either way.
  set_hpr(flat == 0.0 ? node_->hpr.x() : heading, pitch, 0.0);
}

void NodePath::look_at(const NodePath& other, const osg::Vec3d& point) const {
  const NodePath parent = get_parent();
  // The one-argument form measures from the stored position, which is in the parent's frame, so
  // the point is brought there first.
  look_at(parent.is_empty() ? point : parent.get_relative_point(other, point));
}

void NodePath::show() const {
  node_->touch();
  node_->hidden = false;
  node_->update_mask();
}

void NodePath::hide() const {
  node_->touch();
  node_->hidden = true;
  node_->update_mask();
}

void NodePath::set_occluded(bool occluded) const {
  node_->occluded = occluded;
  node_->update_mask();
}

void NodePath::stash() const {
  // Runs while the node still counts as unstashed, and on every call, even if the node is stashed
  // already.
  if (node_->on_stash) node_->on_stash();
  node_->touch();
  node_->stashed = true;
  node_->update_mask();
}

void NodePath::unstash() const {
  node_->touch();
  node_->stashed = false;
  node_->update_mask();
}

void NodePath::set_color(const osg::Vec4& color) const {
  node_->touch();
  set_flat_color(*node_->getOrCreateStateSet(), color);
}

void NodePath::set_color(double r, double g, double b, double a) const {
  set_color(osg::Vec4(r, g, b, a));
}

osg::Vec4 NodePath::get_color() const {
  osg::Vec4 color(1, 1, 1, 1);
  if (const osg::StateSet* state = node_->getStateSet()) get_flat_color(*state, color);
  return color;
}

void NodePath::set_texture(osg::Texture2D* texture) const {
  node_->touch();
  engine::set_texture(*node_->getOrCreateStateSet(), texture);
}

osg::Texture2D* NodePath::get_texture() const {
  const osg::StateSet* state = node_->getStateSet();
  if (!state) return nullptr;
  return dynamic_cast<osg::Texture2D*>(const_cast<osg::StateAttribute*>(
      state->getTextureAttribute(0, osg::StateAttribute::TEXTURE)));
}

void NodePath::set_bin(int order) const {
  node_->touch();
  // Within the bin, nearer geometry goes first, so the depth test can reject what lies behind it
  // before it is shaded.
  node_->getOrCreateStateSet()->setRenderBinDetails(order, "SORT_FRONT_TO_BACK");
}

void NodePath::set_transparency() const {
  node_->touch();
  set_alpha_transparency(*node_->getOrCreateStateSet());
}

bool NodePath::has_transparency() const {
  const osg::StateSet* state = node_->getStateSet();
  return state && state->getRenderingHint() == osg::StateSet::TRANSPARENT_BIN;
}

void NodePath::flatten_strong() const {
  node_->touch();
  engine::flatten_strong(*node_);
  // Old entries were numbered by the children of an earlier flattening; an empty list draws
  // everything.
  node_->parts_drawn.clear();
  // The callback is handed to a geode below this node; an owning reference in it would form a
  // cycle that keeps both alive for good.
  const osg::observer_ptr<EngineNode> owner(node_.get());
  auto* geode = dynamic_cast<osg::Geode*>(node_->getNumChildren() ? node_->getChild(0) : nullptr);
  if (!geode) return;
  // A flattened model's parts (its cards) lie side by side: their order does not matter.
  draw_only_parts(
      *geode,
      [owner](unsigned source) {
        const osg::ref_ptr<EngineNode> node = owner.get();
        // Parts without an entry draw: a list holding just false hides part 0 and leaves part 1
        // and later visible.
        return !node || source >= node->parts_drawn.size() || node->parts_drawn[source];
      },
      BatchOrder::as_merged);
}

void NodePath::set_parts_drawn(std::vector<bool> parts) const {
  // The callback from flatten_strong() looks the list up on the node, so replacing it here is
  // enough.
  node_->parts_drawn = std::move(parts);
}

namespace {

void set_light_state(EngineNode& node, EngineNode* light, bool on) {
  // An existing entry is switched in place, which keeps one entry per light and the order in which
  // lights were first set.
  for (auto& [entry, state] : node.light_settings) {
    if (entry == light) {
      state = on;
      return;
    }
  }
  node.light_settings.emplace_back(light, on);
}

bool light_state_is(const EngineNode& node, const EngineNode* light, bool on) {
  for (const auto& [entry, state] : node.light_settings) {
    if (entry == light) return state == on;
  }
  // A light with no entry is neither on nor off here, so has_light() and has_light_off() are both
  // false for it.
  return false;
}

}  // namespace

void NodePath::set_light(const NodePath& light) const {
  node_->touch();
  set_light_state(*node_, light.node(), true);
}

void NodePath::set_light_off(const NodePath& light) const {
  node_->touch();
  set_light_state(*node_, light.node(), false);
}

bool NodePath::has_light(const NodePath& light) const {
  return light_state_is(*node_, light.node(), true);
}

bool NodePath::has_light_off(const NodePath& light) const {
  return light_state_is(*node_, light.node(), false);
}

std::vector<NodePath> NodePath::get_lights_on() const {
  std::vector<NodePath> result;
  for (const auto& [light, on] : node_->light_settings) {
    if (on) result.emplace_back(light.get());
  }
  return result;
}

void NodePath::set_shader_auto() const {
  node_->touch();
  // The flag is only what has_shader_auto() reports; the program goes on the state set, which OSG
  // applies to everything below.
  node_->shader_auto = true;
  install_lit_program(*node_->getOrCreateStateSet());
}

}  // namespace engine
