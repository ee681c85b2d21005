#include "quillorn/main.h"

#include <string>
#include <utility>

#include "quillorn/actions.h"
#include "quillorn/constants.h"
#include "quillorn/helper.h"
#include "quillorn/language.h"
#include "quillorn/map_creator.h"
#include "quillorn/texts.h"

namespace quillorn {

Main::Main(engine::WindowMode mode, Saving saving)
    : StoredPreferences(std::string(PREFERENCES_FILE_PATH), saving),
      engine::Application(mode, PROGRAM_NAME, _preferences.display),
      _saving(saving) {
  _set_window();
  set_adaptive_resolution(_preferences.adaptive_resolution);
  // The title's picture at once, where the title shows it, while the rest is made ready.
  const PicturePlace& title = TITLE_PICTURE;
  show_splash(std::string(title.file), title.scale_x, title.scale_z, title.x, title.z);
  _set_default_font();
  // Every text from here on in the player's language.
  use_language(_preferences.language, report());
  // Music and effects the player has of their own come before the bundled ones.
  if (const auto folder = player_data_folder()) loader().prefer_folder_for("sounds/", *folder);
  _config = _get_config();
  _map = map_creator::get_map(this, _config, _random);
  _player.emplace(*this);
  _goal_logo.emplace(*this);
  _compass.emplace(*this, *_player);
  _sounds = _load_sounds();
  _set_volume_for_all_sounds(_config.bgm_volume);
  _create_2d_screens();
  _create_scenes();
  _create_lights();
  _create_panels();
  _initialize_variables();
  // Keys and a controller's controls both stand for the game's actions, as the player bound
  // them.
  set_action_bindings(bindings_with(_preferences.bindings));
  // The texts in the language in use; the prompts name what the player's hands are on.
  _show_texts();
  for (const char* event : {"gamepad-in-use", "keyboard-in-use"}) {
    _handlers.accept(event, [this] { _show_texts(); });
  }
  // Escape quits from every scene, at once and without saving: a key no binding can take.
  _handlers.accept("escape", [this] { request_exit(0); });
  // Fullscreen on and off at any moment, in every scene.
  _handlers.accept(action::FULLSCREEN, [this] { toggle_fullscreen(); });
  _placement_kept = get_window_placement();
  _handlers.accept("window-placement", [this] { _on_window_placement(); });
  _handlers.add_task("update", [this] { return _update(); });
}

void Main::_set_window() {
  if (has_window()) {
    engine::WindowProperties properties;
    properties.title = std::string(PRODUCT_NAME);
    properties.cursor_hidden = false;
    properties.icon_filename = "images/favicon.ico";
    request_properties(properties);
  }
  // The sky above an above-ground maze.
  set_background_color(osg::Vec4(0.5f, 0.8f, 1.0f, 0.0f));
}

void Main::_set_default_font() {
  // A missing or damaged font gives way to a Japanese one of the system's.
  set_default_font(
      loader().load_font("fonts/VL-PGothic-Regular.ttf", {"sans-serif:lang=ja", U'あ'}));
}

void Main::_create_2d_screens() {
  // Every screen is built hidden. The menu and the ranking share the one settings record.
  const engine::AudioSound& selection = _sounds.at(SoundScene::SE_SELECTION);
  _title_screen = std::make_unique<TitleScreen>(*this);
  _menu_screen = std::make_unique<MenuScreen>(*this, _config, selection);
  _version_screen = std::make_unique<VersionScreen>(*this, std::string(PRODUCT_NAME),
                                                    std::string(VERSION), std::string(COPYRIGHT),
                                                    "images/image_256.png", game_version_layout());
  _creating_map_screen = std::make_unique<CreatingMapScreen>(*this);
  _finished_screen = std::make_unique<FinishedScreen>(*this);
  _input_name_screen = std::make_unique<InputNameScreen>(*this);
  _ranking_screen = std::make_unique<RankingScreen>(*this, _config, selection);
  _give_up_screen = std::make_unique<GiveUpScreen>(*this);
}

void Main::_create_lights() {
  // No light is switched on here; each maze set-up chooses its own.
  _ambient_light.emplace(*this);
  _directional_light.emplace(*this);
  _player_lamp.emplace(*_player);
  _goal_lamp.emplace();
}

namespace {

struct PanelLayout {
  osg::Vec2d pos;
  double frame[4];  // left, right, bottom, top, relative to the position
  double text_scale;
  osg::Vec2d text_origin;
  engine::TextAlign align;
  bool words = true;
};

}  // namespace

void Main::_create_panels() {
  const auto make = [this](const engine::NodePath& anchor, const char* name,
                           const PanelLayout& layout, const std::string& text) {
    auto panel = std::make_unique<engine::TextLabel>(anchor, name, default_font());
    panel->set_pos(layout.pos.x(), 0, layout.pos.y());
    // Translucent, so the maze shows through.
    panel->set_frame(osg::Vec4(0, 0, 0, 0.6f), layout.frame[0], layout.frame[1], layout.frame[2],
                     layout.frame[3]);
    panel->set_text_scale(layout.text_scale);
    // Words inside the frame, a little in from its edges, in every language; the running
    // time, rewritten every frame, holds no words.
    if (layout.words) panel->set_fit_width(layout.frame[1] - layout.frame[0] - 0.1);
    panel->set_text_pos(layout.text_origin.x(), layout.text_origin.y());
    panel->set_align(layout.align);
    panel->set_text_color(osg::Vec4(1, 1, 1, 1));
    panel->set_text(text);
    panel->hide();
    return panel;
  };
  using engine::TextAlign;
  _hint_panel =
      make(a2d_top_left(), "hint_panel",
           {{0.02, -0.02}, {0.0, 0.8, -0.4, 0.0}, 0.06, {0.05, -0.1}, TextAlign::left}, "");
  _elapsed_time_panel =
      // Its text changes every frame: kept out of the layer drawn from pictures.
      make(live2d_bottom_left(), "elapsed_time_panel",
           {{0.35, 0.04}, {-0.28, 0.28, 0.0, 0.18}, 0.1, {0.0, 0.06}, TextAlign::center, false},
           timespan_to_string(0.0, false, 2, 1));
  _compass_text =
      make(a2d_bottom_right(), "compass_text",
           {{-0.7, 0.04}, {-0.26, 0.26, 0.0, 0.14}, 0.07, {0.0, 0.05}, TextAlign::center},
           tr(GOAL_DIRECTION));
  // Shown from the first frame, at the bottom left; the title fills it in.
  _credit_panel = std::make_unique<CreditPanel>(*this);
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

Main::~Main() {
  if (_preferences_due) _save_preferences();
}

engine::TaskStatus Main::_update() {
  _save_preferences_when_due();
  if (_current_scene != _next_scene) {
    const GameScene left = std::exchange(_current_scene, _next_scene);
    Scene& entered = *_scenes.at(_current_scene);
    // Back from a scene laid over this one, which left the game as it stood.
    if (_scenes.at(left)->laid_over() == _current_scene) {
      entered.resume();
    } else {
      entered.enter();
    }
  } else {
    _scenes.at(_current_scene)->update();
  }
  return engine::TaskStatus::cont;
}

void Main::_update_playing_scene() {
  _update_elapsed_time();
  if (_is_arrived) _next_scene = GameScene::FINISHED;
}

void Main::_update_elapsed_time() {
  const double elapsed = _is_starting_timer ? monotonic_seconds() - _start_time : 0.0;
  _elapsed_time_panel->set_text(timespan_to_string(elapsed, false, 2, 1));
}

void Main::_show_texts() {
  const Prompts prompts = _prompts();
  for (ScreenNodePath* screen : std::initializer_list<ScreenNodePath*>{
           _title_screen.get(), _menu_screen.get(), _creating_map_screen.get(),
           _finished_screen.get(), _input_name_screen.get(), _ranking_screen.get(),
           _give_up_screen.get(), _pause_screen, _controls_screen}) {
    screen->show_texts(prompts);
  }
  _version_screen->show_texts(prompts);
  _hint_panel->set_text(prompts.text(Prompt::PLAYING_KEYS));
  _compass_text->set_text(tr(GOAL_DIRECTION));
  _credit_panel->show_texts();
  _goal_logo->show_texts();
  if (_press_enter_label) _press_enter_label->set_text(prompts.text(Prompt::PRESS_CONFIRM));
}

void Main::_create_scenes() {
  using enum GameScene;
  const std::pair<GameScene, void (Main::*)()> entries[] = {
      {TITLE, &Main::_display_title_screen},
      {MENU, &Main::_display_menu_screen},
      {RANKING_FROM_MENU, &Main::_display_ranking_screen_from_menu},
      {VERSION, &Main::_display_version_screen},
      {CREATING_MAP, &Main::_display_creating_map_screen},
      {FINISHED, &Main::_display_finished_screen},
      {OVERVIEW, &Main::_display_overview},
      {INPUT_NAME, &Main::_display_input_name_screen},
      {RANKING, &Main::_display_ranking_screen},
      {GIVE_UP, &Main::_display_gave_up_screen},
  };
  for (const auto& [scene, display] : entries) {
    _scenes[scene] = std::make_unique<EntryScene>(
        EntryScene::Operations{[this, display = display] { (this->*display)(); }});
  }
  _scenes[PLAYING] = std::make_unique<EntryScene>(
      EntryScene::Operations{[this] { _display_playing_scene(); },
                             [this] { _update_playing_scene(); }, [this] { _resume_playing(); }});
  auto pause = std::make_unique<PauseScreen>(*this, [this] { _on_pause_closed(); });
  _pause_screen = pause.get();
  _scenes[PAUSED] = std::move(pause);
  auto controls = std::make_unique<ControlsScreen>(
      *this, _sounds.at(SoundScene::SE_SELECTION),
      ControlsScreen::Hooks{[this]() -> const BindingChanges& { return _preferences.bindings; },
                            [this](const BindingChanges& changes) { _change_bindings(changes); },
                            [this] { return _preferences.language; },
                            [this](const std::string& chosen) { _choose_language(chosen); },
                            [this] { _credit_panel->set_top_right(); },
                            [this] { _on_controls_closed(); }});
  _controls_screen = controls.get();
  _scenes[CONTROLS] = std::move(controls);
}

}  // namespace quillorn
