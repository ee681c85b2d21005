#pragma once

#include "engine/scene/node_path.h"

namespace engine {
class Application;
}  // namespace engine

namespace quillorn {

// The goal sign: an image floating over the goal cell, turned toward the player.
class FloatingLogo : public engine::NodePath {
 public:
  explicit FloatingLogo(engine::Application& base);

  engine::NodePath image() const { return find("image"); }
};

}  // namespace quillorn
