/*
 * Builds a horizontal surface of one card per maze cell. The Floor constructor hands itself over
 * as the parent node along with its pitch, heights and texture, and build_cell_surface does the
 * rest.
 */
#include "quillorn/floor.h"

#include "engine/platform/application.h"
#include "engine/scene/card_maker.h"

namespace quillorn {

Floor::Floor(engine::Application* base, LPoint2i map_size) : engine::NodePath("floor") {
  // Pitch -90 turns the cards' faces up.
  build_cell_surface(base, *this, map_size, "model_floor", "textures/floor.jpg", -90.0, 0.0, 0.0);
}

void build_cell_surface(engine::Application* base, const engine::NodePath& own, LPoint2i map_size,
                        const std::string& model_name, const std::string& texture, double pitch,
                        double card_z, double node_z) {
  if (!base) return;
  const engine::NodePath model(model_name);
  const engine::CardMaker card_maker = engine::CardMaker::unit("card");
  for (int y = 0; y < map_size.y; ++y) {
    for (int x = 0; x < map_size.x; ++x) {
      const engine::NodePath card = card_maker.generate();
      card.reparent_to(model);
      card.set_p(pitch);
      const CellCentre centre = cell_centre({x, y});
      // Centres are two units apart and the cards two units wide, so neighbours meet edge to edge:
      // cell (3, 1) goes to (6, 2).
      card.set_pos(centre.x, centre.y, card_z);
    }
  }
  model.set_texture(base->loader().load_texture(texture).get());
  // Merging waits until every card is turned and placed, as the cards are no longer handled one by
  // one afterwards.
  model.flatten_strong();
  // Drawn after the walls, which hide much of it in play: less shading per frame.
  model.set_bin(1);
  model.reparent_to(own);
  own.reparent_to(base->render());
  own.set_pos(0, 0, node_z);
}

}  // namespace quillorn
