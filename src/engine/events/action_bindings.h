#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/events/input_names.h"

namespace engine {

// One named action and what sets it off: keys by the engine's event names, controller
// controls by their own.
struct ActionBinding {
  std::string action;
  std::vector<std::string> keys;
  std::vector<GamepadControl> buttons;
  bool operator==(const ActionBinding&) const = default;
};

// Which actions each key and control stands for. A key or control may stand for several
// actions (the same arrow steps in the maze and moves over the menu); whoever listens for
// one of them hears it.
class ActionBindings {
 public:
  ActionBindings() = default;
  explicit ActionBindings(std::vector<ActionBinding> table);

  // The table as given, in its order.
  const std::vector<ActionBinding>& table() const { return table_; }
  // The binding of `action`; null when the table has none.
  const ActionBinding* find(std::string_view action) const;
  // The action events an input's event stands for, in the table's order: a key's press
  // ("w") gives its actions ("step_forward"), a held key's repeat ("w-repeat") their
  // repeats ("step_forward-repeat"); a control's press ("pad-a") likewise. Nothing for a
  // release or any input left unbound.
  std::vector<std::string> actions_for(std::string_view input) const;

  bool operator==(const ActionBindings& other) const { return table_ == other.table_; }

 private:
  std::vector<ActionBinding> table_;
  // Each input's event name, without "-repeat", to its actions.
  std::unordered_map<std::string, std::vector<std::string>> by_input_;
};

}  // namespace engine
