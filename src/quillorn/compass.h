#pragma once

#include <string>

#include "engine/scene/node_path.h"

namespace engine {
class Application;
}  // namespace engine

namespace quillorn {

// A flat pointer beside the player, aimed at the goal and coloured by its distance.
class Compass : public engine::NodePath {
 public:
  // Attached to `player` at (0.7, 0.3, 0.2), red, stashed.
  Compass(engine::Application& base, const engine::NodePath& player);

  void change_red() { _set_image("images/compass_red.png"); }
  void change_yellow() { _set_image("images/compass_yellow.png"); }
  void change_green() { _set_image("images/compass_green.png"); }

  // The card showing the pointer.
  const engine::NodePath& image() const { return _image; }
  // The file the card shows now.
  const std::string& image_file() const { return _image_file; }

 private:
  void _set_image(const std::string& file);

  engine::Application& _base;
  engine::NodePath _image;
  std::string _image_file;
};

}  // namespace quillorn
