/*
 * Places the character on a maze cell and poses its model by setting joint angles directly. The
 * outer node carries cell position and heading, while the poses turn only _actor below it, so
 * posing never changes where the player faces. pose_for_walking sets the full stance and
 * update_walking_pose then swings some of the joints each frame.
 */
#include "quillorn/player.h"

#include "engine/platform/application.h"

namespace quillorn {

Player::Player(engine::Application& base) : engine::NodePath("player") {
  _actor = engine::NodePath("player");
  _character = base.loader().load_character("models/player.glb");
  if (_character) _character->reparent_to(_actor);
  _actor.set_scale(0.2);
  _actor.reparent_to(*this);
  reparent_to(base.render());

  // Without a model the control nodes still exist and simply drive nothing.
  const auto bind = [this](const char* joint) {
    // _actor must exist before this runs, since both branches attach to it.
    return _character ? _character->control_joint(_actor, joint) : _actor.attach_new_node(joint);
  };
  _head = bind("Head");
  _upper_arm_l = bind("UpperArm_L");
  _lower_arm_l = bind("LowerArm_L");
  _upper_arm_r = bind("UpperArm_R");
  _lower_arm_r = bind("LowerArm_R");
  _upper_leg_l = bind("UpperLeg_L");
  _foot_l = bind("Foot_L");
  _upper_leg_r = bind("UpperLeg_R");
  _foot_r = bind("Foot_R");
  _tail = bind("Tail");
}

void Player::set_start_position(LPoint2i start_pos, Direction start_direction) {
  position = start_pos;
  const CellCentre start = cell_centre(start_pos);
  set_pos(start.x, start.y, 0.0);
  direction = start_direction;
  // Indexed by to_int of the direction, so the order must match the enum: north, east, south,
  // west.
  constexpr double HEADINGS[] = {0.0, -90.0, 180.0, 90.0};
  set_h(HEADINGS[to_int(start_direction)]);
}

void Player::pose_at_title_back() {
  _actor.set_h(30);
  _head.set_hpr(-20, 0, 0);
  _upper_arm_l.set_hpr(-40, -10, 40);
  _lower_arm_l.set_hpr(90, 0, 0);
  _upper_arm_r.set_hpr(-30, 40, 0);
  _upper_leg_l.set_hpr(200, 0, -50);
  _foot_l.set_hpr(0, 50, 0);
  _upper_leg_r.set_hpr(-200, 0, 50);
  _foot_r.set_hpr(0, 50, 0);
  _tail.set_hpr(0, -80, 0);
}

// Sets all ten joints, so nothing of the title pose remains; update_walking_pose depends on this
// because it leaves the lower arms and feet alone.
void Player::pose_for_walking(bool in_underground) {
  _actor.set_h(180);
  _head.set_hpr(0, 0, 0);
  _upper_arm_l.set_hpr(-40, 0, 0);
  _lower_arm_l.set_hpr(0, 0, 0);
  _lower_arm_r.set_hpr(0, 0, 0);
  _upper_leg_l.set_hpr(180, 0, 0);
  _foot_l.set_hpr(0, 70, 0);
  _upper_leg_r.set_hpr(180, 0, 0);
  _foot_r.set_hpr(0, 70, 0);
  _tail.set_hpr(0, -60, 0);
  // Underground the right arm holds the lamp up.
  if (in_underground) {
    _upper_arm_r.set_hpr(0, 70, -10);
  } else {
    _upper_arm_r.set_hpr(40, 0, 0);
  }
  _step_pattern = 0;
  _posing_time = 0.0;
}

void Player::update_walking_pose(double dt, bool in_underground, double head_angle) {
  // The two stride poses mirror each other: arms swing against the legs, the tail wags.
  const double swing = _step_pattern % 2 == 0 ? 30.0 : -30.0;
  _head.set_hpr(head_angle, 0, 0);
  _upper_arm_r.set_hpr(40, -swing, 0);
  _upper_arm_l.set_hpr(-40, swing, 0);
  _upper_leg_r.set_hpr(180, swing, 0);
  _upper_leg_l.set_hpr(180, -swing, 0);
  _tail.set_hpr(swing > 0 ? 20 : -20, -60, 0);
  // Must follow the swing above, which it overrides to keep the lamp arm still.
  if (in_underground) _upper_arm_r.set_hpr(0, 70, -10);

  _posing_time += dt;
  // With dt 0.02 the sum reaches 0.06 on the third call and the stride advances; the new pose
  // shows on the next call. Time beyond the threshold is dropped, not carried over.
  if (_posing_time >= STRIDE_SECONDS) {
    // Only odd or even matters to the pose, so patterns 0 and 2 look alike, as do 1 and 3.
    _step_pattern = (_step_pattern + 1) % 4;
    _posing_time = 0.0;
  }
}

}  // namespace quillorn
