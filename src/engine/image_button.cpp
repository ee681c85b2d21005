/*
 * A press scales the textured card inside the widget, not the widget itself, and a release
 * restores it.
 */
#include "engine/image_button.h"

#include "engine/card_maker.h"

namespace engine {

ImageButton::ImageButton(Application& app, const NodePath& parent, const std::string& name,
                         osg::Texture2D* face, double scale_x, double scale_z, double x, double z)
    : Widget(app, parent, name, osg::Vec4(-1, 1, -1, 1)) {
  CardMaker maker("face");
  maker.set_frame(-1, 1, -1, 1);
  face_ = maker.generate();
  face_.reparent_to(*this);
  face_.set_transparency();
  set_face(face);
  // The card spans -1 to 1, so these are half sizes: a scale_x of 0.2 makes it 0.4 wide in the
  // parent's units.
  set_scale(scale_x, 1.0, scale_z);
  set_pos(x, 0.0, z);
}

void ImageButton::set_face(osg::Texture2D* face) const { face_.set_texture(face); }

void ImageButton::press(const osg::Vec2d& /*at*/) {
  pressed_ = true;
  face_.set_scale(PRESSED_SCALE);
}

void ImageButton::release(const osg::Vec2d& /*at*/, bool over) {
  pressed_ = false;
  face_.set_scale(1.0);
  // Last, so the command finds the button already at rest.
  if (over && command_) command_();
}

}  // namespace engine
