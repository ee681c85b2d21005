/*
 * Ties an element's registration with the mouse watcher to its lifetime, and draws unique names
 * from one counter shared by all kinds.
 */
#include "engine/ui/widget.h"

namespace engine {

Widget::Widget(const Services& services, const NodePath& parent, const std::string& name,
               const osg::Vec4& frame)
    : PointerTarget(parent.attach_new_node(name), frame), services_(services) {
  services_.mouse_watcher.add(this);
}

Widget::~Widget() {
  // Unregistered first, while the node still exists.
  services_.mouse_watcher.remove(this);
  remove_node();
}

std::string Widget::unique_name(const std::string& kind, const std::string& what) {
  static unsigned long serial = 0;
  return kind + "-" + std::to_string(++serial) + "-" + what;
}

}  // namespace engine
