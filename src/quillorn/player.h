#pragma once

#include "engine/application.h"
#include "engine/node_path.h"
#include "quillorn/constants.h"

namespace quillorn {

// The character the player steers: a node "player" on the 3D root carrying the logical cell
// and facing that movement works on.
class Player : public engine::NodePath {
 public:
  explicit Player(engine::Application& base) : engine::NodePath("player") {
    reparent_to(base.render());
  }

  Direction direction = Direction::NORTH;
  // During a step this already holds the cell the step ends on.
  LPoint2i position{1, 1};
};

}  // namespace quillorn
