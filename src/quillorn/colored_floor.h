#pragma once

#include <osg/Vec4>

#include "engine/scene/node_path.h"
#include "quillorn/constants.h"

namespace engine {
class Application;
}  // namespace engine

namespace quillorn {

// The pattern over a coloured tile, which tells the start, the goal and the trail apart
// without their colours: stripes, the chequer of a finish flag, paw prints.
enum class FloorMark { NONE, START, GOAL, TRAIL };

// A translucent coloured square laid just above the floor of one cell, with its mark above.
class ColoredFloor : public engine::NodePath {
 public:
  ColoredFloor(engine::Application& base, LPoint2i position, const osg::Vec4& color,
               FloorMark mark = FloorMark::NONE);

  // The card that carries the colour.
  engine::NodePath card() const { return find("model_colored_floor").find("card"); }
  // The card that carries the mark; empty without one.
  engine::NodePath mark() const { return find("model_colored_floor").find("mark"); }
  // The picture of each mark; none for NONE.
  static const char* mark_file(FloorMark mark);
};

}  // namespace quillorn
