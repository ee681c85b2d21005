#pragma once

#include <string>

#include "engine/node_path.h"

namespace quillorn {

// Stands in for a game object that is not built yet: a named node below `parent` that can
// be shown, hidden, stashed and moved like the real one.
class Placeholder : public engine::NodePath {
 public:
  Placeholder() = default;
  Placeholder(const engine::NodePath& parent, const std::string& name)
      : engine::NodePath(parent.attach_new_node(name)) {}
};

}  // namespace quillorn
