#include "quillorn/floating_logo.h"

#include "engine/platform/application.h"
#include "engine/scene/card_maker.h"

namespace quillorn {

FloatingLogo::FloatingLogo(engine::Application& base) : engine::NodePath("floating_logo") {
  reparent_to(base.render());
  const engine::NodePath image = engine::make_unit_card(*this, "image");
  image.set_texture(base.loader().load_texture("images/goal.png").get());
  image.set_scale(0.8, 1.0, 0.3);
  image.set_color(1.0, 1.0, 1.0, 1.0);
  // The card's front faces -y; turned about, it faces along the sign's own +y.
  image.set_h(180);
  image.set_transparency();
}

}  // namespace quillorn
