#include "quillorn/colored_floor.h"

#include "engine/platform/application.h"
#include "engine/scene/card_maker.h"

namespace quillorn {

ColoredFloor::ColoredFloor(engine::Application& base, LPoint2i position, const osg::Vec4& color,
                           FloorMark mark)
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
  if (const char* file = mark_file(mark)) {
    const engine::NodePath mark_card = engine::make_unit_card(model, "mark");
    mark_card.set_p(-90);
    // Above the colour, and nearer every camera that looks down on it: drawn after it.
    mark_card.set_pos(centre.x, centre.y, 0.02);
    mark_card.set_transparency();
    mark_card.set_texture(base.loader().load_texture(file).get());
  }
}

const char* ColoredFloor::mark_file(FloorMark mark) {
  switch (mark) {
    case FloorMark::START:
      return "images/mark_start.png";
    case FloorMark::GOAL:
      return "images/mark_goal.png";
    case FloorMark::TRAIL:
      return "images/mark_trail.png";
    case FloorMark::NONE:
      break;
  }
  return nullptr;
}

}  // namespace quillorn
