/*
 * Builds the menu from a table of selector rows and a volume slider, and writes changes into the
 * settings it holds by reference. The constructor copies the stored choices into _values, makes
 * the widgets and leaves the screen stashed; unstash then binds buttons and actions to the
 * caller's callbacks. Left, right and clicks on a choice meet in _set_config, which writes _values
 * back through the table, while the volume goes through the slider's own command. One index names
 * a row in the table, _values, _selectors and _frame_states, and the index after the last selector
 * is the slider's.
 */
#include "quillorn/screens/menu_screen.h"

#include <cmath>

#include "engine/platform/application.h"
#include "quillorn/actions.h"
#include "quillorn/constants.h"
#include "quillorn/texts.h"

namespace quillorn {

namespace {

const osg::Vec4 CAPTION(1, 0.8f, 0, 1);

// The menu's selectors, in the order the focus goes through them: each one's choices' words
// (in the order of their enumerators' values) and the setting it shows and sets.
struct SelectorRow {
  std::vector<ChoiceText> choices;
  int (*read)(const Config&);
  void (*write)(Config&, int);
};
template <std::size_t N>
std::vector<ChoiceText> choice_texts(const ChoiceWords (&words)[N]) {
  std::vector<ChoiceText> texts;
  for (const ChoiceWords& choice : words) texts.push_back({choice.caption, choice.detail});
  return texts;
}
// Built on the first call and kept. The order must match MAP_SIZE_ITEM, LOCATION_ITEM and
// HINTS_ITEM. A further row needs its own item number, a _place_selector call and a frame state
// ahead of the slider's, because the slider's index is the number of rows.
const std::vector<SelectorRow>& selector_rows() {
  static const std::vector<SelectorRow> rows{
      {map_size_texts(), [](const Config& c) { return to_int(c.map_size); },
       [](Config& c, int v) { c.map_size = static_cast<MapSize>(v); }},
      {choice_texts(LOCATION_WORDS), [](const Config& c) { return to_int(c.location); },
       [](Config& c, int v) { c.location = static_cast<Location>(v); }},
      {choice_texts(HINTS_WORDS), [](const Config& c) { return to_int(c.hints); },
       [](Config& c, int v) { c.hints = static_cast<Hints>(v); }},
  };
  return rows;
}

}  // namespace

// Key steps and the slider's handler both round here, so a step starts from the whole number the
// settings hold.
int volume_of(double slider_value) {
  // The default rounding mode rounds halves to even: 37.5 gives 38, 36.5 gives 36.
  return static_cast<int>(std::lrint(slider_value));
}

// Keeps a reference to `config`, which must outlive the screen. The frame states follow the item
// numbers, and their heights are written separately from those passed to the rows below, such as
// 0.37 for the row at 0.36, so moving a row means changing both.
MenuScreen::MenuScreen(engine::Application& base, Config& config, engine::AudioSound se)
    : ScreenNodePath(base, base.aspect2d(), WHOLE_WINDOW, SCREEN_DARK),
      _config(config),
      _se(std::move(se)),
      _plates(base.loader()),
      _frame_states{{0, 0.65, 1.1, 0.11},
                    {0, 0.37, 0.8, 0.14},
                    {0, 0.08, 0.8, 0.14},
                    {0.4, -0.29, 0.48, 0.08}} {
  // These two come before the rows are placed: _values sets the item count, and _place_selector
  // appends to entries of _selectors that the resize makes.
  _set_variables();
  _selectors.resize(selector_rows().size());
  _create_focus_frame();
  _place_selector_for_map_size(0.65);
  _place_selector_for_location(0.36);
  _place_selector_for_with_or_without_hints(0.07);
  _place_slider(-0.29, 0.4);
  _place_start_button(-0.6, 0.46);
  _place_ranking_button(-0.5, 0.3);
  _place_version_button(-0.66, 0.33);
  _place_controls_button();
  _place_hint_panel();
  engine::NodePath::stash();
  _handlers.do_method_later(0.1, "reset_current_item", [this] { _reset_focused_item(); });
}

void MenuScreen::_set_variables() {
  _values.clear();
  for (const SelectorRow& row : selector_rows()) _values.push_back(row.read(_config));
}

void MenuScreen::_create_focus_frame() {
  const FrameState& state = _frame_states[MAP_SIZE_ITEM];
  _focus_frame =
      &add_image("images/focus_frame.png", state.scale_x, state.scale_z, state.x, state.z);
}

engine::ImageButton& MenuScreen::_add_button(const std::string& file, double scale_x,
                                             double scale_z, double x, double z,
                                             const LabelLayout& caption) {
  auto& button =
      add<engine::ImageButton>(_base.services(), *this, "button",
                               _base.loader().load_texture(file).get(), scale_x, scale_z, x, z);
  add_label_on(button.caption_layer(), caption);
  return button;
}

void MenuScreen::_place_selector(int selector, double z, double scale_x, double scale_z,
                                 double spacing) {
  const std::vector<ChoiceText>& choices = selector_rows()[selector].choices;
  const std::size_t count = choices.size();
  for (std::size_t choice = 0; choice < count; ++choice) {
    auto& button = add<engine::ImageButton>(_base.services(), *this, "button", _plates.normal.get(),
                                            scale_x, scale_z, row_x(choice, count, spacing), z);
    // Both numbers are captured by value, as the loop's `choice` is gone when a click comes.
    button.set_command(
        [this, selector, choice] { _set_config(selector, static_cast<int>(choice)); });
    // Stored in choice order, since _change_images compares the position here with the number in
    // _values.
    _selectors[selector].push_back(
        {&button,
         &add_label_on(button.caption_layer(),
                       plate_caption_layout(choices[choice].caption, scale_z)),
         &add_label_on(button.caption_layer(),
                       plate_detail_layout(choices[choice].detail, scale_z)),
         scale_z});
    _selectors[selector].back().fit_caption();
  }
}

void MenuScreen::_place_selector_for_map_size(double z) {
  add_label({MAP_SIZE_CAPTION, osg::Vec4(1, 0.7f, 0, 1), 0.11, LABEL_SHADOW, 0, z + 0.15});
  _place_selector(MAP_SIZE_ITEM, z, 0.2, 0.1, 0.5);
}

void MenuScreen::_place_selector_for_location(double z) {
  _place_selector(LOCATION_ITEM, z, 0.24, 0.12, 0.8);
}

void MenuScreen::_place_selector_for_with_or_without_hints(double z) {
  _place_selector(HINTS_ITEM, z, 0.24, 0.12, 0.8);
  LabelLayout hints{HINTS_EXPLAINED, CAPTION, 0.06, LABEL_SHADOW, 0, z - 0.19};
  // Across the design area, a little in from its edges.
  hints.fit_width = 2.55;
  add_label(hints);
}

void MenuScreen::_place_slider(double z, double scale) {
  add_label({BGM_VOLUME_CAPTION, CAPTION, 0.1, LABEL_SHADOW, -0.38, z - 0.03});
  // Starts at the stored volume. Its command is set in unstash, where the callback it needs
  // arrives.
  _slider = &add<engine::Slider>(_base.services(), *this, "slider", 0.0, 100.0, _config.bgm_volume,
                                 osg::Vec4(1, 0.9f, 0.5f, 1), osg::Vec4(1, 0.8f, 0, 1));
  _slider->set_scale(scale);
  _slider->set_pos(0.38, 0, z);
}

void MenuScreen::_place_start_button(double z, double scale) {
  // The pictures' sizes at their source, and their rims' colours.
  _start_button =
      &_add_button("images/start.png", scale, scale * 0.33, 0, z,
                   button_caption_layout(START_CAPTION, scale, 1200, 180, 1000,
                                         osg::Vec4(10 / 255.0f, 60 / 255.0f, 20 / 255.0f, 1)));
}

void MenuScreen::_place_ranking_button(double z, double scale) {
  _ranking_button =
      &_add_button("images/ranking.png", scale, scale * 0.31, -0.91, z,
                   button_caption_layout(RANKING_CAPTION, scale, 1000, 120, 880,
                                         osg::Vec4(15 / 255.0f, 35 / 255.0f, 80 / 255.0f, 1)));
}

void MenuScreen::_place_version_button(double z, double scale) {
  _version_button =
      &_add_button("images/version.png", scale, scale * 0.31, -0.91, z,
                   button_caption_layout(VERSION_CAPTION, scale, 1000, 104, 880,
                                         osg::Vec4(40 / 255.0f, 40 / 255.0f, 50 / 255.0f, 1)));
}

void MenuScreen::_place_controls_button() {
  // In the top-left corner, clear of the choices: a dark plate with the caption drawn on it.
  const osg::Vec4 FRAME(-1.3, -0.8, 0.86, 0.98);
  // The label lies at (-1.05, 0.9) and its frame is measured from there, while the link takes
  // FRAME as it is. Taking the label's position off makes both cover the same area: x from -1.3 +
  // 1.05 = -0.25 to 0.25, z from -0.04 to 0.08.
  engine::TextLabel& plate =
      add_label({CONTROLS_TITLE, WHITE, 0.06, std::nullopt, -1.05, 0.9, engine::TextAlign::center});
  plate.set_frame(osg::Vec4(0.2f, 0.3f, 0.5f, 0.9f), FRAME[0] + 1.05, FRAME[1] + 1.05,
                  FRAME[2] - 0.9, FRAME[3] - 0.9);
  _controls_button = &add<engine::LinkButton>(
      _base.services(), *this, "button", _base.default_font(), FRAME, FRAME[0], 0.9, 0.06, WHITE);
}

void MenuScreen::_place_hint_panel() {
  engine::TextLabel& panel =
      add_prompt(Prompt::MENU_KEYS, {"", osg::Vec4(1, 1, 1, 1), 0.06, std::nullopt, 1.3, -0.98,
                                     engine::TextAlign::left,
                                     // Inside its plate, whatever the keys are called.
                                     0.65});
  // From the label's place at (1.3, -0.98) the plate spans x 0.55 to 1.3 and z -0.98 to -0.38. The
  // text starts 0.05 in from the left, and its width of 0.65 ends 0.05 before the right edge.
  panel.set_frame(SCREEN_DARK, -0.75, 0, 0, 0.6);
  panel.set_text_pos(-0.7, 0.5);
}

void MenuScreen::unstash(Callback on_start_button_clicked, Callback on_ranking_button_clicked,
                         Callback on_version_button_clicked, Callback on_controls_button_clicked,
                         std::function<void(int)> on_volume_changed) {
  _slider->set_command([this, on_volume_changed = std::move(on_volume_changed)] {
    _on_slider_changed(on_volume_changed);
  });
  // The buttons are given the callbacks before the moves below, which may leave the parameters
  // empty.
  _start_button->set_command(on_start_button_clicked);
  _ranking_button->set_command(on_ranking_button_clicked);
  _version_button->set_command(on_version_button_clicked);
  _controls_button->set_command(on_controls_button_clicked);
  _accept_key_events();
  // The keys call the same callbacks as the buttons.
  accept(action::SHOW_RANKING, std::move(on_ranking_button_clicked));
  accept(action::SHOW_VERSION, std::move(on_version_button_clicked));
  accept(action::SHOW_CONTROLS, std::move(on_controls_button_clicked));
  accept(action::CONFIRM, std::move(on_start_button_clicked));
  engine::NodePath::unstash();
}

void MenuScreen::_accept_key_events() {
  accept(action::MENU_UP, [this] { _move_focus(-1); });
  accept(action::MENU_DOWN, [this] { _move_focus(1); });
  // Left and right also answer to a held key's repeats, so the volume can run on; up and down move
  // once per press.
  accept(action::MENU_LEFT, [this] { _change_choice(-1); });
  accept(repeat_of(action::MENU_LEFT), [this] { _change_choice(-1); });
  accept(action::MENU_RIGHT, [this] { _change_choice(1); });
  accept(repeat_of(action::MENU_RIGHT), [this] { _change_choice(1); });
}

void MenuScreen::_reset_focused_item() {
  _focused_item = MAP_SIZE_ITEM;
  _place_focus_frame();
  for (int item = 0; item < _item_count(); ++item) _change_images(item);
}

void MenuScreen::_place_focus_frame() {
  const FrameState& state = _frame_states[_focused_item];
  _focus_frame->set_pos(state.x, 0, state.z);
  // A flat picture: its depth scale changes nothing, so 1 keeps its transform invertible.
  _focus_frame->set_scale(state.scale_x, 1, state.scale_z);
}

void MenuScreen::_move_focus(int shift) {
  _focused_item = wrap_index(_focused_item + shift, _item_count());
  _place_focus_frame();
}

void MenuScreen::_change_choice(int shift) {
  // The slider has no entry in _values, so it is dealt with first. Its value is rounded, stepped
  // and held to the range: with a shift of 1, 36.5 becomes 36 and then 37, and 100 stays 100.
  if (_focused_item == _slider_item()) {
    // The slider sends its change, and its handler applies the volume.
    _slider->set_value(std::clamp(volume_of(_slider->get_value()) + shift, 0, 100));
    return;
  }
  const int selector = _focused_item;
  const int choice =
      wrap_index(_values[selector] + shift, static_cast<int>(_selectors[selector].size()));
  _values[selector] = choice;
  // Tells _set_config that the choice is already stored. That call clears the flag, so the next
  // click is not taken for a key.
  _on_key_pressed = true;
  _set_config(selector, choice);
  _change_images(selector);
}

// A click arrives with the flag clear, a key step with it set. Both play the sound, even for a
// click on the choice already selected.
void MenuScreen::_set_config(int selector_index, int choice_index) {
  if (!_on_key_pressed) {
    // A click on a choice: it is selected and its row takes the focus.
    _focused_item = selector_index;
    _values[selector_index] = choice_index;
    _place_focus_frame();
    _change_images(selector_index);
  } else {
    _on_key_pressed = false;
  }
  _se.play();
  // Each selector is written, not just the changed one, so _values replaces a map size, location
  // or hints setting changed elsewhere since the constructor read it.
  for (std::size_t selector = 0; selector < _values.size(); ++selector) {
    selector_rows()[selector].write(_config, _values[selector]);
  }
}

void MenuScreen::_change_images(int selector_index) {
  // _reset_focused_item passes the slider's index too, which lies one past the end of _selectors.
  if (selector_index == _slider_item()) return;
  const std::vector<ChoicePlate>& plates = _selectors[selector_index];
  for (std::size_t choice = 0; choice < plates.size(); ++choice) {
    plates[choice].light(static_cast<int>(choice) == _values[selector_index], _plates);
  }
}

void MenuScreen::_show_own_texts(const Prompts&) {
  for (const auto& plates : _selectors) {
    for (const ChoicePlate& plate : plates) plate.fit_caption();
  }
}

// The callback runs before the setting is stored, so during the call the settings still hold the
// old volume. It is called unchecked and must hold a target, or std::function throws.
void MenuScreen::_on_slider_changed(const std::function<void(int)>& on_volume_changed) {
  const int volume = volume_of(_slider->get_value());
  on_volume_changed(volume);
  _config.bgm_volume = volume;
}

}  // namespace quillorn
