/*
 * Routes mouse events to targets in the 2D layers. Window pixels become layer coordinates, the
 * node trees are searched for the topmost target, and the point is then converted into that
 * target's own space. A left press stores the target in `pressed_`, which receives drags and the
 * release without a new search deciding who gets them.
 */
#include "engine/platform/mouse_watcher.h"

#include "engine/platform/pointer_target.h"
#include "engine/scene/layers_2d.h"

namespace engine {

namespace {

// A point of the layer in the target's own coordinates.
osg::Vec2d to_local(const PointerTarget& target, const osg::Vec2d& point) {
  // OSG multiplies row vectors from the left, and a layer lies in the x-z plane, so y is 0.
  const osg::Vec3d local =
      osg::Vec3d(point.x(), 0.0, point.y()) * osg::Matrixd::inverse(target.get_net_transform());
  return {local.x(), local.z()};
}

}  // namespace

void MouseWatcher::update_within() {
  for (const auto& [node, target] : targets_) {
    if (!target->watches_within()) continue;
    target->update_within(pointer_ && target->is_shown_in_tree() &&
                          target->contains(to_local(*target, *pointer_)));
  }
}

void MouseWatcher::add(PointerTarget* target) { targets_[target->node()] = target; }

void MouseWatcher::remove(PointerTarget* target) {
  targets_.erase(target->node());
  // Keeps later drags and the release from reaching a target that is gone.
  if (pressed_ == target) pressed_ = nullptr;
}

osg::Vec2d MouseWatcher::to_layer(int x, int y, int width, int height) const {
  // Avoids dividing by zero for a window without area.
  if (width <= 0 || height <= 0) return {0, 0};
  const LayerExtent extent = Layers2d::extent_for(width, height);
  // Uses pixel centres: in a window 800 wide, x = 0 gives -0.99875 of the extent. Window y grows
  // downward and layer z upward, so the sign is turned.
  return {(2.0 * (x + 0.5) / width - 1.0) * extent.x, (1.0 - 2.0 * (y + 0.5) / height) * extent.z};
}

// A hidden or stashed node cuts off its whole subtree. Children are searched before the node's own
// frame is tested, so a child outside its parent's frame can still be found.
PointerTarget* MouseWatcher::search(const NodePath& node, const osg::Vec2d& point) const {
  if (node.is_stashed() || node.is_hidden()) return nullptr;
  // Children draw over their parent, later ones over earlier ones.
  const std::vector<NodePath> children = node.children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (PointerTarget* found = search(*child, point)) return found;
  }
  const auto it = targets_.find(node.node());
  if (it != targets_.end() && it->second->contains(to_local(*it->second, point))) {
    return it->second;
  }
  return nullptr;
}

PointerTarget* MouseWatcher::target_at(const osg::Vec2d& point) const {
  if (targets_.empty()) return nullptr;
  for (const NodePath& layer : layers_) {
    if (PointerTarget* found = search(layer, point)) return found;
  }
  return nullptr;
}

bool MouseWatcher::take(const MouseEvent& event, int window_width, int window_height) {
  const osg::Vec2d at = to_layer(event.x, event.y, window_width, window_height);
  switch (event.kind) {
    case MouseEvent::Kind::motion:
      pointer_ = at;
      update_within();
      if (pressed_) pressed_->drag(to_local(*pressed_, at));
      // Motion goes on to the window-wide handlers even during a drag.
      return false;
    case MouseEvent::Kind::press:
    case MouseEvent::Kind::release: {
      pointer_ = at;
      if (event.left && event.kind == MouseEvent::Kind::release && pressed_) {
        PointerTarget* target = pressed_;
        // Cleared before the call, so the press is already over when the target's own code runs.
        pressed_ = nullptr;
        const osg::Vec2d local = to_local(*target, at);
        target->release(local, target_at(at) == target);
        return true;
      }
      PointerTarget* target = target_at(at);
      if (!target) return false;
      if (event.left && event.kind == MouseEvent::Kind::press) {
        pressed_ = target;
        target->press(to_local(*target, at));
      }
      // Other buttons over a target are consumed without telling it.
      return true;
    }
    case MouseEvent::Kind::wheel: {
      PointerTarget* target = target_at(at);
      if (!target) return false;
      target->wheel(event.steps);
      return true;
    }
  }
  return false;
}

}  // namespace engine
