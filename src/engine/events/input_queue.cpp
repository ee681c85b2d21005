/*
 * Hands out queued input oldest first, moving each entry out before removing it.
 */
#include "engine/events/input_queue.h"

namespace engine {

std::optional<InputQueue::Input> InputQueue::take() {
  if (queued_.empty()) return std::nullopt;
  Input input = std::move(queued_.front());
  queued_.pop_front();
  return input;
}

}  // namespace engine
