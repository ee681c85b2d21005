#include "quillorn/screens/input_name_screen.h"

#include <utility>
#include <vector>

#include "engine/events/input_names.h"
#include "engine/platform/application.h"
#include "engine/ui/utf8.h"
#include "quillorn/texts.h"

namespace quillorn {

namespace {

const osg::Vec4 NOTICE(0, 1, 1, 1);
const osg::Vec4 REFUSED(1, 0.3f, 0, 1);
constexpr double ENTRY_WIDTH = 14;
constexpr double ENTRY_SCALE = 0.1;
// The lines below the rank-in line keep to the confetti's clear middle.
constexpr double NOTICE_WIDTH = 1.9;

// The keys that stand for an action, at the end of the last row: each is known by its
// message's source text and shows it in the player's language.
constexpr const Message* ACTION_KEYS[] = {&SPACE_KEY, &ERASE_KEY, &ACCEPT_KEY};

// The on-screen keyboard for a controller: letters, digits and a few symbols, then a space,
// erase and accept. Japanese cannot be typed here, as the notice says.
std::vector<std::vector<std::string>> pad_keys() {
  const auto split = [](const std::string& ascii) {
    std::vector<std::string> keys;
    for (const char c : ascii) keys.emplace_back(1, c);
    return keys;
  };
  std::vector<std::vector<std::string>> rows{split("ABCDEFGHIJKLMNOP"), split("QRSTUVWXYZ012345"),
                                             split("abcdefghijklmnop"), split("qrstuvwxyz6789-_"),
                                             split(".,!?&'+@#()/:")};
  for (const Message* key : ACTION_KEYS) rows.back().emplace_back(key->text);
  return rows;
}
// Between the credit panel in the top-right corner (down to z 0.77) and the rank-in line
// (up to z 0.18), with the hint line at its foot.
constexpr engine::OnScreenKeyboard::Layout PAD_KEYBOARD{0.13, 0.082, 0.055, 0.07};
constexpr double PAD_KEYBOARD_Z = 0.51;

// The on-screen keyboard's own controls, as a text entry keeps its own editing keys: the
// D-pad (or stick) moves over the keys, one step per press or repeat.
struct PadMove {
  engine::GamepadControl control;
  int dx;
  int dy;
};
constexpr PadMove PAD_MOVES[] = {{engine::GamepadControl::dpad_up, 0, -1},
                                 {engine::GamepadControl::dpad_down, 0, 1},
                                 {engine::GamepadControl::dpad_left, -1, 0},
                                 {engine::GamepadControl::dpad_right, 1, 0}};

}  // namespace

InputNameScreen::InputNameScreen(engine::Application& base)
    : ScreenNodePath(base, base.aspect2d(), WHOLE_WINDOW, SCREEN_DARK),
      _pad_handlers(base.messenger(), base.task_mgr()) {
  _place_image();
  _place_labels();
  _place_entry_box();
  _place_pad_keyboard();
  engine::NodePath::stash();
}

void InputNameScreen::_place_image() { add_image("images/party.png", 1.3, 0.9, 0, 0); }

void InputNameScreen::_place_labels() {
  add_label({RANKED_IN, osg::Vec4(1, 0.8f, 0, 1), 0.15, LABEL_SHADOW, 0, 0.05});
  add_prompt(Prompt::ENTER_YOUR_NAME, {"", osg::Vec4(0.9f, 0.9f, 0.9f, 1), 0.07, LABEL_SHADOW, 0,
                                       -0.15, engine::TextAlign::center, NOTICE_WIDTH});
  _info_label = &add_label(
      {"", NOTICE, 0.08, LABEL_SHADOW, 0, -0.6, engine::TextAlign::center, NOTICE_WIDTH});
  add_label(
      {NO_JAPANESE, NOTICE, 0.08, LABEL_SHADOW, 0, -0.75, engine::TextAlign::center, NOTICE_WIDTH});
}

void InputNameScreen::_place_entry_box() {
  _entry_box = &add<engine::TextEntry>(_base.services(), *this, "entry", _base.default_font(),
                                       ENTRY_WIDTH, osg::Vec4(0.9f, 0.9f, 0.9f, 1));
  _entry_box->set_scale(ENTRY_SCALE);
  // Centred: the frame is the text's width plus 0.1 on either side.
  _entry_box->set_pos(-(ENTRY_WIDTH + 0.2) * ENTRY_SCALE / 2, 0, -0.4);
  _entry_box->set_focus(true);
}

void InputNameScreen::_place_pad_keyboard() {
  _pad_keyboard = &add<engine::OnScreenKeyboard>(*this, "pad_keyboard", _base.default_font(),
                                                 pad_keys(), PAD_KEYBOARD);
  _pad_keyboard->set_pos(0, 0, PAD_KEYBOARD_Z);
  engine::TextLabel& hint = add<engine::TextLabel>(*_pad_keyboard, "hint", _base.default_font());
  _pad_hint = &hint;
  hint.set_text_scale(0.05);
  hint.set_text_color(osg::Vec4(0.9f, 0.9f, 0.9f, 1));
  hint.set_align(engine::TextAlign::center);
  hint.set_pos(0, 0, -_pad_keyboard->half_height() - PAD_KEYBOARD.footer + 0.02);
  _pad_keyboard->hide();
}

void InputNameScreen::_show_own_texts(const Prompts&) {
  _info_label->set_text(tr(_info));
  _pad_hint->set_text(tr(PAD_HINT));
  const auto rows = pad_keys();
  const std::size_t last_row = rows.size() - 1;
  const std::size_t first = rows.back().size() - std::size(ACTION_KEYS);
  for (std::size_t i = 0; i < std::size(ACTION_KEYS); ++i) {
    _pad_keyboard->set_face(last_row, first + i, tr(*ACTION_KEYS[i]));
  }
}

void InputNameScreen::unstash(std::function<void(const std::string&)> on_enter_pressed) {
  _callback = std::move(on_enter_pressed);
  _info = NAME_TOO_LONG;
  _info_label->set_text(tr(_info));
  _info_label->set_text_color(NOTICE);
  _entry_box->enter_text("");
  _entry_box->set_focus(true);
  _entry_box->set_command([this](const std::string& name) { _on_entered(name); });
  // The keyboard follows the player's hands: shown while a controller is in use.
  _pad_keyboard->reset();
  _pad_handlers.accept("gamepad-in-use", [this] { _show_pad_keyboard(true); });
  _pad_handlers.accept("keyboard-in-use", [this] { _show_pad_keyboard(false); });
  _show_pad_keyboard(_base.gamepad_in_use());
  engine::NodePath::unstash();
}

void InputNameScreen::_show_pad_keyboard(bool show) {
  if (show == is_pad_keyboard_shown()) return;
  _pad_keyboard_shown = show;
  using enum engine::GamepadControl;
  const std::string type = engine::pad_event_name(a);
  const std::string erase[] = {engine::pad_event_name(b), engine::pad_event_name(x)};
  const std::string accept = engine::pad_event_name(start);
  if (!show) {
    for (const PadMove& move : PAD_MOVES) {
      _pad_handlers.ignore(engine::pad_event_name(move.control));
      _pad_handlers.ignore(engine::pad_event_name(move.control) + "-repeat");
    }
    _pad_handlers.ignore(type);
    for (const std::string& name : erase) _pad_handlers.ignore(name);
    _pad_handlers.ignore(accept);
    _pad_keyboard->hide();
    return;
  }
  for (const PadMove& move : PAD_MOVES) {
    const auto step = [this, move] { _pad_keyboard->move(move.dx, move.dy); };
    _pad_handlers.accept(engine::pad_event_name(move.control), step);
    _pad_handlers.accept(engine::pad_event_name(move.control) + "-repeat", step);
  }
  _pad_handlers.accept(type, [this] { _type_selected_key(); });
  for (const std::string& name : erase) {
    _pad_handlers.accept(name, [this] { _entry_box->erase_before(); });
  }
  // Start accepts as Enter does, with the same check.
  _pad_handlers.accept(accept, [this] { _accept_entry(); });
  _pad_keyboard->show();
}

void InputNameScreen::_type_selected_key() {
  const std::string& key = _pad_keyboard->selected();
  if (key == ERASE_KEY.text) {
    _entry_box->erase_before();
  } else if (key == ACCEPT_KEY.text) {
    _accept_entry();
  } else {
    _entry_box->type(key == SPACE_KEY.text ? " " : key);
  }
}

void InputNameScreen::_accept_entry() {
  // The same check as Enter, which also takes the focus back after a refusal.
  if (_entry_box->has_focus()) _entry_box->accept_entry();
}

void InputNameScreen::_on_entered(const std::string& name) {
  const std::size_t length = engine::count_code_points(name);
  if (length == 0 || length > MAX_NAME_LENGTH) {
    _info = length == 0 ? NAME_EMPTY : NAME_TOO_LONG;
    _info_label->set_text(tr(_info));
    _info_label->set_text_color(REFUSED);
    _entry_box->set_focus(true);
    return;
  }
  // Taking the name stashes the screen, which stops listening to the controller.
  _callback(name);
}

void InputNameScreen::_on_stashed() {
  _show_pad_keyboard(false);
  _pad_handlers.ignore("gamepad-in-use");
  _pad_handlers.ignore("keyboard-in-use");
}

}  // namespace quillorn
