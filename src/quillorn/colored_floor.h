#pragma once

#include <osg/Vec4>

#include "engine/scene/node_path.h"
#include "quillorn/constants.h"

namespace engine {
class Application;
}  // namespace engine

namespace quillorn {

// A translucent coloured square laid just above the floor of one cell.
class ColoredFloor : public engine::NodePath {
 public:
  ColoredFloor(engine::Application& base, LPoint2i position, const osg::Vec4& color);

  // The card that carries the colour.
  engine::NodePath card() const { return find("model_colored_floor").find("card"); }
};

}  // namespace quillorn
