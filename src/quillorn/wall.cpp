/*
 * Loads a wall's model under its own node and attaches that node to the render root, even when the
 * loaded model came back empty.
 */
#include "quillorn/wall.h"

#include "engine/platform/application.h"

namespace quillorn {

Wall::Wall(engine::Application* base, const std::string& path_name, const std::string& filename)
    : engine::NodePath("wall") {
  if (!base) return;
  const engine::NodePath model = base->loader().load_model("models/" + filename);
  if (!model.is_empty()) {
    model.set_name(path_name);
    model.set_scale(1.0);
    model.reparent_to(*this);
  }
  reparent_to(base->render());
}

}  // namespace quillorn
