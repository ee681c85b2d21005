#pragma once

// A choice as the menu and the ranking show it: a plate, lit while the choice is selected,
// with the choice's caption and a small line under it drawn in the game's font, in the
// language in use. The words stand where the pictures of earlier versions had them: the plate
// picture is 800 by 400 pixels at its source, the caption 160 pixels high about 64 above the
// middle (116 when it is longer than two characters), the line 88 high about 100 below it;
// either is drawn smaller where it would be wider than 700.

#include <osg/Texture2D>
#include <osg/ref_ptr>
#include <vector>

#include "engine/assets/loader.h"
#include "engine/ui/image_button.h"
#include "engine/ui/text_label.h"
#include "quillorn/screens/screen_node_path.h"

namespace quillorn {

// A choice's two lines of words.
struct ChoiceText {
  LabelText caption;
  LabelText detail;
};
// The maze sizes' words, on the menu and the ranking alike: the name, and the cells.
std::vector<ChoiceText> map_size_texts();

// The two plates every choice shares.
struct PlateFaces {
  explicit PlateFaces(const engine::Loader& loader);
  osg::ref_ptr<osg::Texture2D> normal;
  osg::ref_ptr<osg::Texture2D> selected;
};

// The layouts of a plate's caption and line, for a plate button of half height `scale_z`.
LabelLayout plate_caption_layout(LabelText text, double scale_z);
LabelLayout plate_detail_layout(LabelText text, double scale_z);

// A choice's button and its words.
struct ChoicePlate {
  engine::ImageButton* button;
  engine::TextLabel* caption;
  engine::TextLabel* detail;
  double scale_z;  // the button's half height
  // The lit plate with dark words, or the dim one with pale words.
  void light(bool lit, const PlateFaces& faces) const;
  // The caption's size for its text: after the text is written in another language.
  void fit_caption() const;
};

// The layout of a menu button's caption: white, outlined in the button's rim colour, in the
// middle of a button `scale_x` wide (half width) whose picture is `source_width` pixels
// across at its source: `font_size` of those pixels high, at most `fit` of them across.
LabelLayout button_caption_layout(LabelText text, double scale_x, double source_width,
                                  double font_size, double fit, const osg::Vec4& rim);

}  // namespace quillorn
