#pragma once

#include <map>
#include <optional>
#include <osg/Vec2d>
#include <vector>

#include "engine/scene/node_path.h"

namespace engine {

class Widget;

// A mouse event as the window reports it, in window pixels from the top-left corner.
struct MouseEvent {
  enum class Kind { motion, press, release, wheel };
  Kind kind = Kind::motion;
  bool left = false;  // a press or release of the left button
  int x = 0;          // where the pointer is (for the wheel, where it is now)
  int y = 0;
  int steps = 0;  // wheel notches away from the user
};

// Finds the active widget under the pointer, top layer first and, within a layer, what is
// drawn last first, and gives it the mouse buttons and the wheel.
class MouseWatcher {
 public:
  // `layers` from the top down; each spans x from -aspect to aspect and z from -1 to 1.
  MouseWatcher(std::vector<NodePath> layers, double aspect)
      : layers_(std::move(layers)), aspect_(aspect) {}

  void add(Widget* widget);
  void remove(Widget* widget);
  // Takes a mouse event for a widget: true when the window-wide handlers must not see it.
  bool take(const MouseEvent& event, int window_width, int window_height);
  // Tells every widget whether the pointer lies within it, from the last pointer position
  // seen: after each event and once a frame, since widgets move and hide without motion.
  void update_within();
  // The topmost drawn widget whose region holds `point` (layer coordinates), or null.
  Widget* widget_at(const osg::Vec2d& point) const;

 private:
  Widget* search(const NodePath& node, const osg::Vec2d& point) const;
  osg::Vec2d to_layer(int x, int y, int width, int height) const;

  std::vector<NodePath> layers_;
  double aspect_;
  std::map<const EngineNode*, Widget*> widgets_;
  Widget* pressed_ = nullptr;          // holds the left button from its press to its release
  std::optional<osg::Vec2d> pointer_;  // in layer coordinates, once the pointer has been seen
};

}  // namespace engine
