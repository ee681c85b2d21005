#pragma once

#include <functional>
#include <osg/Vec2d>
#include <osg/Vec4>
#include <string>

#include "engine/scene/node_path.h"

namespace engine {

class Application;

// A held button or page click starts repeating after this hold, then acts once a frame.
inline constexpr double HOLD_REPEAT_DELAY = 0.3;

// An active element of a 2D layer: while the pointer is over its region (its frame, in its
// own coordinates) it takes the mouse buttons and the wheel for itself, so they do not reach
// the window-wide handlers. A stashed or hidden widget takes nothing.
class Widget : public NodePath {
 public:
  Widget(Application& app, const NodePath& parent, const std::string& name, const osg::Vec4& frame);
  ~Widget() override;
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // Left, right, bottom, top in the widget's own coordinates.
  const osg::Vec4& frame() const { return frame_; }
  bool contains(const osg::Vec2d& local) const;

  // From the mouse watcher, positions in the widget's own coordinates (x, z). A left press
  // over the widget is followed by drags and one release, wherever the pointer goes.
  virtual void press(const osg::Vec2d& /*at*/) {}
  virtual void drag(const osg::Vec2d& /*at*/) {}
  virtual void release(const osg::Vec2d& /*at*/, bool /*over*/) {}
  virtual void wheel(int /*steps*/) {}

  // Told when the pointer comes within the widget's region and when it leaves it, by the
  // region alone, whatever other widgets lie over it; hiding the widget counts as leaving.
  void set_within_handler(std::function<void()> handler) { within_ = std::move(handler); }
  void set_without_handler(std::function<void()> handler) { without_ = std::move(handler); }
  bool is_pointer_within() const { return pointer_within_; }
  // From the mouse watcher, with whether the pointer now lies in the drawn region.
  void update_within(bool within);
  // Whether anyone listens for the pointer coming and going.
  bool watches_within() const { return within_ || without_; }

 protected:
  // An event or task name no other widget uses: "<kind>-<n>-<what>".
  static std::string unique_name(const std::string& kind, const std::string& what);

  Application& app_;

 private:
  osg::Vec4 frame_;
  std::function<void()> within_;
  std::function<void()> without_;
  bool pointer_within_ = false;
};

}  // namespace engine
