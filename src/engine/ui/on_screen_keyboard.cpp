/*
 * Builds a keyboard as a panel, key faces, one highlight card and a grid of labels, and tracks the
 * selection as a row and column into that grid. Cards and labels are placed once from the same
 * cell arithmetic. After that, a move only shifts the highlight and recolours two labels.
 */
#include "engine/ui/on_screen_keyboard.h"

#include <algorithm>

#include "engine/scene/card_maker.h"

namespace engine {

namespace {

const osg::Vec4 PANEL(0.05f, 0.05f, 0.1f, 0.85f);
const osg::Vec4 KEY(0.25f, 0.25f, 0.32f, 1);
const osg::Vec4 SELECTED(1, 0.8f, 0, 1);
const osg::Vec4 LABEL(1, 1, 1, 1);
const osg::Vec4 SELECTED_LABEL(0, 0, 0, 1);
constexpr double GAP = 0.1;        // of a cell, between neighbouring keys
constexpr double PADDING = 0.3;    // of a cell, around the keys
constexpr double BASELINE = 0.35;  // of the text scale, below a key's middle

// The second remainder brings negative values into range: wrap(-1, 5) gives -1 + 5 = 4. The count
// must not be zero.
int wrap(int value, int count) { return ((value % count) + count) % count; }

}  // namespace

OnScreenKeyboard::OnScreenKeyboard(const NodePath& parent, const std::string& name,
                                   osgText::Font* font, std::vector<std::vector<std::string>> rows,
                                   const Layout& layout)
    : NodePath(parent.attach_new_node(name)), rows_(std::move(rows)), layout_(layout) {
  // Must precede the size calculations, which count rows. It also leaves every row with a key, so
  // move() never wraps by zero. Row indices elsewhere count only the rows kept.
  std::erase_if(rows_, [](const auto& row) { return row.empty(); });
  const double w = half_width();
  const double h = half_height();
  make_flat_card(*this, "panel", -w, w, -h - layout_.footer, h, PANEL);
  // A key's face, less the gap to its neighbours, around (x, z).
  const double face_x = layout_.key_width * (1 - GAP) / 2;
  const double face_z = layout_.key_height * (1 - GAP) / 2;
  const auto face = [&](const std::string& part, const osg::Vec2d& at, const osg::Vec4& color) {
    return make_flat_card(*this, part, at.x() - face_x, at.x() + face_x, at.y() - face_z,
                          at.y() + face_z, color);
  };
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    for (std::size_t c = 0; c < rows_[r].size(); ++c) face("key", key_centre(r, c), KEY);
  }
  // Over the keys and under their labels.
  highlight_ = face("selected", osg::Vec2d(0, 0), SELECTED);
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    labels_.emplace_back();
    for (std::size_t c = 0; c < rows_[r].size(); ++c) {
      auto label = std::make_unique<TextLabel>(*this, "label", font);
      label->set_text(rows_[r][c]);
      label->set_text_scale(layout_.text_scale);
      // A long word on a key (one that stands for an action) is drawn smaller, inside it.
      label->set_fit_width(2 * face_x * 0.9);
      label->set_text_color(LABEL);
      label->set_align(TextAlign::center);
      const osg::Vec2d at = key_centre(r, c);
      label->set_pos(at.x(), 0, at.y() - layout_.text_scale * BASELINE);
      labels_[r].push_back(std::move(label));
    }
  }
  show_selection();
}

// Must match the face size used in the constructor, or callers get an extent that differs from the
// drawn key.
osg::Vec2d OnScreenKeyboard::key_half_extent() const {
  return {layout_.key_width * (1 - GAP) / 2, layout_.key_height * (1 - GAP) / 2};
}

// Each row is centred on its own length: three keys lie at -1, 0 and 1 key widths, four start at
// -1.5. With two rows the half height is 1.3 key heights, so the rows lie at 0.5 and -0.5.
osg::Vec2d OnScreenKeyboard::key_centre(std::size_t row, std::size_t column) const {
  const double in_row = static_cast<double>(rows_[row].size());
  return {(static_cast<double>(column) - (in_row - 1) / 2) * layout_.key_width,
          half_height() - layout_.key_height * (PADDING + 0.5 + static_cast<double>(row))};
}

double OnScreenKeyboard::half_width() const {
  std::size_t widest = 0;
  for (const auto& row : rows_) widest = std::max(widest, row.size());
  return (static_cast<double>(widest) + 2 * PADDING) * layout_.key_width / 2;
}

double OnScreenKeyboard::half_height() const {
  return (static_cast<double>(rows_.size()) + 2 * PADDING) * layout_.key_height / 2;
}

void OnScreenKeyboard::move(int columns, int rows) {
  if (rows_.empty()) return;
  labels_[row_][column_]->set_text_color(LABEL);
  row_ = wrap(row_ + rows, static_cast<int>(rows_.size()));
  const int count = static_cast<int>(rows_[row_].size());
  // The column is clamped to the new row before the sideways step: from column 9 into a row of 7,
  // move(0, 1) gives 6, while move(1, 1) gives 7, which wraps to 0. The earlier column is not
  // remembered.
  column_ = wrap(std::min(column_, count - 1) + columns, count);
  show_selection();
}

// Leaves rows_ alone, so selected() is unaffected. An index outside the grid throws
// std::out_of_range.
void OnScreenKeyboard::set_face(std::size_t row, std::size_t column, const std::string& text) {
  labels_.at(row).at(column)->set_text(text);
}

void OnScreenKeyboard::reset() {
  if (rows_.empty()) return;
  labels_[row_][column_]->set_text_color(LABEL);
  row_ = 0;
  column_ = 0;
  show_selection();
}

// Colours only the new label, so callers restore the old one before changing row_ or column_.
void OnScreenKeyboard::show_selection() {
  if (rows_.empty()) return;
  const osg::Vec2d at =
      key_centre(static_cast<std::size_t>(row_), static_cast<std::size_t>(column_));
  // The card was built around the origin, so its position is the key's centre.
  highlight_.set_pos(at.x(), 0, at.y());
  labels_[row_][column_]->set_text_color(SELECTED_LABEL);
}

}  // namespace engine
