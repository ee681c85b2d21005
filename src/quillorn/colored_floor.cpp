#include "quillorn/colored_floor.h"

#include "engine/scene/card_maker.h"

namespace quillorn {

ColoredFloor::ColoredFloor(engine::Application& base, LPoint2i position, const osg::Vec4& color)
    : engine::NodePath("colored_floor") {
  reparent_to(base.render());
  const engine::NodePath model = attach_new_node("model_colored_floor");
  engine::CardMaker card_maker("card");
  card_maker.set_frame(-1, 1, -1, 1);
  const engine::NodePath card = card_maker.generate();
  card.reparent_to(model);
  card.set_p(-90);
  // Just above the floor, so the tile never fights the floor for depth.
  card.set_pos(2.0 * position.x, 2.0 * position.y, 0.01);
  card.set_transparency();
  card.set_color(color);
}

}  // namespace quillorn
