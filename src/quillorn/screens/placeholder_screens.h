#pragma once

// Stand-ins for the full-window screens that are not built yet (the version screen). Each has the interface of the screen it stands for and
// registers and removes exactly the handlers that screen will, so the whole road through the
// game can be played; what it shows is a plain label.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/text_label.h"
#include "quillorn/config.h"
#include "quillorn/screens/screen_node_path.h"

namespace quillorn {

class PlaceholderScreen : public engine::NodePath {
 public:
  // Removes the handlers the last unstash registered, then hides the screen.
  void stash();
  // The plain label that stands for the screen's content.
  const engine::TextLabel& label() const { return *_label; }

 protected:
  // Built hidden under `aspect2d`, with a full-window card of `bg_color`.
  PlaceholderScreen(engine::Application& base, const std::string& name, const osg::Vec4& bg_color);
  // Registers `handler` for `event` under `owner` (the application object unless given).
  void accept(const std::string& event, Callback handler, const void* owner = nullptr);
  // Shows the screen.
  void show_screen() { engine::NodePath::unstash(); }

  engine::Application& _base;
  std::unique_ptr<engine::TextLabel> _label;

 private:
  std::vector<std::pair<const void*, std::string>> _accepted;
};

class VersionScreen : public PlaceholderScreen {
 public:
  explicit VersionScreen(engine::Application& base);
  void unstash(Callback on_clicked);
};

}  // namespace quillorn
