/*
 * Turns bindings into the words a player reads, for the keyboard or for a controller. The static
 * functions label one input or a whole binding and need no object. text() goes through _label and
 * _pair, which look up actions in the bindings on every call, so a changed binding shows the next
 * time a text is asked for. Nothing is cached here: a text already on screen stays as it was until
 * its owner asks again.
 */
#include "quillorn/prompts.h"

#include <cctype>
#include <string_view>

#include "quillorn/actions.h"
#include "quillorn/texts.h"

namespace quillorn {

namespace {

constexpr std::string_view UNBOUND = "—";

struct Named {
  std::string_view key;
  std::string_view label;
};
// Whole names with a label of their own; a name missing here is written in capitals by key_label,
// so "f5" becomes "F5".
constexpr Named KEY_LABELS[] = {
    {"arrow_up", "↑"},     {"arrow_down", "↓"},        {"arrow_left", "←"},
    {"arrow_right", "→"},  {"enter", "Enter"},         {"escape", "Esc"},
    {"space", "Space"},    {"backspace", "BackSpace"}, {"tab", "Tab"},
    {"delete", "Delete"},  {"home", "Home"},           {"end", "End"},
    {"page_up", "PageUp"}, {"page_down", "PageDown"},  {"insert", "Insert"},
    {"shift", "Shift"},    {"control", "Ctrl"},        {"alt", "Alt"},
    {"meta", "Meta"}};
// The order counts, because key_label goes through this table once. "shift-control-a" becomes
// "Shift+Ctrl+A", but "control-shift-a" would lose only its first prefix and end as
// "Ctrl+SHIFT-A".
constexpr Named MODIFIER_LABELS[] = {
    {"shift-", "Shift+"}, {"control-", "Ctrl+"}, {"alt-", "Alt+"}, {"meta-", "Meta+"}};

// "[label]", built by appending: GCC 12's optimiser warns falsely about "[" + string.
std::string bracketed(const std::string& label) {
  std::string text = "[";
  text += label;
  text += "]";
  return text;
}

// The D-pad's arrow for a direction, or nothing for another control.
std::string_view dpad_arrow(engine::GamepadControl control) {
  switch (control) {
    case engine::GamepadControl::dpad_up:
      return "↑";
    case engine::GamepadControl::dpad_down:
      return "↓";
    case engine::GamepadControl::dpad_left:
      return "←";
    case engine::GamepadControl::dpad_right:
      return "→";
    default:
      return {};
  }
}

}  // namespace

std::string Prompts::key_label(const std::string& key) {
  std::string label;
  std::string_view rest = key;
  for (const Named& modifier : MODIFIER_LABELS) {
    // A prefix is taken off only when something follows it, so a name that is nothing but a prefix
    // is not emptied. "alt-enter" leaves "enter" for the lookup below and gives "Alt+Enter".
    if (rest.starts_with(modifier.key) && rest.size() > modifier.key.size()) {
      label += modifier.label;
      rest.remove_prefix(modifier.key.size());
    }
  }
  for (const Named& named : KEY_LABELS) {
    if (named.key == rest) return label + std::string(named.label);
  }
  // Letters as printed on the keys; digits and F keys likewise.
  for (const char c : rest) label += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return label;
}

std::string Prompts::control_label(engine::GamepadControl control) {
  if (const std::string_view arrow = dpad_arrow(control); !arrow.empty()) {
    return tr(DPAD, {{"arrows", arrow}});
  }
  std::string label(engine::control_name(control));
  // toupper is undefined for negative values, which a plain char can hold; hence the cast to
  // unsigned char first.
  for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return label;
}

std::string Prompts::input_label(const std::string& input) {
  constexpr std::string_view PAD = "pad-";
  if (input.starts_with(PAD)) {
    // A "pad-" name that matches no control falls through and is labelled as a key, so the player
    // still sees some text for it.
    if (const auto control = engine::control_named(std::string_view(input).substr(PAD.size()))) {
      return control_label(*control);
    }
  }
  return key_label(input);
}

std::string Prompts::keys_of(const engine::ActionBinding& binding) {
  std::string text;
  for (const std::string& key : binding.keys) text += (text.empty() ? "" : " / ") + key_label(key);
  return text.empty() ? std::string(UNBOUND) : text;
}

std::string Prompts::buttons_of(const engine::ActionBinding& binding) {
  std::string text;
  for (const engine::GamepadControl control : binding.buttons) {
    text += (text.empty() ? "" : " / ") + control_label(control);
  }
  return text.empty() ? std::string(UNBOUND) : text;
}

std::string Prompts::_label(const char* action) const {
  const engine::ActionBinding* binding = _bindings.find(action);
  if (_gamepad) {
    // No falling back to the other device: an action bound only to keys shows the dash while a
    // controller is in use. The test for an empty list also has to come before front().
    if (!binding || binding->buttons.empty()) return std::string(UNBOUND);
    return control_label(binding->buttons.front());
  }
  if (!binding || binding->keys.empty()) return std::string(UNBOUND);
  return key_label(binding->keys.front());
}

std::string Prompts::_pair(const char* first, const char* second) const {
  if (_gamepad) {
    const engine::ActionBinding* one = _bindings.find(first);
    const engine::ActionBinding* other = _bindings.find(second);
    // Only the first button of each action counts, as in _label. Up and down give the arrows "↑↓"
    // in a single bracket; if either first button is not a D-pad direction, or is lacking, both
    // are written separately, as in "[A] / [—]".
    if (one && other && !one->buttons.empty() && !other->buttons.empty()) {
      const std::string_view a = dpad_arrow(one->buttons.front());
      const std::string_view b = dpad_arrow(other->buttons.front());
      if (!a.empty() && !b.empty()) {
        std::string arrows(a);
        arrows += b;
        return bracketed(tr(DPAD, {{"arrows", arrows}}));
      }
    }
  }
  std::string pair = bracketed(_label(first));
  pair += " / ";
  pair += bracketed(_label(second));
  return pair;
}

const Message& Prompts::_for_hands(const Message& key, const Message& button) const {
  return _gamepad ? button : key;
}

std::string Prompts::text(Prompt prompt) const {
  // There is no default case, so a compiler can warn when a new Prompt has no text; the empty
  // string after the switch serves values outside the enumeration. _pair brings its own brackets,
  // while _label gives the bare label.
  switch (prompt) {
    case Prompt::PRESS_CONFIRM:
      return tr(_for_hands(PRESS_KEY, PRESS_BUTTON), {{"key", _label(action::CONFIRM)}});
    case Prompt::PLAYING_KEYS:
      return tr(PLAYING_KEYS, {{"steps", _pair(action::STEP_FORWARD, action::STEP_BACK)},
                               {"turns", _pair(action::TURN_LEFT, action::TURN_RIGHT)},
                               {"give_up", _label(action::GIVE_UP)}});
    case Prompt::MENU_KEYS:
      return tr(MENU_KEYS, {{"moves", _pair(action::MENU_UP, action::MENU_DOWN)},
                            {"changes", _pair(action::MENU_LEFT, action::MENU_RIGHT)},
                            {"ranking", _label(action::SHOW_RANKING)},
                            {"version", _label(action::SHOW_VERSION)},
                            {"start", _label(action::CONFIRM)},
                            {"controls", _label(action::SHOW_CONTROLS)}});
    case Prompt::RANKING_SIZE_KEYS:
      return tr(_for_hands(RANKING_SIZE_KEYS_KEY, RANKING_SIZE_KEYS_BUTTON),
                {{"changes", _pair(action::MENU_LEFT, action::MENU_RIGHT)}});
    case Prompt::CONTROLS_HELP:
      return tr(_for_hands(CONTROLS_HELP_KEY, CONTROLS_HELP_BUTTON),
                {{"moves", _pair(action::MENU_UP, action::MENU_DOWN)},
                 {"choose", _label(action::CONFIRM)}});
    case Prompt::ENTER_YOUR_NAME:
      // The name entry keeps its own keys: Enter on the keyboard, START on the on-screen one.
      return tr(_for_hands(ENTER_NAME_KEY, ENTER_NAME_BUTTON),
                {{"key", _gamepad ? control_label(engine::GamepadControl::start) : "Enter"}});
  }
  return {};
}

}  // namespace quillorn
