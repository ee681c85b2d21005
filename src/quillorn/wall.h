#pragma once

#include <string>

#include "engine/scene/node_path.h"

namespace engine {
class Application;
}  // namespace engine

namespace quillorn {

// One wall block: a node "wall" holding the loaded model, whose node is named `path_name`.
// Attached to the 3D root at the origin; set-up moves it onto its cell.
class Wall : public engine::NodePath {
 public:
  // Without an application (`base` null) the node is built empty and left unattached.
  Wall(engine::Application* base, const std::string& path_name, const std::string& filename);
};

}  // namespace quillorn
