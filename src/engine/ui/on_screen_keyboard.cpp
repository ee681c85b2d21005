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

int wrap(int value, int count) { return ((value % count) + count) % count; }

}  // namespace

OnScreenKeyboard::OnScreenKeyboard(const NodePath& parent, const std::string& name,
                                   osgText::Font* font, std::vector<std::vector<std::string>> rows,
                                   const Layout& layout)
    : NodePath(parent.attach_new_node(name)), rows_(std::move(rows)), layout_(layout) {
  std::erase_if(rows_, [](const auto& row) { return row.empty(); });
  const double w = half_width();
  const double h = half_height();
  make_flat_card(*this, "panel", -w, w, -h - layout_.footer, h, PANEL);
  const double gap_x = layout_.key_width * GAP / 2;
  const double gap_z = layout_.key_height * GAP / 2;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    labels_.emplace_back();
    for (std::size_t c = 0; c < rows_[r].size(); ++c) {
      const double x = (static_cast<double>(c) - (static_cast<double>(rows_[r].size()) - 1) / 2) *
                       layout_.key_width;
      const double z = h - layout_.key_height * (PADDING + 0.5 + static_cast<double>(r));
      make_flat_card(*this, "key", x - layout_.key_width / 2 + gap_x,
                     x + layout_.key_width / 2 - gap_x, z - layout_.key_height / 2 + gap_z,
                     z + layout_.key_height / 2 - gap_z, KEY);
    }
  }
  // Over the keys and under their labels.
  highlight_ = make_flat_card(*this, "selected", -layout_.key_width / 2 + gap_x,
                              layout_.key_width / 2 - gap_x, -layout_.key_height / 2 + gap_z,
                              layout_.key_height / 2 - gap_z, SELECTED);
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    for (std::size_t c = 0; c < rows_[r].size(); ++c) {
      auto label = std::make_unique<TextLabel>(*this, "label", font);
      label->set_text(rows_[r][c]);
      label->set_text_scale(layout_.text_scale);
      label->set_text_color(LABEL);
      label->set_align(TextAlign::center);
      const double x = (static_cast<double>(c) - (static_cast<double>(rows_[r].size()) - 1) / 2) *
                       layout_.key_width;
      const double z = h - layout_.key_height * (PADDING + 0.5 + static_cast<double>(r));
      label->set_pos(x, 0, z - layout_.text_scale * BASELINE);
      labels_[r].push_back(std::move(label));
    }
  }
  show_selection();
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
  column_ = wrap(std::min(column_, count - 1) + columns, count);
  show_selection();
}

void OnScreenKeyboard::reset() {
  if (rows_.empty()) return;
  labels_[row_][column_]->set_text_color(LABEL);
  row_ = 0;
  column_ = 0;
  show_selection();
}

void OnScreenKeyboard::show_selection() {
  if (rows_.empty()) return;
  const TextLabel& label = *labels_[row_][column_];
  highlight_.set_pos(label.get_pos().x(), 0, label.get_pos().z() + layout_.text_scale * BASELINE);
  labels_[row_][column_]->set_text_color(SELECTED_LABEL);
}

}  // namespace engine
