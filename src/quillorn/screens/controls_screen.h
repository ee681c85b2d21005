#pragma once

// The controls: every action with its keys and its controller buttons. The player picks an
// action (the keys that move over the menu, confirm, or a click on its row) and presses the key
// or button it is to answer to; a key or button another action of the same screens already
// has is refused, and says which. Below the table the language is chosen (confirm, or left
// and right, go round the choices), "Restore the defaults" restores the bindings, and the
// last row goes back to the menu. It is its own scene.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/ui/link_button.h"
#include "quillorn/actions.h"
#include "quillorn/scenes/scene.h"
#include "quillorn/screens/screen_node_path.h"

namespace engine {
class Application;
}  // namespace engine

namespace quillorn {

class ControlsScreen : public ScreenNodePath, public Scene {
 public:
  struct Hooks {
    // The player's changes as they stand, and a change to make (which the game plays with and
    // keeps from then on).
    std::function<const BindingChanges&()> changes;
    std::function<void(const BindingChanges&)> change;
    // The language chosen as it stands ("": as the system), and a choice to make.
    std::function<std::string()> language;
    std::function<void(const std::string&)> choose_language;
    // When the scene is entered, and when the player leaves it.
    Callback on_entered;
    Callback on_closed;
  };
  ControlsScreen(engine::Application& base, engine::AudioSound se, Hooks hooks);

  void enter() override;

  // One row per action in the table's order, then the three rows below.
  int row_count() const { return static_cast<int>(_rows.size()); }
  int language_row() const { return row_count() - 3; }
  int restore_row() const { return row_count() - 2; }
  int back_row() const { return row_count() - 1; }
  int focused_row() const { return _focused; }
  // The action a key or button is being waited for, if one is.
  const std::optional<std::string>& waiting_for() const { return _waiting_for; }
  const engine::TextLabel& message() const { return *_message; }
  // The row's texts: the action, its keys, its buttons (the last two empty below the table).
  std::vector<std::string> row_texts(int row) const;
  // The clickable row, for pointing at it.
  const engine::LinkButton& row_button(int row) const { return *_rows[row].button; }

 private:
  struct Row {
    std::string action;  // empty for the rows below the table
    engine::TextLabel* name;
    engine::TextLabel* keys = nullptr;
    engine::TextLabel* buttons = nullptr;
    engine::LinkButton* button;
  };
  void _place_rows();
  // Every row's texts and colours, as the bindings stand.
  void _show_rows();
  void _move_focus(int step);
  // Left or right: on the language's row, the choice before or after.
  void _step_language(int step);
  void _choose(int row);
  // The key or button pressed for the action waited for.
  void _take(const std::string& input);
  // The message line, written by `text` now and whenever the language changes.
  void _say(std::function<std::string()> text, bool refused = false);
  void _show_own_texts(const Prompts& prompts) override;
  void _stop_waiting();
  // Left while waiting (the game quits from here): the next key is nobody's.
  void _on_stashed() override;

  engine::AudioSound _se;
  Hooks _hooks;
  std::vector<Row> _rows;
  engine::TextLabel* _message = nullptr;
  std::function<std::string()> _said;
  int _focused = 0;
  std::optional<std::string> _waiting_for;
};

}  // namespace quillorn
