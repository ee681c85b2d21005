/*
 * Scales the content while held, and runs the command last, when the button is already back to
 * normal.
 */
#include "engine/ui/push_button.h"

namespace engine {

void PushButton::press(const osg::Vec2d& /*at*/) {
  pressed_ = true;
  if (!held_.is_empty()) held_.set_scale(PRESSED_SCALE);
}

void PushButton::release(const osg::Vec2d& /*at*/, bool over) {
  pressed_ = false;
  if (!held_.is_empty()) held_.set_scale(1.0);
  if (over && command_) command_();
}

}  // namespace engine
