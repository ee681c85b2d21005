#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "engine/audio/audio.h"
#include "engine/events/handler_scope.h"
#include "engine/platform/application.h"
#include "engine/ui/text_label.h"
#include "quillorn/block.h"
#include "quillorn/compass.h"
#include "quillorn/config.h"
#include "quillorn/floating_logo.h"
#include "quillorn/game_scene.h"
#include "quillorn/helper.h"
#include "quillorn/lights.h"
#include "quillorn/player.h"
#include "quillorn/preferences.h"
#include "quillorn/prompts.h"
#include "quillorn/random_source.h"
#include "quillorn/saving.h"
#include "quillorn/scenes/scene.h"
#include "quillorn/screens/controls_screen.h"
#include "quillorn/screens/credit_panel.h"
#include "quillorn/screens/input_name_screen.h"
#include "quillorn/screens/menu_screen.h"
#include "quillorn/screens/message_screens.h"
#include "quillorn/screens/pause_screen.h"
#include "quillorn/screens/ranking_screen.h"
#include "quillorn/screens/version_screen.h"
#include "quillorn/sight.h"
#include "quillorn/sound_scene.h"

namespace quillorn {

// The preferences file, read before the window opens, which it places: a base of Main so
// that it is read first.
struct StoredPreferences {
  StoredPreferences(const std::filesystem::path& path, Saving saving)
      : _preferences(saving == Saving::to_files ? read_preferences_file(path, &_preferences_refused)
                                                : Preferences{}) {}
  // Declared first: reading the file sets it.
  bool _preferences_refused = false;
  Preferences _preferences;
};

// The application object: builds everything the game keeps for the whole run and drives
// the scenes from one frame task. Its operations live in files by concern: start-up and the
// frame task (main.cpp), the scene flow (main_flow.cpp), the maze set-up, lights and
// cameras (main_world.cpp), movement (main_movement.cpp), sounds (main_sound.cpp), and the
// settings file and best times (main_records.cpp).
class Main : private StoredPreferences, public engine::Application {
 public:
  // Opens the game's window as the player left it (or, headless, builds the same scene
  // without one).
  explicit Main(engine::WindowMode mode = engine::WindowMode::windowed,
                Saving saving = Saving::to_files);
  // The window's last placement is kept, if it changed since it was last written.
  ~Main() override;

 private:
  friend struct MainProbe;  // tests and benchmarks read and steer the scene state

  // Lays a trail tile on the cell just reached (start, goal and tiled cells excepted).
  void _mark_on_floor(LPoint2i current_pos);
  // Turns the goal sign toward the centre of the player's cell.
  void _turn_logo_towards_player();
  // Replaces every tile by the overview's: start, goal and each walked cell.
  void _mark_floors_for_overview();
  // Underground: dim ambient, the player's and the goal's lamps; otherwise ambient and day.
  void _set_lights(bool is_underground);
  // Aims the compass at the goal and colours it by the distance left.
  void _update_compass();

  // Tears down the previous maze and builds a new one for the scene being entered.
  void _setup_game_environment();
  void _remove_node_paths();
  // Walls onto their cells, start and goal tiles, the sign over the goal.
  void _setup_blocks(double alpha);
  void _set_player_camera();
  void _set_player_to_starting_position();
  double _get_distance_to_goal() const;
  void _set_overhead_camera();
  // Leaves out of drawing the walls the camera cannot see (all are drawn when it looks from
  // above the wall tops).
  void _occlude_walls_out_of_sight();
  // The walls sight is tested against (none: everything is drawn).
  void _use_sight(SightGrid sight);
  void prepare_frame() override { _occlude_walls_out_of_sight(); }
  // Only the cells in sight are drawn: a lamp out of reach of all of them lights nothing.
  bool drawn_within(const osg::Vec3d& position, double reach) const override;

  // Sounds.
  std::map<SoundScene, engine::AudioSound> _load_sounds();
  // Every sound at base_volume x its factor / 100, at most 1.
  void _set_volume_for_all_sounds(int base_volume);
  // Silences all music, then plays `scene`: looping if it is music, once if an effect.
  void _play_bgm(SoundScene scene);
  void _stop_all_bgm();

