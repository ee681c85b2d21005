#include "quillorn/colored_floor.h"

#include "engine/platform/application.h"
#include "engine/scene/card_maker.h"

namespace quillorn {

ColoredFloor::ColoredFloor(engine::Application& base, LPoint2i position, const osg::Vec4& color)
    : engine::NodePath("colored_floor") {
  reparent_to(base.render());
  const engine::NodePath model = attach_new_node("model_colored_floor");
  const engine::NodePath card = engine::make_unit_card(model, "card");
  card.set_p(-90);
  // Just above the floor, so the tile never fights the floor for depth.
  const CellCentre centre = cell_centre(position);
  card.set_pos(centre.x, centre.y, 0.01);
  card.set_transparency();
  card.set_color(color);
}

}  // namespace quillorn
