/*
 * Turns bound keys and controller controls into the labels and help sentences the player reads.
 * Prompts::text picks the sentence for a prompt and fills it mainly through _label and _pair,
 * which look actions up in the bindings and branch on _gamepad. Both end in key_label or
 * control_label, which the static list functions share. No text is cached: a call reads the
 * bindings as they stand, while _gamepad stays as given at construction.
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
constexpr Named KEY_LABELS[] = {
    {"arrow_up", "↑"},     {"arrow_down", "↓"},        {"arrow_left", "←"},
    {"arrow_right", "→"},  {"enter", "Enter"},         {"escape", "Esc"},
    {"space", "Space"},    {"backspace", "BackSpace"}, {"tab", "Tab"},
    {"delete", "Delete"},  {"home", "Home"},           {"end", "End"},
    {"page_up", "PageUp"}, {"page_down", "PageDown"},  {"insert", "Insert"},
    {"shift", "Shift"},    {"control", "Ctrl"},        {"alt", "Alt"},
    {"meta", "Meta"}};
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

// Modifiers are peeled off the front in one pass over MODIFIER_LABELS, so they are recognised in
// that table's order. "shift-control-f1" yields "Shift+Ctrl+" and leaves "f1", which has no entry
// in KEY_LABELS and is capitalised, giving "Shift+Ctrl+F1".
std::string Prompts::key_label(const std::string& key) {
  std::string label;
  std::string_view rest = key;
  for (const Named& modifier : MODIFIER_LABELS) {
    // The size check leaves a bare "shift-" whole, so that some text remains to stand for the key.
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
  // An empty arrow means the control is no D-pad direction; it then goes by its engine name in
  // capitals.
  if (const std::string_view arrow = dpad_arrow(control); !arrow.empty()) {
    return std::string(DPAD) + std::string(arrow);
  }
  std::string label(engine::control_name(control));
  // toupper is undefined for a negative char, hence the cast to unsigned char first.
  for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return label;
}

std::string Prompts::input_label(const std::string& input) {
  constexpr std::string_view PAD = "pad-";
  if (input.starts_with(PAD)) {
    // "pad-a" is looked up as "a". A name that matches no control falls through and is written as
    // a key, prefix included.
    if (const auto control = engine::control_named(std::string_view(input).substr(PAD.size()))) {
      return control_label(*control);
    }
  }
  return key_label(input);
}

std::string Prompts::keys_of(const engine::ActionBinding& binding) {
  std::string text;
  // The separator goes in only once a label precedes it: "enter" and "space" give "Enter / Space".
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
  // A null result is treated like a binding with an empty list, so front() is not reached in
  // either case.
  const engine::ActionBinding* binding = _bindings.find(action);
  if (_gamepad) {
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
    // Only the first button of each action counts, as in _label. If either is absent or not on the
    // D-pad, the two are written apart, for example "[A] / [—]".
    if (one && other && !one->buttons.empty() && !other->buttons.empty()) {
      const std::string_view a = dpad_arrow(one->buttons.front());
      const std::string_view b = dpad_arrow(other->buttons.front());
      if (!a.empty() && !b.empty()) {
        std::string both = DPAD;
        both += a;
        both += b;
        return bracketed(both);
      }
    }
  }
  std::string pair = bracketed(_label(first));
  pair += " / ";
  pair += bracketed(_label(second));
  return pair;
}

const char* Prompts::_noun() const { return _gamepad ? BUTTON_NOUN : KEY_NOUN; }

std::string Prompts::text(Prompt prompt) const {
  switch (prompt) {
    case Prompt::PRESS_CONFIRM:
      return press_sentence(_label(action::CONFIRM), _noun());
    case Prompt::PLAYING_KEYS:
      // _pair returns text with its brackets and _label returns it bare, so the two kinds of
      // argument are not interchangeable.
      return playing_keys(_pair(action::STEP_FORWARD, action::STEP_BACK),
                          _pair(action::TURN_LEFT, action::TURN_RIGHT), _label(action::GIVE_UP));
    case Prompt::MENU_KEYS:
      return menu_keys(_pair(action::MENU_UP, action::MENU_DOWN),
                       _pair(action::MENU_LEFT, action::MENU_RIGHT), _label(action::SHOW_RANKING),
                       _label(action::SHOW_VERSION), _label(action::CONFIRM),
                       _label(action::SHOW_CONTROLS));
    case Prompt::RANKING_SIZE_KEYS:
      return ranking_size_keys(_pair(action::MENU_LEFT, action::MENU_RIGHT), _noun());
    case Prompt::CONTROLS_HELP:
      return controls_help(_pair(action::MENU_UP, action::MENU_DOWN), _label(action::CONFIRM),
                           _noun());
    case Prompt::ENTER_YOUR_NAME:
      // The name entry keeps its own keys: Enter on the keyboard, START on the on-screen one.
      return enter_your_name(_gamepad ? control_label(engine::GamepadControl::start) : "Enter",
                             _noun());
  }
  // Reached only by a value outside the enumerators, since each of the six has a case that
  // returns.
  return {};
}

}  // namespace quillorn
