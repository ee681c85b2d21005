#pragma once

#include <memory>
#include <osg/Vec2d>
#include <osgText/Font>
#include <string>
#include <vector>

#include "engine/scene/node_path.h"
#include "engine/ui/text_label.h"

namespace engine {

// A grid of keys drawn on a 2D layer, one of them selected, for typing with a controller: the
// owner moves the selection and reads which key it is on. It takes no input of its own.
class OnScreenKeyboard : public NodePath {
 public:
  struct Layout {
    double key_width;   // one cell, in the layer's units
    double key_height;  // one row
    double text_scale;
    double footer = 0;  // room below the keys, inside the panel, for the owner's own line
  };
  // A keyboard named `name` below `parent`, centred on its origin, with `rows` of key labels
  // (rows may differ in length; the first row is the top one; at least one key), drawn in `font`
  // (may be null).
  OnScreenKeyboard(const NodePath& parent, const std::string& name, osgText::Font* font,
                   std::vector<std::vector<std::string>> rows, const Layout& layout);

  // Moves the selection by whole keys, wrapping round at the edges; a shorter row takes the
  // selection to its last key.
  void move(int columns, int rows);
  // The label of the selected key.
  const std::string& selected() const { return rows_[row_][column_]; }
  // What a key shows, where it is not its label (a key that stands for an action, in the
  // player's language); selected() still gives the label.
  void set_face(std::size_t row, std::size_t column, const std::string& text);
  // What a key shows, as drawn.
  const TextLabel& key_label(std::size_t row, std::size_t column) const {
    return *labels_.at(row).at(column);
  }
  // The middle of a key and half its face's extent (x across, y holding z), relative to the
  // keyboard's origin.
  osg::Vec2d key_middle(std::size_t row, std::size_t column) const {
    return key_centre(row, column);
  }
  osg::Vec2d key_half_extent() const;
  std::size_t row_count() const { return rows_.size(); }
  std::size_t key_count(std::size_t row) const { return rows_.at(row).size(); }
  // Selects the first key of the top row.
  void reset();
  // Half the keys' extent (width, height) around the origin, in the layer's units; the
  // footer lies below that.
  double half_width() const;
  double half_height() const;

 private:
  void show_selection();
  // The middle of a key, relative to the keyboard's origin (x across, y holding z).
  osg::Vec2d key_centre(std::size_t row, std::size_t column) const;

  std::vector<std::vector<std::string>> rows_;
  Layout layout_;
  std::vector<std::vector<std::unique_ptr<TextLabel>>> labels_;
  NodePath highlight_;
  int row_ = 0;
  int column_ = 0;
};

}  // namespace engine
