/*
 * Shows the best times of one maze size in four text blocks and lets buttons or the left and right
 * actions choose the size. Each choice sets the current size index, relights the plates, rewrites
 * the blocks from the shared config and plays the sound. The block texts come from static
 * functions that are given the records and what the column can draw, so they need no screen.
 * unstash sets the mode and the size before it writes the texts, since the highlight depends on
 * both.
 */
#include "quillorn/screens/ranking_screen.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/platform/application.h"
#include "engine/scene/design_area.h"
#include "engine/ui/utf8.h"
#include "quillorn/actions.h"
#include "quillorn/helper.h"
#include "quillorn/screens/input_name_screen.h"
#include "quillorn/texts.h"

namespace quillorn {

namespace {

const osg::Vec4 PLAYED(1, 1, 0.3f, 1);

// Upper row with hints, lower row without; left column above ground, right underground. A
// line ends a little before the next column or the window's edge (x 4/3).
struct RecordBlock {
  // Joined to the size index it makes the key of a record: size 2 and "_0_1" give "2_0_1". It has
  // to match the form of Config::index_key, or the block just played is not highlighted.
  const char* suffix;
  Message title;
  double x;
  double z;
  // The x where a line must end. The room for text is `right` less `x`, for the left column 0.05 -
  // (-1.2) = 1.25.
  double right;
};
// The right column starts at 0.1; the 0.05 taken off is the gap between the two.
constexpr double LEFT_COLUMN_END = 0.1 - 0.05;
// Just inside the design area's right edge.
constexpr double RIGHT_COLUMN_END = engine::DESIGN_ASPECT - 0.05;
// A block's position in this table is also its index in _record_labels and the argument of
// record_label.
const std::array<RecordBlock, RankingScreen::BLOCK_COUNT> BLOCKS = {{
    {"_0_0", ABOVE_GROUND_WITH_HINTS, -1.2, -0.07, LEFT_COLUMN_END},
    {"_1_0", UNDERGROUND_WITH_HINTS, 0.1, -0.07, RIGHT_COLUMN_END},
    {"_0_1", ABOVE_GROUND_WITHOUT_HINTS, -1.2, -0.47, LEFT_COLUMN_END},
    {"_1_1", UNDERGROUND_WITHOUT_HINTS, 0.1, -0.47, RIGHT_COLUMN_END},
}};

}  // namespace

RankingScreen::RankingScreen(engine::Application& base, Config& config, engine::AudioSound se)
    : ScreenNodePath(base, base.aspect2d(), WHOLE_WINDOW, SCREEN_DARK),
      _config(config),
      _se(std::move(se)),
      _plates(base.loader()),
      _current_map_size(to_int(config.map_size)) {
  _place_selector_for_map_size();
  _place_labels();
  engine::NodePath::stash();
}

void RankingScreen::_place_selector_for_map_size() {
  const std::vector<ChoiceText> sizes = map_size_texts();
  constexpr double SCALE_Z = 0.1;
  for (int i = 0; i < enum_size<MapSize>; ++i) {
    auto& button = add<engine::ImageButton>(_base.services(), *this, "button", _plates.normal.get(),
                                            0.2, SCALE_Z, row_x(i, enum_size<MapSize>, 0.5), 0.27);
    // The index is captured by value, as the loop variable is gone by the time a button is
    // clicked.
    button.set_command([this, i] { _on_button_clicked(i); });
    _selector_for_map_size[i] = {
        &button,
        &add_label_on(button.caption_layer(), plate_caption_layout(sizes[i].caption, SCALE_Z)),
        &add_label_on(button.caption_layer(), plate_detail_layout(sizes[i].detail, SCALE_Z)),
        SCALE_Z};
    // The caption is already written at this point, so it can be fitted at once.
    _selector_for_map_size[i].fit_caption();
  }
}

void RankingScreen::_place_labels() {
  add_label({RANKING_TITLE, osg::Vec4(1, 0.8f, 0, 1), 0.16, LABEL_SHADOW, 0, 0.6});
  add_label({MAP_SIZE_CAPTION, osg::Vec4(1, 0.6f, 0, 1), 0.1, LABEL_SHADOW, 0, 0.4});
  add_prompt(Prompt::RANKING_SIZE_KEYS, {"", osg::Vec4(1, 0.7f, 0, 1), 0.06, std::nullopt, 0, 0.1});
  for (int block = 0; block < BLOCK_COUNT; ++block) {
    // Built empty at the place the table gives; _set_ranking_text fills it for the size in view.
    _record_labels[block] = &add_label(
        {"", WHITE, 0.06, std::nullopt, BLOCKS[block].x, BLOCKS[block].z, engine::TextAlign::left});
  }
  add_prompt(Prompt::PRESS_CONFIRM, {"", osg::Vec4(0, 1, 1, 1), 0.07, std::nullopt, 0, -0.88});
}

void RankingScreen::_show_own_texts(const Prompts&) {
  // show_texts has already written the captions in the new language when it calls this, so their
  // widths may have changed and they are fitted again.
  for (const ChoicePlate& plate : _selector_for_map_size) plate.fit_caption();
  _set_ranking_text();
}

void RankingScreen::unstash(bool from_menu, Callback on_enter_pressed) {
  _from_menu = from_menu;
  _current_map_size = from_menu ? 0 : to_int(_config.map_size);
  _change_images();
  _set_ranking_text();
  accept(action::MENU_LEFT, [this] { _change_choice(-1); });
  accept(action::MENU_RIGHT, [this] { _change_choice(1); });
  accept_confirm_and_click(on_enter_pressed);
  engine::NodePath::unstash();
}

void RankingScreen::_change_choice(int shift) {
  // The sum can be -1 or one past the last size, neither of which is an index, so it goes through
  // wrap_index before it is stored.
  _current_map_size = wrap_index(_current_map_size + shift, enum_size<MapSize>);
  _change_images();
  _set_ranking_text();
  _se.play();
}

void RankingScreen::_on_button_clicked(int index) {
  // A click on the size already shown takes the same path: the texts are written again and the
  // sound plays.
  _current_map_size = index;
  _change_images();
  _set_ranking_text();
  _se.play();
}

void RankingScreen::_change_images() {
  for (int i = 0; i < enum_size<MapSize>; ++i) {
    _selector_for_map_size[i].light(i == _current_map_size, _plates);
  }
}

std::string RankingScreen::block_text(const std::string& title, const BestTimeList* records,
                                      const Column& column) {
  std::string text = title + "\n";
  // No list and an empty list read alike. The extra line break leaves a blank line between the
  // title and the note, while times start right below the title.
  if (!records || records->empty()) return text + "\n" + tr(NO_RECORDS);
  // In rank order, whatever order a hand-edited file holds them in.
  const BestTimeList ranked = best_three(*records);
  // Bounded by both the entries and the lines there are texts for, so neither is indexed past its
  // end.
  for (std::size_t rank = 0; rank < std::min(ranked.size(), std::size(RANK_LINES)); ++rank) {
    const auto& [time, name] = ranked[rank];
    const std::string line = tr(RANK_LINES[rank], {{"time", timespan_to_string(time, false, 2, 1)},
                                                   {"name", shown_name(name, column.drawable)}});
    // The name ends the line, so a line too wide for its column is cut in the name.
    text += column.fit(line);
    text += "\n";
  }
  return text;
}

std::string RankingScreen::block_text(const std::string& title, const BestTimeList* records) {
  // The default column counts every character as drawable and cuts no line.
  return block_text(title, records, Column{});
}

// Cleans the name first and shortens it after. With a limit of 8, a plain name of 12 letters is
// read up to the 9th, found too long, and shown as its first 7 letters and the ellipsis, 8
// characters in all.
std::string RankingScreen::shown_name(const std::string& name,
                                      const std::function<bool(char32_t)>& drawable) {
  constexpr std::size_t limit = InputNameScreen::MAX_NAME_LENGTH;
  // Only one character past the limit is looked at: a name of millions of characters costs
  // what a short one does.
  const std::string shown = engine::visible_text(
      std::string_view(name).substr(0, engine::byte_offset(name, limit + 1)), drawable);
  // Counted in characters, not bytes, and on the cleaned text, since that is what gets drawn.
  if (engine::count_code_points(shown) <= limit) return shown;
  // The last character that fits gives way to the ellipsis.
  return shown.substr(0, engine::byte_offset(shown, limit - 1)) + engine::TextLabel::ELLIPSIS;
}

void RankingScreen::_set_ranking_text() {
  const std::string played = _config.index_key();
  for (int block = 0; block < BLOCK_COUNT; ++block) {
    const std::string key = std::to_string(_current_map_size) + BLOCKS[block].suffix;
    // A key the settings file lacked reads as no records; the record is not changed.
    const auto it = _config.records.find(key);
    const engine::TextLabel& label = *_record_labels[block];
    // The label is captured by reference and so asked about its own font and size; the column is
    // used only within this pass of the loop.
    const Column column{[&label](char32_t code) { return label.has_glyph(code); },
                        [&label, block](const std::string& line) {
                          return label.fitted(line, BLOCKS[block].right - BLOCKS[block].x);
                        }};
    _record_labels[block]->set_text(block_text(
        tr(BLOCKS[block].title), it == _config.records.end() ? nullptr : &it->second, column));
    // At most one block is yellow, and only while the size just played is in view: choosing
    // another size turns all four white, and coming back brings the yellow again.
    _record_labels[block]->set_text_color(key == played && !_from_menu ? PLAYED : WHITE);
  }
}

}  // namespace quillorn
