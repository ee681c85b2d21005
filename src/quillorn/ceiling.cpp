#include "quillorn/ceiling.h"

#include "engine/platform/application.h"
#include "quillorn/floor.h"

namespace quillorn {

Ceiling::Ceiling(engine::Application* base, LPoint2i map_size) : engine::NodePath("ceiling") {
  // Cards at 1 inside a node raised by 1 lie at height 2; pitch 90 faces them down.
  build_cell_surface(base, *this, map_size, "model_ceiling", "textures/ceiling.jpg", 90.0, 1.0,
                     1.0);
}

}  // namespace quillorn
