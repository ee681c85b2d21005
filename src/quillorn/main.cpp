#include "quillorn/main.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "quillorn/ceiling.h"
#include "quillorn/constants.h"
#include "quillorn/floor.h"
#include "quillorn/helper.h"
#include "quillorn/map_creator.h"

namespace quillorn {

namespace {

// Seconds on the monotonic clock that times a game.
double monotonic_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Main::Main(engine::WindowMode mode) : engine::Application(mode) {
  _set_window();
  _set_default_font();
  _config = _get_config();
  _map = map_creator::get_map(this, _config, _random);
  _player.emplace(*this);
  _goal_logo.emplace(*this);
  _compass.emplace(*this, *_player);
  _sounds = _load_sounds();
  _set_volume_for_all_sounds(_config.bgm_volume);
  _create_2d_screens();
  _create_lights();
  _create_panels();
  _initialize_variables();
  // Escape quits from every scene, at once and without saving.
  messenger().accept(this, "escape", [this] { request_exit(0); });
  task_mgr().add("update", [this] { return _update(); });
}

void Main::_set_window() {
  // Models are never cached on disk by this engine, so there is no cache to switch off, and
  // no camera control by the mouse to disable: the game alone places the camera.
  if (has_window()) {
    engine::WindowProperties properties;
    properties.title = std::string(PRODUCT_NAME);
    properties.width = WIDTH;
    properties.height = HEIGHT;
    properties.fixed_size = true;
    properties.cursor_hidden = false;
    properties.icon_filename = "images/favicon.ico";
    request_properties(properties);
  }
  // The sky above an above-ground maze.
  set_background_color(osg::Vec4(0.5f, 0.8f, 1.0f, 0.0f));
}

void Main::_set_default_font() {
  set_default_font(loader().load_font("fonts/VL-PGothic-Regular.ttf"));
}

Config Main::_get_config() const { return read_config_file(std::string(CONF_FILE_PATH)); }

void Main::_save_config() const {
  // A failed write changes nothing and is not the player's concern.
  write_config_file(_config, std::string(CONF_FILE_PATH));
}

void Main::_create_2d_screens() {
  const auto make = [this](const char* name) {
    Placeholder screen(aspect2d(), name);
    screen.stash();
    return screen;
  };
  _title_screen = make("title_screen");
  _menu_screen = make("menu_screen");
  _version_screen = make("version_screen");
  _creating_map_screen = make("creating_map_screen");
  _finished_screen = make("finished_screen");
  _input_name_screen = make("input_name_screen");
  _ranking_screen = make("ranking_screen");
  _give_up_screen = make("give_up_screen");

  _scene_label = std::make_unique<engine::TextLabel>(aspect2d(), "scene_label", default_font());
  _scene_label->set_align(engine::TextAlign::center);
  _scene_label->set_text_scale(0.12);
  _scene_label->set_text_color(osg::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
  _scene_label->set_shadow(osg::Vec4(0.0f, 0.0f, 0.0f, 0.8f));
  _scene_label->set_pos(0.0, 0.0, 0.0);
}

void Main::_create_lights() {
  // No light is switched on here; each maze set-up chooses its own.
  _ambient_light.emplace(*this);
  _directional_light.emplace(*this);
  _player_lamp.emplace(*_player);
  _goal_lamp.emplace();
}

void Main::_create_panels() {
  const auto make = [this](const engine::NodePath& anchor, const char* name) {
    auto panel = std::make_unique<engine::TextLabel>(anchor, name, default_font());
    panel->set_text_scale(0.06);
    panel->set_text_color(osg::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    panel->hide();
    return panel;
  };
  _hint_panel = make(a2d_top_left(), "hint_panel");
  _elapsed_time_panel = make(a2d_top_left(), "elapsed_time_panel");
  _compass_text = make(a2d_bottom_right(), "compass_text");
  _credit_panel = Placeholder(a2d_bottom_left(), "credit_panel");
}

void Main::_initialize_variables() {
  // The pair only has to differ so that the first frame enters TITLE.
  _current_scene = GameScene::RANKING;
  _next_scene = GameScene::TITLE;
  _start_time = 0.0;
  _time_taken = 0.0;
  _is_starting_timer = false;
  _is_arrived = false;
  _distance_to_goal = 0.0;
  _key_pressed = false;
}

engine::TaskStatus Main::_update() {
  if (_current_scene != _next_scene) {
    _current_scene = _next_scene;
    _enter_scene(_current_scene);
  } else if (_current_scene == GameScene::PLAYING) {
    _update_elapsed_time();
    if (_is_arrived) _next_scene = GameScene::FINISHED;
  }
  return engine::TaskStatus::cont;
}

void Main::_update_elapsed_time() {
  const double elapsed = _is_starting_timer ? monotonic_seconds() - _start_time : 0.0;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", elapsed);
  _elapsed_time_panel->set_text(text);
}

void Main::_enter_scene(GameScene scene) {
  switch (scene) {
    case GameScene::TITLE:
      return _display_title_screen();
    case GameScene::MENU:
      return _display_menu_screen();
    case GameScene::RANKING_FROM_MENU:
      return _display_ranking_screen_from_menu();
    case GameScene::VERSION:
      return _display_version_screen();
    case GameScene::CREATING_MAP:
      return _display_creating_map_screen();
    case GameScene::PLAYING:
      return _display_playing_scene();
    case GameScene::FINISHED:
      return _display_finished_screen();
    case GameScene::OVERVIEW:
      return _display_overview();
    case GameScene::INPUT_NAME:
      return _display_input_name_screen();
    case GameScene::RANKING:
      return _display_ranking_screen();
    case GameScene::GIVE_UP:
      return _display_gave_up_screen();
  }
}

void Main::_mark_on_floor(LPoint2i current_pos) {
  Block& block = _map.at(current_pos);
  if (block.is_start || block.is_goal || block.colored_floor) return;
  const double alpha = _config.location == Location::UNDERGROUND ? 0.4 : 0.2;
  block.colored_floor.emplace(*this, current_pos, osg::Vec4(0, 1, 0, alpha));
}

void Main::_turn_logo_towards_player() {
  const LPoint2i cell = _player->position;
  // On the goal itself the target is the sign's own position, and the sign keeps its heading.
  _goal_logo->look_at(osg::Vec3d(2.0 * cell.x, 2.0 * cell.y, 1.0));
}

void Main::_mark_floors_for_overview() {
  render().remove_children_named("colored_floor");
  for (const Block& block : _map) {
    if (block.is_start) {
      ColoredFloor(*this, block.pos, osg::Vec4(0, 0.4, 0, 0.8));
    } else if (block.is_goal) {
      ColoredFloor(*this, block.pos, osg::Vec4(1, 0, 0, 0.8));
    } else if (block.has_been_here) {
      ColoredFloor(*this, block.pos, osg::Vec4(0, 1, 0, 0.4));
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
    _goal_lamp->set_pos(2.0 * goal.pos.x, 2.0 * goal.pos.y, 0.8);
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
  const osg::Vec3d goal_point(2.0 * goal.pos.x, 2.0 * goal.pos.y, compass.z());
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
}

void Main::_setup_blocks(double alpha) {
  for (Block& block : _map) {
    const double x = 2.0 * block.pos.x;
    const double y = 2.0 * block.pos.y;
    if (block.wall()) {
      block.wall()->set_pos(x, y, 0);
    } else if (block.is_start) {
      block.colored_floor.emplace(*this, block.pos, osg::Vec4(0, 1, 0, alpha));
    } else if (block.is_goal) {
      block.colored_floor.emplace(*this, block.pos, osg::Vec4(1, 0, 0, alpha));
      _goal_logo->set_pos(x, y, 1);
    }
  }
  // Thousands of wall nodes draw as one mesh per wall model; they stay nodes of their own.
  render().batch_children_named("wall");
  _sight = SightGrid(_map);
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

void Main::_occlude_walls_out_of_sight() {
  const osg::Vec3d eye = camera().get_pos(render());
  const bool among_walls = !_sight.empty() && eye.z() > 0.0 && eye.z() < WALL_HEIGHT;
  _cells_in_sight.clear();
  if (among_walls) {
    const osg::Vec3d ahead = render().get_relative_point(camera(), osg::Vec3d(0, 1, 0)) - eye;
    // A margin over half the field of view: a pitched camera's corners reach wider.
    _cells_in_sight =
        _sight.cells_in_sight(osg::Vec2d(eye.x(), eye.y()), osg::Vec2d(ahead.x(), ahead.y()),
                              lens().get_fov() / 2.0 + 20.0);
  }
  const bool everything = _cells_in_sight.empty();
  for (const Block& block : _map) {
    if (block.wall()) {
      block.wall()->set_occluded(!everything && !_cells_in_sight[_sight.index(block.pos)]);
    }
  }
  // Floor and ceiling were flattened from one card per cell, row by row from the south. Under
  // and over a wall they can never be seen.
  std::vector<bool> open_cells;
  for (std::size_t i = 0; i < _sight.cell_count(); ++i) {
    open_cells.push_back(!_sight.is_wall(i) && (everything || _cells_in_sight[i]));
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
    const double dx = std::max(0.0, std::abs(position.x() - 2.0 * block.pos.x) - half);
    const double dy = std::max(0.0, std::abs(position.y() - 2.0 * block.pos.y) - half);
    if (dx * dx + dy * dy + dz * dz <= reach2) return true;
  }
  return false;
}

void Main::_set_player_to_starting_position() {
  _is_arrived = false;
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
  const osg::Vec3d from(2.0 * start.pos.x, 2.0 * start.pos.y, 1.0);
  const osg::Vec3d to(2.0 * goal.pos.x, 2.0 * goal.pos.y, 1.0);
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

std::map<SoundScene, engine::AudioSound> Main::_load_sounds() {
  std::map<SoundScene, engine::AudioSound> sounds;
  for (const SoundScene scene : ALL_SOUND_SCENES) {
    const std::string path = "sounds/" + std::string(filename(scene));
    engine::AudioManager& manager = is_bgm(scene) ? music_manager() : sfx_manager();
    sounds.emplace(scene, manager.get_sound(loader(), path));
  }
  return sounds;
}

void Main::_set_volume_for_all_sounds(int base_volume) {
  for (const auto& [scene, sound] : _sounds) {
    // No lower bound: a negative volume from a hand-edited file plays as silence.
    sound.set_volume(std::min(base_volume * volume_scale(scene) / 100.0, 1.0));
  }
}

void Main::_play_bgm(SoundScene scene) {
  _stop_all_bgm();
  const engine::AudioSound& sound = _sounds.at(scene);
  sound.set_loop(is_bgm(scene));
  sound.play();
}

void Main::_stop_all_bgm() {
  for (const auto& [scene, sound] : _sounds) {
    if (is_bgm(scene)) sound.stop();
  }
}

void Main::_accept_key_events() {
  messenger().accept(this, "arrow_up", [this] { _on_arrow_up_pressed(); });
  messenger().accept(this, "arrow_down", [this] { _on_arrow_down_pressed(); });
  messenger().accept(this, "arrow_left", [this] { _on_arrow_left_pressed(); });
  messenger().accept(this, "arrow_right", [this] { _on_arrow_right_pressed(); });
  messenger().accept(this, "g", [this] { _give_up(); });
}

void Main::_ignore_key_events() {
  for (const char* event : {"arrow_up", "arrow_down", "arrow_left", "arrow_right", "g"}) {
    messenger().ignore(this, event);
  }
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
  task_mgr().add("update_position",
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
  _player->set_pos(2.0 * target_pos.x, 2.0 * target_pos.y, 0);
  Block& reached = _map.at(target_pos);
  reached.has_been_here = true;
  if (_config.hints == Hints::WITH_HINTS) _mark_on_floor(target_pos);
  _key_pressed = false;
  _turn_logo_towards_player();
  if (reached.is_goal) _is_arrived = true;
  return engine::TaskStatus::done;
}

bool Main::_is_exceeded(LPoint2i target_pos, Direction direction, double x, double y) const {
  switch (direction) {
    case Direction::NORTH:
      return y >= 2.0 * target_pos.y;
    case Direction::EAST:
      return x >= 2.0 * target_pos.x;
    case Direction::SOUTH:
      return y <= 2.0 * target_pos.y;
    case Direction::WEST:
      break;
  }
  return x <= 2.0 * target_pos.x;
}

void Main::_turn_left_or_right(int turn_sign) {
  _key_pressed = true;
  const double heading = _player->get_h();
  _player->direction = turn(_player->direction, turn_sign);
  // A left turn (-1) raises the heading.
  const double angular_velocity = -turn_sign * TURN_SPEED;
  _sounds.at(SoundScene::SE_FOOTSTEP).play();
  task_mgr().add("update_velocity", [this, heading, angular_velocity] {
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
  _next_scene = GameScene::GIVE_UP;
}

void Main::_show_scene_placeholder(GameScene scene) {
  _scene_label->set_text(std::string(scene_name(scene)));
}

void Main::_display_title_screen() {
  _play_bgm(SoundScene::BGM_TITLE);
  _setup_game_environment();
  _show_scene_placeholder(GameScene::TITLE);
}
void Main::_display_menu_screen() { _show_scene_placeholder(GameScene::MENU); }
void Main::_display_ranking_screen_from_menu() {
  _show_scene_placeholder(GameScene::RANKING_FROM_MENU);
}
void Main::_display_version_screen() { _show_scene_placeholder(GameScene::VERSION); }
void Main::_display_creating_map_screen() { _show_scene_placeholder(GameScene::CREATING_MAP); }
void Main::_display_playing_scene() {
  _setup_game_environment();
  if (_config.hints == Hints::WITH_HINTS) _compass->unstash();
  _play_bgm(_config.location == Location::ABOVE_GROUND ? SoundScene::BGM_ABOVE_GROUND
                                                       : SoundScene::BGM_UNDERGROUND);
  _accept_key_events();
  _show_scene_placeholder(GameScene::PLAYING);
}
void Main::_display_finished_screen() {
  _play_bgm(SoundScene::SE_FINISHED);
  _compass->stash();
  _ignore_key_events();
  _time_taken = monotonic_seconds() - _start_time;
  _show_scene_placeholder(GameScene::FINISHED);
}
void Main::_display_overview() { _show_scene_placeholder(GameScene::OVERVIEW); }
void Main::_display_input_name_screen() { _show_scene_placeholder(GameScene::INPUT_NAME); }
void Main::_display_ranking_screen() { _show_scene_placeholder(GameScene::RANKING); }
void Main::_display_gave_up_screen() {
  _play_bgm(SoundScene::SE_GIVE_UP);
  _compass->stash();
  _ignore_key_events();
  _show_scene_placeholder(GameScene::GIVE_UP);
}

}  // namespace quillorn
