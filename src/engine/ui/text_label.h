#pragma once

#include <osg/BoundingBox>
#include <osg/Vec4>
#include <osgText/Font>
#include <osgText/Text>
#include <string>

#include "engine/scene/node_path.h"
#include "engine/ui/utf8.h"

namespace engine {

enum class TextAlign { left, center, right };

// Text lying in a 2D layer's x-z plane, readable from -y. Lines are separated by "\n"; the
// first line's baseline passes through the text origin, further lines follow below.
class TextLabel : public NodePath {
 public:
  // A label named `name` below `parent`, drawn with `font` (null: OSG's built-in font).
  TextLabel(const NodePath& parent, const std::string& name, osgText::Font* font);

  void set_text(const std::string& utf8);
  // How far `utf8` on one line advances at this label's font and scale (spaces included).
  double line_width(const std::string& utf8) const;
  // Whether this label's font has a glyph of its own for `code` (not its missing-glyph box).
  bool has_glyph(char32_t code) const;
  // One line of `utf8` cut at a character so that it and an ellipsis are at most `max_width`
  // wide at this label's font and scale; the whole line when it fits.
  std::string fitted(const std::string& utf8, double max_width) const;
  static constexpr const char* ELLIPSIS = "\u2026";
  const std::string& get_text() const { return text_; }
  // The box the drawn text (and its shadow) fills, in the units of the label's parent: x
  // across, z up (y unused). Empty for an empty text.
  osg::BoundingBox text_bounds() const;
  // Height of one line in the layer's units.
  void set_text_scale(double scale);
  // From now on a text wider than `max_width` (its widest line; 0: no limit) is drawn smaller
  // until it fits, whatever language it is in: laid out to fit, never cut.
  void set_fit_width(double max_width);
  // The height of one line as drawn: the text scale, or less where the text had to fit.
  double drawn_scale() const { return text_node_->getCharacterHeight(); }
  void set_text_color(const osg::Vec4& color);
  // The distance from one line's baseline to the next, in the layer's units (default: the
  // font's own line height at the text scale).
  void set_line_pitch(double pitch);
  double line_pitch() const;
  const osg::Vec4& get_text_color() const { return text_node_->getColor(); }
  // Where the text origin lies at x: start (left), middle (center) or end (right); with
  // `middle`, at the middle of the text's height rather than on the first line's baseline.
  void set_align(TextAlign align, bool middle = false);
  // The text origin relative to the label's position (default: the position itself).
  void set_text_pos(double x, double z);
  // A copy of the text behind it, shifted right and down by `offset` of a line height.
  void set_shadow(const osg::Vec4& color, double offset = 0.04);
  // An outline of `width` (a share of the text scale) round every letter.
  void set_outline(const osg::Vec4& color, double width);
  // A filled box fitted around the text; alpha 0 draws nothing.
  void set_frame_color(const osg::Vec4& color);
  // A filled box of fixed extent relative to the label's position, drawn behind the text,
  // whatever the text; alpha below 1 blends it with what lies behind.
  void set_frame(const osg::Vec4& color, double left, double right, double bottom, double top);

 private:
  // The character height the text scale and the fit width give for the text.
  void apply_scale();

  osg::ref_ptr<osgText::Text> text_node_;
  std::string text_;
  double scale_ = 0.07;
  double fit_width_ = 0.0;
  NodePath frame_;
};

}  // namespace engine
