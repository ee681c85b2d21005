/*
 * Shows a table of actions with their keys and controller buttons, and lets the player rebind
 * them, restore the defaults or change the language. The rows are built once, hidden; enter()
 * resets the state, fills in the texts and shows the screen. Choosing an action sets _waiting_for
 * and asks the application for the next input, which arrives in _take. The hooks carry out the
 * changes, and _show_rows then reads the bindings back from the application, so the table shows
 * what is really in force.
 */
#include "quillorn/screens/controls_screen.h"

#include <utility>

#include "engine/platform/application.h"
#include "quillorn/language.h"
#include "quillorn/prompts.h"
#include "quillorn/texts.h"

namespace quillorn {

namespace {

const osg::Vec4 ROW_FOCUSED(1, 0.8f, 0, 1);
const osg::Vec4 COLUMN_HEADING(0, 1, 1, 1);
const osg::Vec4 INPUT_REFUSED(1, 0.3f, 0, 1);
// Row n of the actions stands at TOP_ROW_Z - n * ROW_PITCH, so row 3 is at 0.374; the headings are
// one pitch above row 0.
constexpr double TOP_ROW_Z = 0.62;
constexpr double ROW_PITCH = 0.082;
constexpr double TEXT_SCALE = 0.055;
constexpr double NAME_X = -1.15;
constexpr double KEYS_X = -0.3;
constexpr double PAD_X = 0.55;
constexpr double ROW_END = 1.25;
constexpr double COLUMN_GAP = 0.05;

}  // namespace

ControlsScreen::ControlsScreen(engine::Application& base, engine::AudioSound se, Hooks hooks)
    : ScreenNodePath(base, base.aspect2d(), WHOLE_WINDOW, osg::Vec4(0, 0, 0, 0.85f)),
      _se(std::move(se)),
      _hooks(std::move(hooks)) {
  // At the left: the credit panel has the top-right corner.
  add_label({CONTROLS_TITLE, osg::Vec4(1, 0.7f, 0, 1), 0.1, LABEL_SHADOW, NAME_X, 0.84,
             engine::TextAlign::left});
  const double heading_z = TOP_ROW_Z + ROW_PITCH;
  add_label({CONTROLS_ACTION, COLUMN_HEADING, TEXT_SCALE, std::nullopt, NAME_X, heading_z,
             engine::TextAlign::left});
  add_label({CONTROLS_KEYS, COLUMN_HEADING, TEXT_SCALE, std::nullopt, KEYS_X, heading_z,
             engine::TextAlign::left});
  add_label({CONTROLS_PAD, COLUMN_HEADING, TEXT_SCALE, std::nullopt, PAD_X, heading_z,
             engine::TextAlign::left});
  _place_rows();
  _message = &add_label({"", WHITE, 0.06, LABEL_SHADOW, 0, -0.92, engine::TextAlign::center, 2.5});
  engine::NodePath::stash();
}

void ControlsScreen::_place_rows() {
  std::vector<std::string> actions;
  // A row's number is its place in this list, and the same number indexes _rows and _focused.
  for (const ActionDefault& entry : action_defaults()) actions.emplace_back(entry.action);
  // The three rows below the table.
  actions.insert(actions.end(), 3, std::string());
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const int row = static_cast<int>(i);
    // A little gap before the rows below the table.
    const double z = TOP_ROW_Z - row * ROW_PITCH - (actions[i].empty() ? ROW_PITCH / 2 : 0.0);
    Row entry{actions[i], nullptr, nullptr, nullptr, nullptr};
    entry.button =
        &add<engine::LinkButton>(_base.services(), *this, "row", _base.default_font(),
                                 osg::Vec4(NAME_X - 0.05, ROW_END, z - 0.02, z + ROW_PITCH - 0.02),
                                 NAME_X, z, TEXT_SCALE, WHITE);
    entry.button->set_command([this, row] {
      // The focus has to move before the choice is made: _step_language does nothing unless the
      // language row is the focused one.
      _focused = row;
      _choose(row);
    });
    // Negative for an action, then 0 for the language, 1 for the defaults and 2 for the way back.
    // With 10 actions there are 13 rows: row 9 gives -1, row 10 gives 0 and row 12 gives 2.
    const int below = row - static_cast<int>(actions.size()) + 3;
    const auto column = [this, z](LabelText text, double x, double end) -> engine::TextLabel& {
      return add_label({std::move(text), WHITE, TEXT_SCALE, std::nullopt, x, z,
                        engine::TextAlign::left, end - x});
    };
    if (below == 1 || below == 2) {
      entry.name = &column(below == 1 ? RESTORE_DEFAULTS : BACK_TO_MENU, NAME_X, ROW_END);
    } else if (below == 0) {
      // Written by _show_rows, with the choice.
      entry.name = &column("", NAME_X, ROW_END);
    } else {
      // Written by _show_rows, in the language in use; each column ends before the next.
      entry.name = &column("", NAME_X, KEYS_X - COLUMN_GAP);
      entry.keys = &column("", KEYS_X, PAD_X - COLUMN_GAP);
      entry.buttons = &column("", PAD_X, ROW_END);
    }
    _rows.push_back(entry);
  }
}

void ControlsScreen::enter() {
  _focused = 0;
  // Comes before the rows are written, so that none is still drawn as waiting.
  _stop_waiting();
  _show_rows();
  _say([this] {
    return Prompts(_base.action_bindings(), _base.gamepad_in_use()).text(Prompt::CONTROLS_HELP);
  });
  accept(action::MENU_UP, [this] { _move_focus(-1); });
  accept(repeat_of(action::MENU_UP), [this] { _move_focus(-1); });
  accept(action::MENU_DOWN, [this] { _move_focus(1); });
  accept(repeat_of(action::MENU_DOWN), [this] { _move_focus(1); });
  accept(action::CONFIRM, [this] { _choose(_focused); });
  for (const auto& [event, step] : {std::pair{action::MENU_LEFT, -1}, {action::MENU_RIGHT, 1}}) {
    accept(event, [this, step = step] { _step_language(step); });
    accept(repeat_of(event), [this, step = step] { _step_language(step); });
  }
  // This hook may be left empty; the others are called without a test and must be set.
  if (_hooks.on_entered) _hooks.on_entered();
  engine::NodePath::unstash();
}

