/*
 * Turns presses and drags on a horizontal bar into a value within a range and keeps the thumb in
 * step. A press either grabs the thumb, which drag() then follows, or pages once and starts a task
 * that repeats until release(). Both ways end in set_value(), which posts the event that runs the
 * command.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/card_maker.h"

namespace engine {

namespace {

constexpr double THUMB_BEVEL = 0.015;

}  // namespace

// min_value must not exceed max_value, as std::clamp needs ordered bounds.
Slider::Slider(const Services& services, const NodePath& parent, const std::string& name,
               double min_value, double max_value, double value, const osg::Vec4& trough_color,
               const osg::Vec4& thumb_color)
    : Widget(services, parent, name, osg::Vec4(-1, 1, -FRAME_HALF_HEIGHT, FRAME_HALF_HEIGHT)),
      min_value_(min_value),
      max_value_(max_value),
      value_(std::clamp(value, min_value, max_value)),
      handlers_(services.messenger, services.tasks) {
  adjust_event_ = unique_name("slider", "adjust");
  repeat_task_ = unique_name("slider", "page");
  const double trough_half = FRAME_HALF_HEIGHT / 4;
  make_flat_card(*this, "trough", -1, 1, -trough_half, trough_half, trough_color);
  thumb_ = make_raised_card(*this, "thumb", -THUMB_HALF_WIDTH, THUMB_HALF_WIDTH, -FRAME_HALF_HEIGHT,
                            FRAME_HALF_HEIGHT, thumb_color, THUMB_BEVEL);
  thumb_.set_x(thumb_x(value_));
  handlers_.accept(adjust_event_, [this] {
    if (command_) command_();
  });
}

// The task's lambda holds this, so it must go even when the slider dies while the trough is held.
Slider::~Slider() { services_.tasks.remove(repeat_task_); }

double Slider::thumb_x(double value) const {
  const double span = max_value_ - min_value_;
  // An empty range puts the thumb at the left end instead of dividing by zero. In a range of 0 to
  // 1, value 0.25 gives -0.95 + 0.25 * 1.9 = -0.475.
  const double ratio = span > 0 ? (value - min_value_) / span : 0.0;
  return -1 + THUMB_HALF_WIDTH + ratio * (2 - 2 * THUMB_HALF_WIDTH);
}

double Slider::value_at(double x) const {
  const double ratio = (x - (-1 + THUMB_HALF_WIDTH)) / (2 - 2 * THUMB_HALF_WIDTH);
  return std::clamp(min_value_ + ratio * (max_value_ - min_value_), min_value_, max_value_);
}

void Slider::set_value(double value) {
  value_ = std::clamp(value, min_value_, max_value_);
  thumb_.set_x(thumb_x(value_));
  services_.input.post_event(adjust_event_);
}

void Slider::press(const osg::Vec2d& at) {
  const double centre = thumb_x(value_);
  if (std::abs(at.x() - centre) <= THUMB_HALF_WIDTH) {
    dragging_ = true;
    // Without this offset the thumb's centre would jump to the pointer on the first drag.
    grab_offset_ = at.x() - centre;
    return;
  }
  pointer_x_ = at.x();
  page_toward_pointer(true);
  const double repeat_from = services_.clock.get_frame_time() + HOLD_REPEAT_DELAY;
  services_.tasks.add(repeat_task_, [this, repeat_from] {
    if (services_.clock.get_frame_time() >= repeat_from) page_toward_pointer(false);
    return TaskStatus::cont;
  });
}

void Slider::drag(const osg::Vec2d& at) {
  // Stored before the check, so paging on a held trough uses the pointer's latest place.
  pointer_x_ = at.x();
  if (!dragging_) return;
  const double value = value_at(at.x() - grab_offset_);
  // set_value() posts even an equal value, so a drag beyond an end would otherwise keep sending
  // events.
  if (value != value_) set_value(value);
}

void Slider::release(const osg::Vec2d& /*at*/, bool /*over*/) {
  dragging_ = false;
  services_.tasks.remove(repeat_task_);
}

void Slider::page_toward_pointer(bool first) {
  const double centre = thumb_x(value_);
  // Paging stops once the thumb lies under the pointer.
  if (std::abs(pointer_x_ - centre) <= THUMB_HALF_WIDTH) return;
  const double value =
      std::clamp(value_ + (pointer_x_ > centre ? PAGE_SIZE : -PAGE_SIZE), min_value_, max_value_);
  // A press always sends its change; holding at an end does not repeat it every frame.
  if (first || value != value_) set_value(value);
}

}  // namespace engine
