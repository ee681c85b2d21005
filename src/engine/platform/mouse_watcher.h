#pragma once

#include <map>
#include <optional>
#include <osg/Vec2d>
#include <vector>

#include "engine/events/mouse_event.h"
#include "engine/scene/node_path.h"

namespace engine {

class PointerTarget;

// Finds the active target under the pointer, top layer first and, within a layer, what is
// drawn last first, and gives it the mouse buttons and the wheel.
class MouseWatcher {
 public:
  // `layers` from the top down, each spanning the window as Layers2d lays them out.
  explicit MouseWatcher(std::vector<NodePath> layers) : layers_(std::move(layers)) {}

  void add(PointerTarget* target);
  void remove(PointerTarget* target);
  // Takes a mouse event for a target: true when the window-wide handlers must not see it. The
  // event's position is in the units of `window_width` and `window_height`.
  bool take(const MouseEvent& event, int window_width, int window_height);
  // Tells every target whether the pointer lies within it, from the last pointer position
  // seen: after each event and once a frame, since targets move and hide without motion.
  void update_within();
  // The topmost drawn target whose region holds `point` (layer coordinates), or null.
  PointerTarget* target_at(const osg::Vec2d& point) const;

 private:
  PointerTarget* search(const NodePath& node, const osg::Vec2d& point) const;
  osg::Vec2d to_layer(int x, int y, int width, int height) const;

  std::vector<NodePath> layers_;
  std::map<const EngineNode*, PointerTarget*> targets_;
  PointerTarget* pressed_ = nullptr;   // holds the left button from its press to its release
  std::optional<osg::Vec2d> pointer_;  // in layer coordinates, once the pointer has been seen
};

}  // namespace engine
