#pragma once

#include <functional>
#include <osg/Vec2d>
#include <osg/Vec4>

#include "engine/scene/node_path.h"

namespace engine {

// A node of a 2D layer that the mouse watcher hands the pointer to: while the pointer is over
// its region (its frame, in its own coordinates) it takes the mouse buttons and the wheel for
// itself, so they do not reach the window-wide handlers. A stashed or hidden one takes nothing.
class PointerTarget : public NodePath {
 public:
  PointerTarget(const NodePath& node, const osg::Vec4& frame) : NodePath(node), frame_(frame) {}
  PointerTarget(const PointerTarget&) = delete;
  PointerTarget& operator=(const PointerTarget&) = delete;

  // Left, right, bottom, top in the target's own coordinates.
  const osg::Vec4& frame() const { return frame_; }
  bool contains(const osg::Vec2d& local) const;

  // From the mouse watcher, positions in the target's own coordinates (x, z). A left press
  // over the target is followed by drags and one release, wherever the pointer goes.
  virtual void press(const osg::Vec2d& /*at*/) {}
  virtual void drag(const osg::Vec2d& /*at*/) {}
  virtual void release(const osg::Vec2d& /*at*/, bool /*over*/) {}
  virtual void wheel(int /*steps*/) {}

  // Told when the pointer comes within the region and when it leaves it, by the region
  // alone, whatever other targets lie over it; hiding the target counts as leaving.
  void set_within_handler(std::function<void()> handler) { within_ = std::move(handler); }
  void set_without_handler(std::function<void()> handler) { without_ = std::move(handler); }
  bool is_pointer_within() const { return pointer_within_; }
  // From the mouse watcher, with whether the pointer now lies in the drawn region.
  void update_within(bool within);
  // Whether anyone listens for the pointer coming and going.
  bool watches_within() const { return within_ || without_; }

 private:
  osg::Vec4 frame_;
  std::function<void()> within_;
  std::function<void()> without_;
  bool pointer_within_ = false;
};

}  // namespace engine
