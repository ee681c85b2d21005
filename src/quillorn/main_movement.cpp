#include <cmath>

#include "quillorn/actions.h"
#include "quillorn/helper.h"
#include "quillorn/main.h"

namespace quillorn {

namespace {

// What pauses a game under way: the player, or the window left alone behind another or
// minimised.
constexpr const char* PAUSE_EVENTS[] = {action::PAUSE, "window-focus-lost", "window-minimized"};
// What the maze listens for while a game is played.
constexpr const char* MAZE_ACTIONS[] = {action::STEP_FORWARD, action::STEP_BACK, action::TURN_LEFT,
                                        action::TURN_RIGHT, action::GIVE_UP};

}  // namespace

void Main::_accept_key_events() {
  _handlers.accept(action::STEP_FORWARD, [this] { _on_arrow_up_pressed(); });
  _handlers.accept(action::STEP_BACK, [this] { _on_arrow_down_pressed(); });
  _handlers.accept(action::TURN_LEFT, [this] { _on_arrow_left_pressed(); });
  _handlers.accept(action::TURN_RIGHT, [this] { _on_arrow_right_pressed(); });
  _handlers.accept(action::GIVE_UP, [this] { _give_up(); });
  for (const char* event : PAUSE_EVENTS) _handlers.accept(event, [this] { _request_pause(); });
}

void Main::_ignore_key_events() {
  for (const char* event : MAZE_ACTIONS) _handlers.ignore(event);
  for (const char* event : PAUSE_EVENTS) _handlers.ignore(event);
}

void Main::_on_arrow_up_pressed() {
  if (!_is_moving_locked()) _move_back_or_forth(_player->direction);
}

void Main::_on_arrow_down_pressed() {
  // Backwards: the player keeps facing the way it faced.
  if (!_is_moving_locked()) _move_back_or_forth(turn(_player->direction, 2));
}

void Main::_on_arrow_left_pressed() {
  if (!_is_moving_locked()) _turn_left_or_right(-1);
}

void Main::_on_arrow_right_pressed() {
  if (!_is_moving_locked()) _turn_left_or_right(1);
}

void Main::_move_back_or_forth(Direction direction) {
  const LVector2i step = direction_vector(direction);
  const LPoint2i target{_player->position.x + step.x, _player->position.y + step.y};
  // The border is all wall, so the target is always in the map.
  if (_map.at(target).wall()) return;
  if (!_is_starting_timer) {
    _is_starting_timer = true;
    _start_time = monotonic_seconds();
  }
  _sounds.at(SoundScene::SE_FOOTSTEP).play();
  _key_pressed = true;
  _player->position = target;
  _handlers.add_task("update_position",
                     [this, target, direction] { return _update_position(target, direction); });
}

engine::TaskStatus Main::_update_position(LPoint2i target_pos, Direction direction) {
  const double dt = clock().get_dt();
  const LVector2i v = direction_vector(direction);
  const osg::Vec3d pos = _player->get_pos();
  const double x = pos.x() + v.x * dt * SLIDE_SPEED;
  const double y = pos.y() + v.y * dt * SLIDE_SPEED;
  _player->set_pos(x, y, 0);
  const bool underground = _config.location == Location::UNDERGROUND;
  _player->update_walking_pose(dt, underground, 0.0);
  _update_compass();
  if (!_is_exceeded(target_pos, direction, x, y)) return engine::TaskStatus::cont;

  _player->pose_for_walking(underground);
  const CellCentre target = cell_centre(target_pos);
  _player->set_pos(target.x, target.y, 0);
  Block& reached = _map.at(target_pos);
  reached.has_been_here = true;
  if (_config.hints == Hints::WITH_HINTS) _mark_on_floor(target_pos);
  _key_pressed = false;
  _turn_logo_towards_player();
  if (reached.is_goal) _is_arrived = true;
  return engine::TaskStatus::done;
}

bool Main::_is_exceeded(LPoint2i target_pos, Direction direction, double x, double y) const {
  const CellCentre target = cell_centre(target_pos);
  switch (direction) {
    case Direction::NORTH:
      return y >= target.y;
    case Direction::EAST:
      return x >= target.x;
    case Direction::SOUTH:
      return y <= target.y;
    case Direction::WEST:
      break;
  }
  return x <= target.x;
}

void Main::_turn_left_or_right(int turn_sign) {
  _key_pressed = true;
  const double heading = _player->get_h();
  _player->direction = turn(_player->direction, turn_sign);
  // A left turn (-1) raises the heading.
  const double angular_velocity = -turn_sign * TURN_SPEED;
  _sounds.at(SoundScene::SE_FOOTSTEP).play();
  _handlers.add_task("update_velocity", [this, heading, angular_velocity] {
    return _update_rotation(heading, angular_velocity);
  });
}

engine::TaskStatus Main::_update_rotation(double heading, double angular_velocity) {
  const double dt = clock().get_dt();
  const double h = _player->get_h() + angular_velocity * dt;
  _player->set_h(h);
  const bool underground = _config.location == Location::UNDERGROUND;
  _player->update_walking_pose(dt, underground, sign(angular_velocity) * TURN_HEAD_ANGLE);
  _update_compass();
  if (std::abs(h - heading) < 90.0) return engine::TaskStatus::cont;

  // Exactly a quarter from where the turn began: headings never drift or wrap.
  _player->set_h(heading + sign(angular_velocity) * 90.0);
  _player->pose_for_walking(underground);
  _key_pressed = false;
  return engine::TaskStatus::done;
}

void Main::_give_up() {
  _is_starting_timer = false;
  _is_given_up = true;
  _next_scene = GameScene::GIVE_UP;
}

void Main::_request_pause() {
  // Only a game under way pauses: once the goal is reached or the game given up, it leads on.
  if (_next_scene != GameScene::PLAYING || _is_arrived || _is_given_up) return;
  // The clock stops at the press, not at the next frame.
  _paused_at = monotonic_seconds();
  _ignore_key_events();
  _hide_play_view();
  _turn_music_down(true);
  _next_scene = GameScene::PAUSED;
}

void Main::_on_pause_closed() { _next_scene = GameScene::PLAYING; }

void Main::_resume_playing() {
  // The paused span is no played time: the timer goes on from where it stopped.
  if (_is_starting_timer) _start_time += monotonic_seconds() - _paused_at;
  _turn_music_down(false);
  _show_play_view();
  _accept_key_events();
}

}  // namespace quillorn
