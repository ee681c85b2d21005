#pragma once

#include <functional>
#include <string>

#include "engine/ui/widget.h"

namespace engine {

// A widget clicked with the left button: while it is held down its content is drawn at 98 %
// about its centre; pressed and released over it, it calls its command. No sound of its own.
class PushButton : public Widget {
 public:
  void set_command(std::function<void()> command) { command_ = std::move(command); }
  bool is_pressed() const { return pressed_; }

  void press(const osg::Vec2d& at) override;
  void release(const osg::Vec2d& at, bool over) override;

 protected:
  PushButton(const Services& services, const NodePath& parent, const std::string& name,
             const osg::Vec4& frame)
      : Widget(services, parent, name, frame) {}
  // What shrinks while the button is held; its origin is the centre it shrinks about.
  void set_content(const NodePath& content) { held_ = content; }

 private:
  static constexpr double PRESSED_SCALE = 0.98;

  NodePath held_;
  std::function<void()> command_;
  bool pressed_ = false;
};

}  // namespace engine
