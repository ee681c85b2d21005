/*
 * Builds a push button whose content is one textured card, with the caption node below that card
 * so that words follow the face.
 */
#include "engine/ui/image_button.h"

#include "engine/scene/card_maker.h"

namespace engine {

ImageButton::ImageButton(const Services& services, const NodePath& parent, const std::string& name,
                         osg::Texture2D* face, double scale_x, double scale_z, double x, double z)
    : PushButton(services, parent, name, osg::Vec4(-1, 1, -1, 1)) {
  face_ = make_unit_card(*this, "face");
  face_.set_transparency();
  set_face(face);
  set_content(face_);
  captions_ = face_.attach_new_node("captions");
  // Cancels the button's own scale, which must not be zero: scale_x 0.5 gives 2 here, and 0.5 * 2
  // = 1.
  captions_.set_scale(1.0 / scale_x, 1.0, 1.0 / scale_z);
  set_scale(scale_x, 1.0, scale_z);
  set_pos(x, 0.0, z);
}

void ImageButton::set_face(osg::Texture2D* face) const { face_.set_texture(face); }

}  // namespace engine
