#include "quillorn/main.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "quillorn/constants.h"
#include "quillorn/map_creator.h"

namespace quillorn {

namespace {

// Seconds on the monotonic clock that times a game.
double monotonic_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

Main::Main(engine::WindowMode mode) : engine::Application(mode) {
  _set_window();
  _set_default_font();
  _config = _get_config();
  _map = map_creator::get_map(this, _config, _random);
  _player.emplace(*this);
  _goal_logo.emplace(*this);
  _compass = Placeholder(*_player, "compass");
  _compass.hide();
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
  _ambient_light = Placeholder("ambient_light");
  _directional_light = Placeholder("directional_light");
  _player_lamp = Placeholder(*_player, "player_lamp");
  _goal_lamp = Placeholder("goal_lamp");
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

void Main::_show_scene_placeholder(GameScene scene) {
  _scene_label->set_text(std::string(scene_name(scene)));
}

void Main::_display_title_screen() { _show_scene_placeholder(GameScene::TITLE); }
void Main::_display_menu_screen() { _show_scene_placeholder(GameScene::MENU); }
void Main::_display_ranking_screen_from_menu() {
  _show_scene_placeholder(GameScene::RANKING_FROM_MENU);
}
void Main::_display_version_screen() { _show_scene_placeholder(GameScene::VERSION); }
void Main::_display_creating_map_screen() { _show_scene_placeholder(GameScene::CREATING_MAP); }
void Main::_display_playing_scene() { _show_scene_placeholder(GameScene::PLAYING); }
void Main::_display_finished_screen() { _show_scene_placeholder(GameScene::FINISHED); }
void Main::_display_overview() { _show_scene_placeholder(GameScene::OVERVIEW); }
void Main::_display_input_name_screen() { _show_scene_placeholder(GameScene::INPUT_NAME); }
void Main::_display_ranking_screen() { _show_scene_placeholder(GameScene::RANKING); }
void Main::_display_gave_up_screen() { _show_scene_placeholder(GameScene::GIVE_UP); }

}  // namespace quillorn
