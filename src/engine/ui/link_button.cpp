#include "engine/ui/link_button.h"

namespace engine {

LinkButton::LinkButton(const Services& services, const NodePath& parent, const std::string& name,
                       osgText::Font* font, const osg::Vec4& frame, double text_x, double text_z,
                       double text_scale, const osg::Vec4& color)
    : PushButton(services, parent, name, frame),
      content_(attach_new_node("content")),
      label_(content_, "text", font) {
  // The content sits at the frame's centre, so that scaling it shrinks the text about there.
  const double centre_x = (frame[0] + frame[1]) / 2;
  const double centre_z = (frame[2] + frame[3]) / 2;
  content_.set_pos(centre_x, 0, centre_z);
  label_.set_pos(text_x - centre_x, 0, text_z - centre_z);
  label_.set_align(TextAlign::left);
  label_.set_text_scale(text_scale);
  label_.set_text_color(color);
  set_content(content_);
}

}  // namespace engine
