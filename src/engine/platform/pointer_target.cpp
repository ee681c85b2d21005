/*
 * Tests points against the frame, edges included, and calls a handler only when the pointer's
 * state changes, after storing the new state.
 */
#include "engine/platform/pointer_target.h"

namespace engine {

bool PointerTarget::contains(const osg::Vec2d& local) const {
  return local.x() >= frame_[0] && local.x() <= frame_[1] && local.y() >= frame_[2] &&
         local.y() <= frame_[3];
}

void PointerTarget::update_within(bool within) {
  if (within == pointer_within_) return;
  pointer_within_ = within;
  const auto& handler = within ? within_ : without_;
  if (handler) handler();
}

}  // namespace engine
