/*
 * Turns a table of bindings into an index from input event names to action names, built once by
 * the constructor. Lookups by action scan the table itself, while lookups by input go through the
 * index. Repeats are not indexed: they are derived from the press entry when asked for.
 */
#include "engine/events/action_bindings.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::string_view REPEAT = "-repeat";

}  // namespace

ActionBindings::ActionBindings(std::vector<ActionBinding> table) : table_(std::move(table)) {
  // Rows are added in table order, so each input's actions keep that order. An action reaching the
  // same input twice, say from a key listed twice, is kept once and so not returned twice.
  const auto add = [this](const std::string& input, const std::string& action) {
    auto& actions = by_input_[input];
    if (std::find(actions.begin(), actions.end(), action) == actions.end()) {
      actions.push_back(action);
    }
  };
  for (const ActionBinding& binding : table_) {
    for (const std::string& key : binding.keys) add(key, binding.action);
    for (const GamepadControl button : binding.buttons) add(pad_event_name(button), binding.action);
  }
}

const ActionBinding* ActionBindings::find(std::string_view action) const {
  const auto it =
      std::find_if(table_.begin(), table_.end(),
                   [action](const ActionBinding& binding) { return binding.action == action; });
  return it == table_.end() ? nullptr : &*it;
}

std::vector<std::string> ActionBindings::actions_for(std::string_view input) const {
  const bool repeat = input.ends_with(REPEAT);
  // "w-repeat" is looked up as "w"; the suffix goes back on each action found.
  if (repeat) input.remove_suffix(REPEAT.size());
  const auto it = by_input_.find(std::string(input));
  if (it == by_input_.end()) return {};
  if (!repeat) return it->second;
  std::vector<std::string> repeats;
  repeats.reserve(it->second.size());
  for (const std::string& action : it->second) repeats.push_back(action + std::string(REPEAT));
  return repeats;
}

}  // namespace engine
