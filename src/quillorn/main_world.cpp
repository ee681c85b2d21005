#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "quillorn/ceiling.h"
#include "quillorn/constants.h"
#include "quillorn/floor.h"
#include "quillorn/main.h"
#include "quillorn/map_creator.h"

namespace quillorn {

void Main::_mark_on_floor(LPoint2i current_pos) {
  Block& block = _map.at(current_pos);
  if (block.is_start || block.is_goal || block.colored_floor) return;
  const double alpha = _config.location == Location::UNDERGROUND ? 0.4 : 0.2;
  block.colored_floor.emplace(*this, current_pos, osg::Vec4(0, 1, 0, alpha), FloorMark::TRAIL);
}

void Main::_turn_logo_towards_player() {
  const LPoint2i cell = _player->position;
  // On the goal itself the target is the sign's own position, and the sign keeps its heading.
  const CellCentre centre = cell_centre(cell);
  _goal_logo->look_at(osg::Vec3d(centre.x, centre.y, 1.0));
}

void Main::_mark_floors_for_overview() {
  render().remove_children_named("colored_floor");
  for (const Block& block : _map) {
    if (block.is_start) {
      ColoredFloor(*this, block.pos, osg::Vec4(0, 0.4, 0, 0.8), FloorMark::START);
    } else if (block.is_goal) {
      ColoredFloor(*this, block.pos, osg::Vec4(1, 0, 0, 0.8), FloorMark::GOAL);
    } else if (block.has_been_here) {
      ColoredFloor(*this, block.pos, osg::Vec4(0, 1, 0, 0.4), FloorMark::TRAIL);
    }
  }
}

void Main::_set_lights(bool is_underground) {
  const engine::NodePath& root = render();
  root.set_light(*_ambient_light);
  root.set_light_off(*_directional_light);
  root.set_light_off(*_player_lamp);
  root.set_light_off(*_goal_lamp);
  root.set_shader_auto();
  if (is_underground) {
    _ambient_light->set_color(osg::Vec4(0.1f, 0.1f, 0.1f, 1.0f));
    root.set_light(*_player_lamp);
    const Block& goal = _goal_block();
    const CellCentre centre = cell_centre(goal.pos);
    _goal_lamp->set_pos(centre.x, centre.y, 0.8);
    root.set_light(*_goal_lamp);
  } else {
    _ambient_light->set_color(osg::Vec4(0.6f, 0.6f, 0.6f, 1.0f));
    // Falling toward 10 degrees east of north, 60 degrees below the horizon.
    _directional_light->set_pos(0, -50, 50);
    _directional_light->set_hpr(-10, -60, 0);
    root.set_light(*_directional_light);
  }
}

void Main::_update_compass() {
  const osg::Vec3d compass = _compass->get_pos(render());
  const Block& goal = _goal_block();
  const CellCentre goal_centre = cell_centre(goal.pos);
  const osg::Vec3d goal_point(goal_centre.x, goal_centre.y, compass.z());
  // In the player's frame both points share a height, so the pointer only turns.
  const osg::Vec3d from = _player->get_relative_point(render(), compass);
  const osg::Vec3d to = _player->get_relative_point(render(), goal_point);
  _compass->look_at(to);
  const double distance = (to - from).length();
  if (distance < _distance_to_goal / 4) {
    _compass->change_green();
  } else if (distance < _distance_to_goal / 2) {
    _compass->change_yellow();
  } else {
    _compass->change_red();
  }
}

void Main::_setup_game_environment() {
  _remove_node_paths();
  // The maze behind the title always has the default settings.
  const Config settings = _current_scene == GameScene::TITLE ? Config() : _config;
  _map = map_creator::get_map(this, settings, _random);
  const LPoint2i size = map_size_cells(settings.map_size);
  Floor floor(this, size);
  _cell_surfaces = {floor.find("model_floor")};
  double alpha = 0.5;
  if (settings.location == Location::UNDERGROUND) {
    Ceiling ceiling(this, size);
    _cell_surfaces.push_back(ceiling.find("model_ceiling"));
    alpha = 0.9;
  }
  _setup_blocks(alpha);
  _set_lights(settings.location == Location::UNDERGROUND);
  _set_player_camera();
  _set_player_to_starting_position();
  _distance_to_goal = _get_distance_to_goal();
  _update_compass();
}

void Main::_remove_node_paths() {
  for (const char* name : {"floor", "ceiling", "wall", "colored_floor"}) {
    render().remove_children_named(name);
  }
  _cell_surfaces.clear();
  _sight_found_for.reset();
}

void Main::_setup_blocks(double alpha) {
  for (Block& block : _map) {
    const auto [x, y] = cell_centre(block.pos);
    if (block.wall()) {
      block.wall()->set_pos(x, y, 0);
    } else if (block.is_start) {
      block.colored_floor.emplace(*this, block.pos, osg::Vec4(0, 1, 0, alpha), FloorMark::START);
    } else if (block.is_goal) {
      block.colored_floor.emplace(*this, block.pos, osg::Vec4(1, 0, 0, alpha), FloorMark::GOAL);
      _goal_logo->set_pos(x, y, 1);
    }
  }
  // Thousands of wall nodes draw as one mesh per wall model; they stay nodes of their own.
  render().batch_children_named("wall");
  _use_sight(SightGrid(_map));
}

void Main::_use_sight(SightGrid sight) {
  _sight = std::move(sight);
  _sight_found_for.reset();
}

void Main::_set_player_camera() {
  // The stored size, also on the title: the lens is ready for the game to come.
  const LPoint2i size = map_size_cells(_config.map_size);
  camera().reparent_to(*_player);
  camera().set_pos(0, -1.8, 1.0);
  camera().look_at(*_player, osg::Vec3d(0, 1.0, 0.9));
  lens().set_fov(70);
  lens().set_far(2.0 * std::max(size.x, size.y));
}

namespace {

// The widest angle, on the ground plane, between `ahead` and the edges of what a camera with
// these axes (render's frame) sees through a lens of these fields of view: a pitched camera's
// corners reach wider than half its horizontal field of view.
double ground_half_angle(const osg::Vec3d& ahead, const osg::Vec3d& right, const osg::Vec3d& up,
                         const engine::Lens& lens) {
  const double across = std::tan(osg::DegreesToRadians(lens.horizontal_fov()) / 2.0);
  const double upward = std::tan(osg::DegreesToRadians(lens.vertical_fov()) / 2.0);
  const osg::Vec2d forward(ahead.x(), ahead.y());
  if (forward.length2() < 1e-12) return 180.0;
  double widest = 0.0;
  for (const double sx : {-1.0, 1.0}) {
    for (const double sy : {-1.0, 0.0, 1.0}) {
      const osg::Vec3d edge = ahead + right * (sx * across) + up * (sy * upward);
      const osg::Vec2d ground(edge.x(), edge.y());
      // An edge looking straight down or behind: the view reaches all round.
      if (ground.length2() < 1e-12 || ground * forward <= 0.0) return 180.0;
      const double cosine = (ground * forward) / (ground.length() * forward.length());
      widest = std::max(widest, osg::RadiansToDegrees(std::acos(std::clamp(cosine, -1.0, 1.0))));
    }
  }
  return widest;
}

}  // namespace

void Main::_occlude_walls_out_of_sight() {
  const osg::Vec3d eye = camera().get_pos(render());
  const auto axis = [&](const osg::Vec3d& local) {
    osg::Vec3d along = render().get_relative_point(camera(), local) - eye;
    along.normalize();
    return along;
  };
  const osg::Vec3d ahead = axis(osg::Vec3d(0, 1, 0));
  const SightView view{eye, ahead, lens().horizontal_fov(), lens().vertical_fov(),
                       lens().get_near()};
  if (_sight_found_for == view) return;
  _sight_found_for = view;
  const bool among_walls = !_sight.empty() && eye.z() > 0.0 && eye.z() < WALL_HEIGHT;
  _cells_in_sight.clear();
  if (among_walls) {
    // What the window's real field of view reaches, a few degrees more for the rays between
    // samples and a camera's sway within the frame.
    const double half_angle =
        ground_half_angle(ahead, axis(osg::Vec3d(1, 0, 0)), axis(osg::Vec3d(0, 0, 1)), lens()) +
        5.0;
    _cells_in_sight =
        _sight.cells_in_sight(osg::Vec2d(eye.x(), eye.y()), osg::Vec2d(ahead.x(), ahead.y()),
                              half_angle, NearPlane{ahead, eye.z(), lens().get_near()});
  }
  const bool everything = _cells_in_sight.empty();
  for (const Block& block : _map) {
    if (block.wall()) {
      block.wall()->set_occluded(!everything && !_cells_in_sight[_sight.index(block.pos)]);
    }
  }
  // Floor and ceiling were flattened from one card per cell, row by row from the south. Under
  // and over a wall they show only where the eye is inside the wall or the near plane clips
  // it away.
  std::vector<bool> open_cells;
  const std::vector<bool>& through = _sight.walls_seen_through();
  for (std::size_t i = 0; i < _sight.cell_count(); ++i) {
    open_cells.push_back(everything ? !_sight.is_wall(i)
                                    : (_cells_in_sight[i] && !_sight.is_wall(i)) || through[i]);
  }
  for (const engine::NodePath& surface : _cell_surfaces) {
    if (!surface.is_empty()) surface.set_parts_drawn(open_cells);
  }
}

bool Main::drawn_within(const osg::Vec3d& position, double reach) const {
  if (_cells_in_sight.empty()) return true;
  // Each cell in sight as the box its wall would fill, widened by a margin for what stands
  // in it and leans out a little: the character, the goal's logo.
  constexpr double MARGIN = 1.0;
  const double half = 1.0 + MARGIN;
  const double reach2 = reach * reach;
  const double dz = std::max({0.0, -MARGIN - position.z(), position.z() - WALL_HEIGHT - MARGIN});
  for (const Block& block : _map) {
    if (!_cells_in_sight[_sight.index(block.pos)]) continue;
    const CellCentre centre = cell_centre(block.pos);
    const double dx = std::max(0.0, std::abs(position.x() - centre.x) - half);
    const double dy = std::max(0.0, std::abs(position.y() - centre.y) - half);
    if (dx * dx + dy * dy + dz * dz <= reach2) return true;
  }
  return false;
}

void Main::_set_player_to_starting_position() {
  _is_arrived = false;
  _is_given_up = false;
  _is_starting_timer = false;
  const Block& start = _start_block();
  const LVector2i north = direction_vector(Direction::NORTH);
  const Block& ahead = _map.at(LPoint2i{start.pos.x + north.x, start.pos.y + north.y});
  // The generator keeps the north or the east side of the start open.
  _player->set_start_position(start.pos, ahead.wall() ? Direction::EAST : Direction::NORTH);
  if (_current_scene == GameScene::TITLE) {
    _player->pose_at_title_back();
  } else {
    _player->pose_for_walking(_config.location == Location::UNDERGROUND);
  }
}

double Main::_get_distance_to_goal() const {
  const Block& start = _start_block();
  const Block& goal = _goal_block();
  const CellCentre start_centre = cell_centre(start.pos);
  const CellCentre goal_centre = cell_centre(goal.pos);
  const osg::Vec3d from(start_centre.x, start_centre.y, 1.0);
  const osg::Vec3d to(goal_centre.x, goal_centre.y, 1.0);
  return (to - from).length();
}

void Main::_set_overhead_camera() {
  const LPoint2i size = map_size_cells(_config.map_size);
  const double height = 3.0 * std::max(size.x, size.y);
  camera().reparent_to(render());
  camera().set_pos(size.x - 1, size.y - 1, height);
  camera().look_at(osg::Vec3d(size.x - 1, size.y - 1, 0));
  lens().set_fov(64);
  lens().set_far(height + 1);
}

const Block& Main::_start_block() const {
  for (const Block& block : _map) {
    if (block.is_start) return block;
  }
  throw std::logic_error("the maze has no start");
}

const Block& Main::_goal_block() const {
  for (const Block& block : _map) {
    if (block.is_goal) return block;
  }
  throw std::logic_error("the maze has no goal");
}

}  // namespace quillorn
