#pragma once

#include <functional>
#include <optional>
#include <osg/Vec4>
#include <string>

#include "engine/ui/scroll_model.h"
#include "engine/ui/widget.h"

namespace engine {

// A vertical scroll bar: a trough with a raised thumb and a raised button at each end. Its
// value runs from 0 (top) to 1 (bottom). Dragging the thumb moves the value with the pointer;
// an end button steps by a hundredth and the trough beside the thumb pages a tenth toward the
// pointer, both again and again while held.
class ScrollBar : public Widget {
 public:
  // Spans `frame` (left, right, bottom, top) of its parent; the end buttons are square.
  ScrollBar(const Services& services, const NodePath& parent, const std::string& name,
            const osg::Vec4& frame);
  ~ScrollBar() override;

  double get_value() const { return model_.value(); }
  // The value, the trough and the thumb as numbers.
  const ScrollModel& model() const { return model_; }
  // Clamped to 0..1; tells the change handler when the value moved.
  void set_value(double value);
  void set_change_handler(std::function<void()> handler) { on_change_ = std::move(handler); }
  // The thumb's share of the trough: the visible part of what is scrolled.
  void set_thumb_ratio(double ratio);
  // Where the thumb's centre lies, in the z of the bar's parent.
  double thumb_centre() const { return model_.thumb_centre(); }

  void press(const osg::Vec2d& at) override;
  void drag(const osg::Vec2d& at) override;
  void release(const osg::Vec2d& at, bool over) override;

 private:
  // The bar's width, which is also each square end button's height.
  double width() const { return frame()[1] - frame()[0]; }
  void place_thumb();
  // One repeated action while the left button is held.
  void step_held();

  ScrollModel model_;
  NodePath thumb_;
  std::function<void()> on_change_;
  std::string repeat_task_;
  std::optional<ScrollModel::Part> held_;  // while the left button is down on the bar
  double grab_offset_ = 0.0;               // pointer z minus the thumb's centre when the drag began
  double pointer_z_ = 0.0;
};

// A frame through whose visible area (the frame less the scroll bar) a canvas is seen; what
// lies outside that area is clipped. The canvas moves linearly with the vertical bar's value,
// from its top at the top of the view to its bottom at the bottom. The bar shows only while
// the canvas is taller than the view; a shorter canvas stays at the top.
class ScrollFrame : public NodePath {
 public:
  // `frame_size` and `canvas_size` are (left, right, bottom, top).
  ScrollFrame(const Services& services, const NodePath& parent, const std::string& name,
              const osg::Vec4& frame_size, const osg::Vec4& canvas_size, double scroll_bar_width,
              const osg::Vec4& frame_color);

  // Where the scrolled content goes.
  const NodePath& canvas() const { return canvas_; }
  ScrollBar& vertical_scroll_bar() { return bar_; }
  const ScrollBar& vertical_scroll_bar() const { return bar_; }

 private:
  void place_canvas();

  osg::Vec4 frame_size_;
  osg::Vec4 canvas_size_;
  NodePath clip_;
  NodePath canvas_;
  ScrollBar bar_;
};

}  // namespace engine
