#include "engine/ui/widget.h"

#include "engine/platform/application.h"

namespace engine {

Widget::Widget(Application& app, const NodePath& parent, const std::string& name,
               const osg::Vec4& frame)
    : NodePath(parent.attach_new_node(name)), app_(app), frame_(frame) {
  app_.mouse_watcher().add(this);
}

Widget::~Widget() {
  app_.mouse_watcher().remove(this);
  remove_node();
}

std::string Widget::unique_name(const std::string& kind, const std::string& what) {
  static unsigned long serial = 0;
  return kind + "-" + std::to_string(++serial) + "-" + what;
}

bool Widget::contains(const osg::Vec2d& local) const {
  return local.x() >= frame_[0] && local.x() <= frame_[1] && local.y() >= frame_[2] &&
         local.y() <= frame_[3];
}

void Widget::update_within(bool within) {
  if (within == pointer_within_) return;
  pointer_within_ = within;
  const auto& handler = within ? within_ : without_;
  if (handler) handler();
}

}  // namespace engine
