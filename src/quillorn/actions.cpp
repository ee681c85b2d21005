/*
 * Turns one table of default actions, and the player's changes to it, into the bindings the game
 * plays with. Lookups by name go through default_of, and the context found there decides which
 * actions may not share an input. with_binding edits a set of changes one input at a time without
 * looking for clashes; taken_by lets a caller ask about them beforehand, and bindings_with settles
 * them, laying the changes over a fresh copy of the defaults.
 */
#include "quillorn/actions.h"

#include <algorithm>

namespace quillorn {

namespace {

using enum engine::GamepadControl;

constexpr std::string_view PAD_PREFIX = "pad-";

// A linear search. The pointer stays good after the call because it points into a static table
// that is never changed.
const ActionDefault* default_of(std::string_view action) {
  for (const ActionDefault& entry : action_defaults()) {
    if (entry.action == action) return &entry;
  }
  return nullptr;
}

// A name missing from the table counts as EVERYWHERE, so it shares a scene with every action.
ActionContext context_of(std::string_view action) {
  const ActionDefault* entry = default_of(action);
  return entry ? entry->context : ActionContext::EVERYWHERE;
}

// Removes from every other action of a shared scene what `keep` holds.
template <typename Input>
void take_from_others(std::vector<engine::ActionBinding>& table, std::size_t keep,
                      std::vector<Input> engine::ActionBinding::*inputs) {
  for (std::size_t other = 0; other < table.size(); ++other) {
    if (other == keep || !share_a_scene(table[keep].action, table[other].action)) continue;
    auto& theirs = table[other].*inputs;
    const auto& mine = table[keep].*inputs;
    // This can leave an action with no input: once give_up is given "p", pause has no key left.
    std::erase_if(theirs, [&mine](const Input& input) {
      return std::find(mine.begin(), mine.end(), input) != mine.end();
    });
  }
}

}  // namespace

std::string repeat_of(std::string_view action) {
  std::string name(action);
  name += "-repeat";
  return name;
}

const std::vector<ActionDefault>& action_defaults() {
  using enum ActionContext;
  // The arrows and WASD both move; a controller's D-pad and left stick likewise.
  static const std::vector<ActionDefault> table{
      {action::STEP_FORWARD, MAZE, {"arrow_up", "w"}, {dpad_up}},
      {action::STEP_BACK, MAZE, {"arrow_down", "s"}, {dpad_down}},
      {action::TURN_LEFT, MAZE, {"arrow_left", "a"}, {dpad_left}},
      {action::TURN_RIGHT, MAZE, {"arrow_right", "d"}, {dpad_right}},
      {action::GIVE_UP, MAZE, {"g"}, {back}},
      {action::PAUSE, MAZE, {"p"}, {start}},
      {action::CONFIRM, SCREENS, {"enter"}, {a, start}},
      {action::MENU_UP, SCREENS, {"arrow_up", "w"}, {dpad_up}},
      {action::MENU_DOWN, SCREENS, {"arrow_down", "s"}, {dpad_down}},
      {action::MENU_LEFT, SCREENS, {"arrow_left", "a"}, {dpad_left}},
      {action::MENU_RIGHT, SCREENS, {"arrow_right", "d"}, {dpad_right}},
      {action::SHOW_RANKING, SCREENS, {"r"}, {x}},
      {action::SHOW_VERSION, SCREENS, {"v"}, {y}},
      {action::SHOW_CONTROLS, SCREENS, {"c"}, {back}},
      {action::FULLSCREEN, EVERYWHERE, {"f11", "alt-enter"}, {}},
  };
  return table;
}

bool is_action(std::string_view action) { return default_of(action) != nullptr; }

bool share_a_scene(std::string_view action, std::string_view other) {
  const ActionContext mine = context_of(action);
  const ActionContext theirs = context_of(other);
  return mine == theirs || mine == ActionContext::EVERYWHERE || theirs == ActionContext::EVERYWHERE;
}

bool is_bindable_key(std::string_view key) {
  return engine::is_key_event_name(key) && engine::unmodified_key(key) != "escape";
}

std::optional<std::string> taken_by(const engine::ActionBindings& bindings, std::string_view action,
                                    std::string_view input) {
  // Sharing the input is not enough: "arrow_up" stands for both step_forward and menu_up by
  // default, but asked about step_forward this passes over menu_up, since MAZE and SCREENS never
  // meet.
  for (const std::string& other : bindings.actions_for(input)) {
    if (other != action && share_a_scene(action, other)) return other;
  }
  return std::nullopt;
}

BindingChanges with_binding(BindingChanges changes, const std::string& action,
                            const std::string& input) {
  const ActionDefault* defaults = default_of(action);
  // An unknown action, control or key returns the changes as they came.
  if (!defaults) return changes;
  if (input.starts_with(PAD_PREFIX)) {
    const auto control = engine::control_named(std::string_view(input).substr(PAD_PREFIX.size()));
    if (!control) return changes;
    // Whole lists are compared. confirm defaults to both a and start, so binding it to a alone is
    // still recorded as a change, and start no longer confirms.
    if (defaults->buttons == std::vector{*control}) {
      changes.buttons.erase(action);
    } else {
      changes.buttons[action] = {*control};
    }
  } else if (is_bindable_key(input)) {
    if (defaults->keys == std::vector{input}) {
      changes.keys.erase(action);
    } else {
      changes.keys[action] = {input};
    }
  }
  return changes;
}

engine::ActionBindings bindings_with(const BindingChanges& changes) {
  std::vector<engine::ActionBinding> table;
  for (const ActionDefault& entry : action_defaults()) {
    table.push_back({entry.action, entry.keys, entry.buttons});
  }
  // The changes in the table's order, so that two changes that clash settle the same way on
  // every start: the earlier action keeps the key.
  for (std::size_t i = table.size(); i-- > 0;) {
    const std::string& name = table[i].action;
    // Keys and buttons are changed separately, so an action with new keys keeps its default
    // buttons. An empty list here leaves the action without keys and takes none from the others.
    if (const auto it = changes.keys.find(name); it != changes.keys.end()) {
      table[i].keys = it->second;
      // If give_up and pause are both changed to "x", pause gets it first; give_up, lower in the
      // table and so reached later, then takes it away.
      take_from_others(table, i, &engine::ActionBinding::keys);
    }
    if (const auto it = changes.buttons.find(name); it != changes.buttons.end()) {
      table[i].buttons = it->second;
      take_from_others(table, i, &engine::ActionBinding::buttons);
    }
  }
  return engine::ActionBindings(std::move(table));
}

}  // namespace quillorn
