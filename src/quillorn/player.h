#pragma once

#include <optional>

#include "engine/assets/character.h"
#include "engine/scene/node_path.h"
#include "quillorn/constants.h"

namespace engine {
class Application;
}  // namespace engine

namespace quillorn {

// The character the player steers: a node "player" on the 3D root carrying the logical cell
// and facing that movement works on, and the posed model below it.
class Player : public engine::NodePath {
 public:
  // Loads "models/player.glb" and binds its ten joints; at the origin, heading 0.
  explicit Player(engine::Application& base);

  // Places the player on a cell, facing `direction`; the heading is set absolutely.
  void set_start_position(LPoint2i start_pos, Direction direction = Direction::NORTH);
  // The pose behind the title screen.
  void pose_at_title_back();
  // The walking stance; also restarts the stride.
  void pose_for_walking(bool in_underground);
  // One frame of striding; the stride advances at most once per call, every 0.05 s.
  void update_walking_pose(double dt, bool in_underground, double head_angle);

  Direction direction = Direction::NORTH;
  // During a step this already holds the cell the step ends on.
  LPoint2i position{1, 1};

  int step_pattern() const { return _step_pattern; }
  double posing_time() const { return _posing_time; }
  // The model root, scaled 0.2 and turned by the poses.
  const engine::NodePath& actor() const { return _actor; }
  // The skinned model; nothing when the file could not be read.
  const std::optional<engine::Character>& character() const { return _character; }

 private:
  static constexpr double STRIDE_SECONDS = 0.05;

  int _step_pattern = 0;
  double _posing_time = 0.0;
  engine::NodePath _actor;
  std::optional<engine::Character> _character;
  engine::NodePath _head;
  engine::NodePath _upper_arm_l;
  engine::NodePath _lower_arm_l;
  engine::NodePath _upper_arm_r;
  engine::NodePath _lower_arm_r;
  engine::NodePath _upper_leg_l;
  engine::NodePath _foot_l;
  engine::NodePath _upper_leg_r;
  engine::NodePath _foot_r;
  engine::NodePath _tail;
};

}  // namespace quillorn
