#pragma once

// The key help and the prompts on screen, made from the bindings the game plays with and from
// the hands on them: the keys as bound while the keyboard is in use, a controller's buttons
// (A, B, START, the D-pad) while one is. With the default keys they read as they always have.

#include <string>

#include "engine/events/action_bindings.h"
#include "engine/text/catalogue.h"

namespace quillorn {

// The texts that name a key or a button.
enum class Prompt {
  PRESS_CONFIRM,
  PLAYING_KEYS,
  MENU_KEYS,
  RANKING_SIZE_KEYS,
  ENTER_YOUR_NAME,
  CONTROLS_HELP
};

class Prompts {
 public:
  // `bindings` must outlive the object.
  Prompts(const engine::ActionBindings& bindings, bool gamepad)
      : _bindings(bindings), _gamepad(gamepad) {}

  std::string text(Prompt prompt) const;
  // How a key (by the engine's name) or a control is written between brackets: "↑", "Enter",
  // "Alt+Enter", "G"; "A", "START", "十字↑".
  static std::string key_label(const std::string& key);
  static std::string control_label(engine::GamepadControl control);
  // A key's event name or a control's ("pad-a") as a label.
  static std::string input_label(const std::string& input);
  // Every key of `action`, or every control, as labels between " / ".
  static std::string keys_of(const engine::ActionBinding& binding);
  static std::string buttons_of(const engine::ActionBinding& binding);

 private:
  // The first key or control bound to `action` for the hands in use, written as a label; a
  // dash when there is none.
  std::string _label(const char* action) const;
  // Two actions in one bracket pair each, or, for both ways of the D-pad, in one: "[十字↑↓]".
  std::string _pair(const char* first, const char* second) const;
  // Of a text written once for keys and once for buttons, the one for the hands in use.
  const engine::Message& _for_hands(const engine::Message& key,
                                    const engine::Message& button) const;

  const engine::ActionBindings& _bindings;
  bool _gamepad;
};

}  // namespace quillorn
