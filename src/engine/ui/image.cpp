/*
 * Builds a unit card that is scaled and placed before it joins its parent; a null texture hides
 * the card, and a later texture shows it again.
 */
#include "engine/ui/image.h"

#include "engine/scene/card_maker.h"

namespace engine {

Image::Image(const NodePath& parent, const std::string& name, osg::Texture2D* texture,
             double scale_x, double scale_z, double x, double z)
    : NodePath(name) {
  make_unit_card(*this, "card");
  set_transparency();
  set_image(texture);
  set_scale(scale_x, 1.0, scale_z);
  set_pos(x, 0.0, z);
  reparent_to(parent);
}

void Image::set_image(osg::Texture2D* texture) const {
  set_texture(texture);
  if (texture) {
    show();
  } else {
    hide();
  }
}

}  // namespace engine
