#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Input the program makes itself, delivered in the next frame just as the devices' is, and
// the listener that typed text goes to.
class InputQueue {
 public:
  struct Input {
    bool is_text;
    std::string value;  // an event name, or typed text (UTF-8)
  };
  using TextListener = std::function<void(const std::string& utf8)>;

  // Queues an event by name.
  void post_event(const std::string& name) { queued_.push_back({false, name}); }
  // Queues typed text.
  void post_text(const std::string& utf8) { queued_.push_back({true, utf8}); }
  // The oldest input queued, taken off the queue; none when it is empty.
  std::optional<Input> take();

  // Typed text goes to this listener, after the key events of the same keystroke; an empty
  // function stops it.
  void set_text_listener(TextListener listener) { text_listener_ = std::move(listener); }
  const TextListener& text_listener() const { return text_listener_; }

 private:
  std::deque<Input> queued_;
  TextListener text_listener_;
};

}  // namespace engine
