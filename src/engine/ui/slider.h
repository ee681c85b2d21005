#pragma once

#include <functional>
#include <osg/Vec4>
#include <string>

#include "engine/events/handler_scope.h"
#include "engine/ui/widget.h"

namespace engine {

// A horizontal slider whose value grows to the right. Its frame spans -1 to 1 in x and -0.08
// to 0.08 in z; the trough runs the full length at a quarter of that height, and the raised
// thumb, 0.1 wide and the frame's full height, travels within the frame. Dragging the thumb
// moves the value with the pointer; a press on the trough beside it pages toward the pointer,
// again and again while held, until the thumb reaches it. Every change of the value, set from
// code or by the mouse, reaches the command through the event queue, after whatever handler
// made the change has returned.
class Slider : public Widget {
 public:
  Slider(const Services& services, const NodePath& parent, const std::string& name,
         double min_value, double max_value, double value, const osg::Vec4& trough_color,
         const osg::Vec4& thumb_color);
  ~Slider() override;

  double get_value() const { return value_; }
  // Clamps to the range, moves the thumb and sends the change, even when the value stays.
  void set_value(double value);
  // Called once for every change sent; replaces the earlier command.
  void set_command(std::function<void()> command) { command_ = std::move(command); }
  // The thumb, moved along the trough with the value.
  const NodePath& thumb() const { return thumb_; }

  void press(const osg::Vec2d& at) override;
  void drag(const osg::Vec2d& at) override;
  void release(const osg::Vec2d& at, bool over) override;
  // The wheel does nothing, but the slider keeps it from the window-wide handlers.
  void wheel(int /*steps*/) override {}

  static constexpr double THUMB_HALF_WIDTH = 0.05;
  static constexpr double FRAME_HALF_HEIGHT = 0.08;

 private:
  // The thumb centre's x for a value, and the value whose thumb centre lies at x.
  double thumb_x(double value) const;
  double value_at(double x) const;
  void page_toward_pointer(bool first);

  double min_value_;
  double max_value_;
  double value_;
  // A press on the trough moves the value this far toward the pointer, and on while held.
  static constexpr double PAGE_SIZE = 0.1;
  NodePath thumb_;
  std::function<void()> command_;
  std::string adjust_event_;
  std::string repeat_task_;
  bool dragging_ = false;
  double grab_offset_ = 0.0;  // pointer x minus thumb centre when the drag began
  double pointer_x_ = 0.0;    // where the pointer is while the trough is held
  HandlerScope handlers_;
};

}  // namespace engine