  // Movement: one cell or one quarter turn per key press.
  void _accept_key_events();
  void _ignore_key_events();
  void _on_arrow_up_pressed();
  void _on_arrow_down_pressed();
  void _on_arrow_left_pressed();
  void _on_arrow_right_pressed();
  // Starts a step one cell in `direction` if that cell is open.
  void _move_back_or_forth(Direction direction);
  engine::TaskStatus _update_position(LPoint2i target_pos, Direction direction);
  // Has (x, y) reached or passed the target cell's centre along `direction`?
  bool _is_exceeded(LPoint2i target_pos, Direction direction, double x, double y) const;
  // Starts a quarter turn: -1 left, 1 right.
  void _turn_left_or_right(int sign);
  engine::TaskStatus _update_rotation(double heading, double angular_velocity);
  // G during play: the game counts as given up, whatever a step under way still reaches.
  void _give_up();
  // The pause key, or the window losing the keyboard or being minimised, during a game under
  // way: the timer stops, the maze is covered and the music turned down until it resumes.
  void _request_pause();
  void _on_pause_closed();
  // PLAYING current again after the pause: the timer runs on from where it stopped.
  void _resume_playing();
  // The music at its share for a pause, or back at the settings' volume.
  void _turn_music_down(bool down);
  static constexpr double PAUSED_MUSIC_SHARE = 0.25;
  // Arrow presses start nothing while a step or turn runs, or once the goal is reached.
  bool _is_moving_locked() const { return _key_pressed || _is_arrived; }
  // The first start and goal cells in map order; every maze has one of each.
  const Block& _start_block() const;
  const Block& _goal_block() const;

  static constexpr double SLIDE_SPEED = 20.0;  // world units per second: a cell in 0.1 s
  static constexpr double TURN_SPEED = 700.0;  // degrees per second
  static constexpr double TURN_HEAD_ANGLE = 20.0;

  // Settings file and best times.
  Config _get_config() const;
  void _save_config();
  // The best times another copy of the game stored since this one read the file, merged in.
  void _merge_stored_records();
  // Does the time just taken enter the best three of the current settings?
  bool _is_ranked_in();
  // Stores the time just taken under `name` among the best three and writes the file.
  void _player_name_entered(const std::string& name);
  // The window moved, changed size or went fullscreen: kept in the preferences file, at most
  // once a second while it goes on changing.
  void _on_window_placement();
  void _save_preferences_when_due();
  void _save_preferences();

  void _set_window();
  void _set_default_font();
  void _create_2d_screens();
  void _create_lights();
  void _create_panels();
  void _initialize_variables();
  engine::TaskStatus _update();
  void _update_elapsed_time();
  // Each scene's object, its entry operation among them: the table the frame task drives.
  void _create_scenes();
  // While PLAYING stays current: the elapsed time, and FINISHED once the goal is reached.
  void _update_playing_scene();

  void _display_title_screen();
  void _display_menu_screen();
  void _display_ranking_screen_from_menu();
  void _display_version_screen();
  void _display_creating_map_screen();
  void _display_playing_scene();
  void _display_finished_screen();
  void _display_overview();
  void _display_input_name_screen();
  void _display_ranking_screen();
  void _display_gave_up_screen();
  // The callbacks the scenes hand to screens and keys; each leads to its next scene.
  void _on_title_entered();
  void _on_start_button_clicked();
  void _on_ranking_button_clicked();
  void _on_version_button_clicked();
  void _on_controls_button_clicked();
  // The menu's buttons and keys all lead on alike: a transition sound, the menu hidden.
  void _leave_menu_for(GameScene next);
  void _on_controls_closed();
  // The player bound a key or button otherwise, or restored the defaults: played with from
  // now on, and kept in the preferences file at once.
  void _change_bindings(const BindingChanges& changes);
  // The player chose a language ("": as the system): every text in it at once, and the
  // choice kept in the preferences file.
  void _choose_language(const std::string& chosen);
  void _on_ranking_from_menu_closed();
  void _on_version_closed();
  void _to_playing_scene();
  void _on_finished_closed();
  void _on_give_up_closed();
  void _on_overview_closed();
  void _on_player_name_entered(const std::string& name);
  void _on_ranking_closed();
  // Every text written anew: in the language in use, for the bindings and the hands in use.
  void _show_texts();
  Prompts _prompts() const { return Prompts(action_bindings(), gamepad_in_use()); }
  // The key-help, elapsed-time and (with hints) compass panels and the compass.
  void _show_play_view();
  void _hide_play_view();

