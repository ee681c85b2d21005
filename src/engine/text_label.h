#pragma once

#include <osg/Vec4>
#include <osgText/Font>
#include <osgText/Text>
#include <string>

#include "engine/node_path.h"

namespace engine {

enum class TextAlign { left, center, right };

// A line (or lines) of text lying in a 2D layer's x-z plane, readable from -y.
class TextLabel : public NodePath {
 public:
  // A label named `name` below `parent`, drawn with `font` (null: OSG's built-in font).
  TextLabel(const NodePath& parent, const std::string& name, osgText::Font* font);

  void set_text(const std::string& utf8);
  const std::string& get_text() const { return text_; }
  // Height of one line in the layer's units.
  void set_text_scale(double scale);
  void set_text_color(const osg::Vec4& color);
  void set_align(TextAlign align);
  // A copy of the text behind it, shifted right and down by `offset` of a line height.
  void set_shadow(const osg::Vec4& color, double offset = 0.05);
  // A filled box behind the text; alpha 0 draws nothing.
  void set_frame_color(const osg::Vec4& color);

 private:
  osg::ref_ptr<osgText::Text> text_node_;
  std::string text_;
};

}  // namespace engine
