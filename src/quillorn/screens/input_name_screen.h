#pragma once

// Asks for the player's name after a time among the three best: a one-line entry with the
// keyboard focus and a notice line that turns into the error line for a name that is empty
// or longer than 15 characters. While the player holds a controller, an on-screen keyboard
// types with it: the D-pad or stick moves, A types, B or X erases, Start accepts as Enter.

#include <functional>
#include <optional>
#include <string>

#include "engine/scene/node_path.h"
#include "engine/ui/on_screen_keyboard.h"
#include "engine/ui/text_entry.h"
#include "engine/ui/text_label.h"
#include "quillorn/screens/screen_node_path.h"
#include "quillorn/texts.h"

namespace engine {
class Application;
}  // namespace engine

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
  const engine::OnScreenKeyboard& pad_keyboard() const { return *_pad_keyboard; }
  bool is_pad_keyboard_shown() const { return _pad_keyboard_shown; }

 private:
  void _place_image();
  void _place_labels();
  void _place_entry_box();
  void _place_pad_keyboard();
  void _on_entered(const std::string& name);
  // No more following of the player's hands.
  void _on_stashed() override;
  void _show_own_texts(const Prompts& prompts) override;
  // Shows the on-screen keyboard and listens to the controller's controls, or hides it.
  void _show_pad_keyboard(bool show);
  void _type_selected_key();
  // Start, or the on-screen keyboard's accept key: as Enter.
  void _accept_entry();

  engine::TextLabel* _info_label = nullptr;
  // What the notice line says now.
  engine::Message _info = NAME_TOO_LONG;
  engine::TextLabel* _pad_hint = nullptr;
  engine::TextEntry* _entry_box = nullptr;
  engine::OnScreenKeyboard* _pad_keyboard = nullptr;
  std::function<void(const std::string&)> _callback;
  bool _pad_keyboard_shown = false;
  // Following the player's hands and the on-screen keyboard's keys, under the screen's own key.
  engine::HandlerScope _pad_handlers;
};

}  // namespace quillorn
