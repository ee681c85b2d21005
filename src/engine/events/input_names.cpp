/*
 * Translates between controller controls and their names, and checks or strips the names of key
 * events. Key names are parsed by peeling modifier prefixes off the front in one fixed order, then
 * testing what is left against the plain keys.
 */
#include "engine/events/input_names.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// Indexed by the enum's value, so the order must match GamepadControl.
constexpr std::array<std::string_view, 10> CONTROL_NAMES = {
    "dpad_up", "dpad_down", "dpad_left", "dpad_right", "a", "b", "x", "y", "back", "start"};

// Every key the keyboard translation names besides letters, digits and F1 to F12.
constexpr std::string_view NAMED_KEYS[] = {
    "arrow_up",  "arrow_down", "arrow_left", "arrow_right", "enter", "escape",  "space",
    "backspace", "tab",        "delete",     "home",        "end",   "page_up", "page_down",
    "insert",    "shift",      "control",    "alt",         "meta"};

// One pass over this list strips the prefixes, so its order is the only one accepted:
// "shift-alt-enter" is a key event name, "alt-shift-enter" is not.
constexpr std::string_view MODIFIERS[] = {"shift-", "control-", "alt-", "meta-"};

bool is_plain_key(std::string_view key) {
  if (key.size() == 1) return (key[0] >= 'a' && key[0] <= 'z') || (key[0] >= '0' && key[0] <= '9');
  // A lone "f" was already taken as a letter above; here one or two characters follow it.
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'f') {
    const std::string_view digits = key.substr(1);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    // Refuses "f0" and spellings such as "f01", so each function key has one name.
    if (digits[0] == '0') return false;
    // For "f12" this gives 1 * 10 + 2 = 12, which passes; "f13" gives 13 and fails.
    const int number =
        digits.size() == 1 ? digits[0] - '0' : (digits[0] - '0') * 10 + digits[1] - '0';
    return number >= 1 && number <= 12;
  }
  return std::find(std::begin(NAMED_KEYS), std::end(NAMED_KEYS), key) != std::end(NAMED_KEYS);
}

}  // namespace

std::string_view control_name(GamepadControl control) {
  return CONTROL_NAMES[static_cast<std::size_t>(control)];
}

std::optional<GamepadControl> control_named(std::string_view name) {
  for (const GamepadControl control : ALL_GAMEPAD_CONTROLS) {
    if (control_name(control) == name) return control;
  }
  return std::nullopt;
}

std::string pad_event_name(GamepadControl control) {
  std::string name = "pad-";
  name += control_name(control);
  return name;
}

std::string_view unmodified_key(std::string_view name) {
  for (const std::string_view modifier : MODIFIERS) {
    // A bare prefix such as "shift-" is left whole, so the result is never empty unless the name
    // was.
    if (name.starts_with(modifier) && name.size() > modifier.size())
      name.remove_prefix(modifier.size());
  }
  return name;
}

bool is_modifier_key(std::string_view key) {
  return key == "shift" || key == "control" || key == "alt" || key == "meta";
}

bool is_key_event_name(std::string_view name) {
  // The prefixes come in the engine's order, each at most once; a modifier key itself never
  // carries one.
  std::string_view rest = name;
  bool modified = false;
  for (const std::string_view modifier : MODIFIERS) {
    if (rest.starts_with(modifier) && rest.size() > modifier.size()) {
      rest.remove_prefix(modifier.size());
      modified = true;
    }
  }
  // "shift" alone passes, but "shift-control" leaves "control" with a prefix removed and fails.
  // "w-up" and "w-repeat" fail as they are not plain keys.
  return is_plain_key(rest) && !(modified && is_modifier_key(rest));
}

}  // namespace engine
