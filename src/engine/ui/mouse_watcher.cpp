/*
 * Turns window mouse events into layer coordinates, finds the widget under them by walking the
 * node tree, and forwards them, buttons and drags in the widget's own coordinates. A left press
 * stores the widget in pressed_, which then gets the drags and the left release wherever the
 * pointer goes. The last pointer position is kept, so update_within can run without a new event.
 */
#include "engine/ui/mouse_watcher.h"

#include "engine/ui/widget.h"

namespace engine {

namespace {

// A point of the layer in the widget's own coordinates.
osg::Vec2d to_local(const Widget& widget, const osg::Vec2d& point) {
  // OSG multiplies row vectors from the left, so the point stands before the inverse of the net
  // transform; the layer's second coordinate travels as z.
  const osg::Vec3d local =
      osg::Vec3d(point.x(), 0.0, point.y()) * osg::Matrixd::inverse(widget.get_net_transform());
  return {local.x(), local.z()};
}

}  // namespace

void MouseWatcher::update_within() {
  for (const auto& [node, widget] : widgets_) {
    if (!widget->watches_within()) continue;
    widget->update_within(pointer_ && widget->is_shown_in_tree() &&
                          widget->contains(to_local(*widget, *pointer_)));
  }
}

void MouseWatcher::add(Widget* widget) { widgets_[widget->node()] = widget; }

void MouseWatcher::remove(Widget* widget) {
  widgets_.erase(widget->node());
  // A removed widget must not stay held, or the next motion or left release would still call it.
  if (pressed_ == widget) pressed_ = nullptr;
}

osg::Vec2d MouseWatcher::to_layer(int x, int y, int width, int height) const {
  if (width <= 0 || height <= 0) return {0, 0};
  // The half pixel aims at the pixel's centre, and z is flipped because window y grows downward:
  // in a 2 by 2 window, pixel (0, 0) gives (-0.5 * aspect, 0.5).
  return {(2.0 * (x + 0.5) / width - 1.0) * aspect_, 1.0 - 2.0 * (y + 0.5) / height};
}

Widget* MouseWatcher::search(const NodePath& node, const osg::Vec2d& point) const {
  if (node.is_stashed() || node.is_hidden()) return nullptr;
  // Children draw over their parent, later ones over earlier ones.
  const std::vector<NodePath> children = node.children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (Widget* found = search(*child, point)) return found;
  }
  const auto it = widgets_.find(node.node());
  if (it != widgets_.end() && it->second->contains(to_local(*it->second, point))) {
    return it->second;
  }
  return nullptr;
}

Widget* MouseWatcher::widget_at(const osg::Vec2d& point) const {
  if (widgets_.empty()) return nullptr;
  for (const NodePath& layer : layers_) {
    if (Widget* found = search(layer, point)) return found;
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
      return false;
    case MouseEvent::Kind::press:
    case MouseEvent::Kind::release: {
      pointer_ = at;
      if (event.left && event.kind == MouseEvent::Kind::release && pressed_) {
        // Cleared first, so whatever the release sets off finds no widget held. The widget is told
        // even when the pointer has left it, with a flag for whether it is still the topmost one
        // there.
        Widget* widget = pressed_;
        pressed_ = nullptr;
        const osg::Vec2d local = to_local(*widget, at);
        widget->release(local, widget_at(at) == widget);
        return true;
      }
      Widget* widget = widget_at(at);
      if (!widget) return false;
      if (event.left && event.kind == MouseEvent::Kind::press) {
        pressed_ = widget;
        widget->press(to_local(*widget, at));
      }
      return true;
    }
    case MouseEvent::Kind::wheel: {
      Widget* widget = widget_at(at);
      if (!widget) return false;
      widget->wheel(event.steps);
      return true;
    }
  }
  return false;
}

}  // namespace engine