std::vector<std::string> ControlsScreen::row_texts(int row) const {
  const Row& entry = _rows[row];
  return {entry.name->get_text(), entry.keys ? entry.keys->get_text() : "",
          entry.buttons ? entry.buttons->get_text() : ""};
}

void ControlsScreen::_show_rows() {
  const engine::ActionBindings& bindings = _base.action_bindings();
  for (int row = 0; row < row_count(); ++row) {
    const Row& entry = _rows[row];
    const osg::Vec4 colour = row == _focused ? ROW_FOCUSED : WHITE;
    entry.name->set_text_color(colour);
    if (row == language_row()) {
      entry.name->set_text(
          tr(LANGUAGE_ROW, {{"language", language_choice_name(_hooks.language())}}));
    }
    // Only action rows have a keys label; the rows below the table are finished here.
    if (!entry.keys) continue;
    entry.name->set_text(action_caption(entry.action));
    const engine::ActionBinding* binding = bindings.find(entry.action);
    // Stands in for an action without a binding, so that its columns show the dash.
    const engine::ActionBinding none{entry.action, {}, {}};
    const bool waiting = _waiting_for == entry.action;
    // Both columns show the ellipsis, since the new input may come from either device.
    entry.keys->set_text(waiting ? "…" : Prompts::keys_of(binding ? *binding : none));
    entry.buttons->set_text(waiting ? "…" : Prompts::buttons_of(binding ? *binding : none));
    entry.keys->set_text_color(colour);
    entry.buttons->set_text_color(colour);
  }
}

void ControlsScreen::_move_focus(int step) {
  if (_waiting_for) return;
  // Adding row_count() keeps the remainder from going negative: of 13 rows, a step up from row 0
  // gives 12, the last.
  _focused = (_focused + step + row_count()) % row_count();
  _se.play();
  _show_rows();
}

void ControlsScreen::_choose(int row) {
  // A row can be clicked while another waits for its input; the earlier wait is given up first, so
  // only one action is ever waiting.
  _stop_waiting();
  _se.play();
  if (row == back_row()) {
    engine::NodePath::stash();
    _hooks.on_closed();
    return;
  }
  if (row == restore_row()) {
    // An empty set of changes means that every action has its default again.
    _hooks.change(BindingChanges());
    _show_rows();
    _say([] { return tr(DEFAULTS_RESTORED); });
    return;
  }
  if (row == language_row()) {
    _step_language(1);
    return;
  }
  // Set before the rows are redrawn, as _show_rows marks the waiting row by it.
  _waiting_for = _rows[row].action;
  _show_rows();
  // The text keeps its own copy of the action, because _waiting_for is cleared before the text may
  // be asked for again.
  _say([action = *_waiting_for] {
    return tr(PRESS_NEW_INPUT, {{"action", action_caption(action)}});
  });
  // The very next key or button is the new one, whatever it stands for now.
  _base.take_next_input([this](const std::string& input) { _take(input); });
}

void ControlsScreen::_take(const std::string& input) {
  if (!_waiting_for) return;
  // Clears the wait while taking the action out, so the redraw below shows bindings again in place
  // of the ellipsis.
  const std::string action = *std::exchange(_waiting_for, std::nullopt);
  const std::string label = Prompts::input_label(input);
  // An input that belongs to another action is refused and the bindings stay as they were. The
  // wait is over all the same: the player has to choose the row again for another try.
  if (const auto other = taken_by(_base.action_bindings(), action, input)) {
    _show_rows();
    _say(
        [label, other = *other] {
          return tr(INPUT_TAKEN, {{"input", label}, {"action", action_caption(other)}});
        },
        true);
    return;
  }
  // The change has to be in force when the hook returns, since the next line reads the
  // application's bindings.
  _hooks.change(with_binding(_hooks.changes(), action, input));
  _show_rows();
  _say([action, label] {
    return tr(INPUT_BOUND, {{"action", action_caption(action)}, {"input", label}});
  });
}

void ControlsScreen::_step_language(int step) {
  // Left and right are accepted on every row but act only on this one, and not while an input is
  // awaited.
  if (_waiting_for || _focused != language_row()) return;
  _se.play();
  // The choice redraws every screen's texts, this one's among them.
  _hooks.choose_language(next_language_choice(_hooks.language(), step));
}

void ControlsScreen::_say(std::function<std::string()> text, bool refused) {
  // The function is kept, not just its result, so that _show_own_texts can write the message again
  // in another language or for other hands; the colour then stays as set here.
  _said = std::move(text);
  _message->set_text(_said());
  _message->set_text_color(refused ? INPUT_REFUSED : WHITE);
}

void ControlsScreen::_show_own_texts(const Prompts&) {
  _show_rows();
  // Nothing has been said before the first enter(), and calling an empty function would throw.
  if (_said) _message->set_text(_said());
}

// However the screen comes to be hidden, it must not go on to take an input meant for what is
// shown next.
void ControlsScreen::_on_stashed() { _stop_waiting(); }

void ControlsScreen::_stop_waiting() {
  // The request is replaced only if this screen made one, so that one made elsewhere is left
  // alone.
  if (_waiting_for) _base.take_next_input({});
  _waiting_for.reset();
}

}  // namespace quillorn
