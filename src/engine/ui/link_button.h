#pragma once

#include <osgText/Font>
#include <string>

#include "engine/ui/push_button.h"
#include "engine/ui/text_label.h"

namespace engine {

// A push button that is only its text: the clickable area is a fixed frame, whatever the
// text's length, and nothing but the text is drawn. Held down with the left button, the text
// is drawn at 98 % about the frame's centre; pressed and released within the frame, it calls
// its command.
class LinkButton : public PushButton {
 public:
  // `frame` (left, right, bottom, top) in the button's own units; the text starts at
  // (text_x, text_z) in those units, left-aligned, `text_scale` units high.
  LinkButton(const Services& services, const NodePath& parent, const std::string& name,
             osgText::Font* font, const osg::Vec4& frame, double text_x, double text_z,
             double text_scale, const osg::Vec4& color);

  void set_text(const std::string& text) { label_.set_text(text); }
  const std::string& get_text() const { return label_.get_text(); }
  // What is scaled while the button is held.

 private:
  NodePath content_;
  TextLabel label_;
};

}  // namespace engine