  // The game's own handlers and tasks, keyed by the application as the screens' are.
  engine::HandlerScope _handlers{messenger(), task_mgr(), this};
  Config _config;
  // The settings file at start was a plain file the game could not read: it is kept beside
  // the first one the game writes.
  mutable bool _config_file_refused = false;
  Saving _saving;
  // What a save could not do is told once a run, each kind of failure.
  mutable std::set<WriteResult> _told;
  std::set<WriteResult> _told_preferences;
  // The window's placement as the preferences file last heard of it (at start: as it opened,
  // so a stored placement that no longer fits stays stored until the player moves the
  // window), and whether a newer one waits to be written.
  engine::WindowPlacement _placement_kept;
  bool _preferences_due = false;
  // A game has ended: the title that follows hands the memory it let go of back.
  bool _game_memory_left = false;
  double _preferences_written_at = -1e9;
  double _started_at = monotonic_seconds();
  static constexpr double PLACEMENT_SETTLING_SECONDS = 2.0;
  // The run's one source of maze randomness.
  EntropySeededSource _random;
  MazeMap _map;
  // The current maze's walls, for sight tests.
  SightGrid _sight;
  // This frame's cells in sight, by SightGrid index; empty when everything is drawn.
  std::vector<bool> _cells_in_sight;
  // What the cells in sight were last found from: a still camera over an unchanged maze
  // (the title, a pause, a redraw for a text) sees what it saw.
  struct SightView {
    osg::Vec3d eye;
    osg::Vec3d ahead;
    double horizontal_fov = 0.0;
    double vertical_fov = 0.0;
    double near = 0.0;
    bool operator==(const SightView&) const = default;
  };
  std::optional<SightView> _sight_found_for;
  // The flattened floor and (underground) ceiling of the current maze, one part per cell.
  std::vector<engine::NodePath> _cell_surfaces;
  std::optional<Player> _player;
  std::optional<FloatingLogo> _goal_logo;
  std::map<SoundScene, engine::AudioSound> _sounds;
  std::optional<Compass> _compass;

  std::unique_ptr<TitleScreen> _title_screen;
  std::unique_ptr<MenuScreen> _menu_screen;
  std::unique_ptr<VersionScreen> _version_screen;
  std::unique_ptr<CreatingMapScreen> _creating_map_screen;
  std::unique_ptr<FinishedScreen> _finished_screen;
  std::unique_ptr<InputNameScreen> _input_name_screen;
  std::unique_ptr<RankingScreen> _ranking_screen;
  std::unique_ptr<GiveUpScreen> _give_up_screen;
  // Every scene by its name; the pause is one of them.
  std::map<GameScene, std::unique_ptr<Scene>> _scenes;
  PauseScreen* _pause_screen = nullptr;
  ControlsScreen* _controls_screen = nullptr;

  std::optional<BasicAmbientLight> _ambient_light;
  std::optional<BasicDayLight> _directional_light;
  std::optional<PlayerLamp> _player_lamp;
  std::optional<GoalLamp> _goal_lamp;

  std::unique_ptr<engine::TextLabel> _hint_panel;
  std::unique_ptr<engine::TextLabel> _elapsed_time_panel;
  std::unique_ptr<engine::TextLabel> _compass_text;
  std::unique_ptr<CreditPanel> _credit_panel;
  // The overview's "press Enter" line, made when the overview is first entered.
  std::unique_ptr<engine::TextLabel> _press_enter_label;

  GameScene _current_scene = GameScene::RANKING;
  GameScene _next_scene = GameScene::TITLE;
  double _start_time = 0.0;
  // When the game was last paused, on the clock of _start_time.
  double _paused_at = 0.0;
  double _time_taken = 0.0;
  bool _is_starting_timer = false;
  bool _is_arrived = false;
  // Set by G, cleared by every maze set-up: a given-up game never ranks, even if the step
  // under way when G was pressed ends on the goal.
  bool _is_given_up = false;
  double _distance_to_goal = 0.0;
  bool _key_pressed = false;
};

}  // namespace quillorn
