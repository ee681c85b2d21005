#pragma once

#include "engine/scene/node_path.h"
#include "quillorn/constants.h"

namespace engine {
class Application;
}  // namespace engine

namespace quillorn {

// The underground maze's lid at height 2, facing down: invisible from above.
class Ceiling : public engine::NodePath {
 public:
  // Without an application (`base` null) the node is built empty and left unattached.
  Ceiling(engine::Application* base, LPoint2i map_size);
};

}  // namespace quillorn
