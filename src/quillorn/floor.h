#pragma once

#include <string>

#include "engine/scene/node_path.h"
#include "quillorn/constants.h"

namespace engine {
class Application;
}  // namespace engine

namespace quillorn {

// One textured 2 x 2 card per cell, merged into one mesh, on the floor of the whole maze.
class Floor : public engine::NodePath {
 public:
  // Without an application (`base` null) the node is built empty and left unattached.
  Floor(engine::Application* base, LPoint2i map_size);
};

// What a floor and a ceiling have in common: `own`, put under the 3D root at height `node_z`,
// holding a model node `model_name` of one card per cell turned to `pitch` at height `card_z`,
// textured and merged into one mesh. Without an application (`base` null) nothing is built.
void build_cell_surface(engine::Application* base, const engine::NodePath& own, LPoint2i map_size,
                        const std::string& model_name, const std::string& texture, double pitch,
                        double card_z, double node_z);

}  // namespace quillorn
