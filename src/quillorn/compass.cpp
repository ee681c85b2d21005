#include "quillorn/compass.h"

#include "engine/platform/application.h"
#include "engine/scene/card_maker.h"

namespace quillorn {

Compass::Compass(engine::Application& base, const engine::NodePath& player)
    : engine::NodePath("compass"), _base(base) {
  _image = engine::make_unit_card(*this, "image");
  _image.set_scale(0.3, 1.0, 0.3);
  // Lying flat, face up, the image's top toward the compass's forward.
  _image.set_p(-90);
  change_red();
  reparent_to(player);
  set_pos(0.7, 0.3, 0.2);
  stash();
}

void Compass::_set_image(const std::string& file) {
  _image.set_texture(_base.loader().load_texture(file).get());
  _image.set_transparency();
  _image_file = file;
}

}  // namespace quillorn
