#pragma once

// Asks for the player's name after a time among the three best: a one-line entry with the
// keyboard focus and a notice line that turns into the error line for a name that is empty
// or longer than 15 characters.

#include <functional>
#include <string>

#include "engine/platform/application.h"
#include "engine/ui/text_entry.h"
#include "engine/ui/text_label.h"
#include "quillorn/screens/screen_node_path.h"

namespace quillorn {

class InputNameScreen : public ScreenNodePath {
 public:
  static constexpr std::size_t MAX_NAME_LENGTH = 15;  // characters, not bytes

  explicit InputNameScreen(engine::Application& base);

  // Starts with an empty entry that has the focus; Enter hands a valid name, exactly as
  // typed, to `on_enter_pressed`.
  void unstash(std::function<void(const std::string&)> on_enter_pressed);

  const engine::TextLabel& info_label() const { return *_info_label; }
  engine::TextEntry& entry_box() const { return *_entry_box; }

 private:
  void _place_image();
  void _place_labels();
  void _place_entry_box();
  void _on_entered(const std::string& name);

  engine::TextLabel* _info_label = nullptr;
  engine::TextEntry* _entry_box = nullptr;
  std::function<void(const std::string&)> _callback;
};

}  // namespace quillorn
