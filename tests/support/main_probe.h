#pragma once

#include <cstdint>

#include "quillorn/main.h"

namespace quillorn {

// Read and steer the scene state of a Main from tests.
struct MainProbe {
  static GameScene current_scene(const Main& main) { return main._current_scene; }
  static GameScene next_scene(const Main& main) { return main._next_scene; }
  static void request_scene(Main& main, GameScene scene) { main._next_scene = scene; }
  // From the title the player's way into a game: Enter on the title and on the menu, then
  // the half second of map making, at a fixed frame time that is put back to real time.
  static void start_game(Main& main) {
    main.post_event("enter");
    main.step_frame();
    start_game_from_menu(main);
  }
  // The same from the menu: Enter, then the half second of map making.
  static void start_game_from_menu(Main& main) {
    main.post_event("enter");
    main.step_frame();
    main.clock().set_fixed_dt(0.1);
    for (int frames = 0; frames < 20 && main._current_scene != GameScene::PLAYING; ++frames) {
      main.step_frame();
    }
    main.clock().set_real_time();
  }
  static void stash_title_screen(Main& main) { main._title_screen->stash(); }
  // Mazes from now on come from this seed: the same maze on every run.
  static void set_random_seed(Main& main, std::uint32_t seed) {
    main._random = EntropySeededSource(seed);
  }
  static void set_arrived(Main& main, bool arrived) { main._is_arrived = arrived; }
  // As the name entry does after a game that took `time`.
  static void store_best_time(Main& main, double time, const std::string& name) {
    main._time_taken = time;
    main._player_name_entered(name);
  }
  static bool is_ranked_in(Main& main, double time) {
    main._time_taken = time;
    return main._is_ranked_in();
  }
  static const Config& config(const Main& main) { return main._config; }
  static const TitleScreen& title_screen(const Main& main) { return *main._title_screen; }
  static const MenuScreen& menu_screen(const Main& main) { return *main._menu_screen; }
  static const VersionScreen& version_screen(const Main& main) { return *main._version_screen; }
  static const CreatingMapScreen& creating_map_screen(const Main& main) {
    return *main._creating_map_screen;
  }
  static const FinishedScreen& finished_screen(const Main& main) { return *main._finished_screen; }
  // The time sentence as a game ending in `time` shows it, the screen left hidden.
  static void write_time_taken(Main& main, double time) {
    main._finished_screen->unstash(time, [] {});
    main._finished_screen->stash();
  }
  static CreditPanel& mutable_credit_panel(Main& main) { return *main._credit_panel; }
  static const InputNameScreen& input_name_screen(const Main& main) {
    return *main._input_name_screen;
  }
  static const RankingScreen& ranking_screen(const Main& main) { return *main._ranking_screen; }
  static const GiveUpScreen& give_up_screen(const Main& main) { return *main._give_up_screen; }
  static const PauseScreen& pause_screen(const Main& main) { return *main._pause_screen; }
  static const ControlsScreen& controls_screen(const Main& main) { return *main._controls_screen; }
  static constexpr double PAUSED_MUSIC_SHARE = Main::PAUSED_MUSIC_SHARE;
  static const CreditPanel& credit_panel(const Main& main) { return *main._credit_panel; }
  static const engine::TextLabel& hint_panel(const Main& main) { return *main._hint_panel; }
  static const engine::TextLabel& elapsed_time_panel(const Main& main) {
    return *main._elapsed_time_panel;
  }
  static const engine::TextLabel& compass_text(const Main& main) { return *main._compass_text; }
  // Null until the first overview.
  static const engine::TextLabel* press_enter_label(const Main& main) {
    return main._press_enter_label.get();
  }
  static MazeMap& map(Main& main) { return main._map; }
  static Config& mutable_config(Main& main) { return main._config; }
  static Player& player(Main& main) { return *main._player; }
  static FloatingLogo& goal_logo(Main& main) { return *main._goal_logo; }
  static void mark_on_floor(Main& main, LPoint2i cell) { main._mark_on_floor(cell); }
  static void turn_logo_towards_player(Main& main) { main._turn_logo_towards_player(); }
  static void mark_floors_for_overview(Main& main) { main._mark_floors_for_overview(); }
  static void set_map(Main& main, MazeMap map) { main._map = std::move(map); }
  static void render_remove_maze(Main& main) { main._remove_node_paths(); }
  static void setup_blocks(Main& main) { main._setup_blocks(0.5); }
  static void set_lights(Main& main, bool underground) { main._set_lights(underground); }
  static void update_compass(Main& main) { main._update_compass(); }
  static void set_player_to_starting_position(Main& main) {
    main._set_player_to_starting_position();
  }
  static void set_overhead_camera(Main& main) { main._set_overhead_camera(); }
  // Sight tests on or off: off, every wall, floor and ceiling cell is drawn.
  static void set_sight_tests(Main& main, bool on) {
    main._use_sight(on ? SightGrid(main._map) : SightGrid());
  }
  // Walls drawn in the order they were merged in, or nearest first as the game draws them.
  static void set_wall_order(Main& main, engine::BatchOrder order) {
    main.render().batch_children_named("wall", order);
  }
  static bool drawn_within(const Main& main, const osg::Vec3d& position, double reach) {
    return main.drawn_within(position, reach);
  }
  static Compass& compass(Main& main) { return *main._compass; }
  static double distance_to_goal(const Main& main) { return main._distance_to_goal; }
  static void set_distance_to_goal(Main& main, double d) { main._distance_to_goal = d; }
  static const BasicAmbientLight& ambient_light(const Main& main) { return *main._ambient_light; }
  static const BasicDayLight& day_light(const Main& main) { return *main._directional_light; }
  static const PlayerLamp& player_lamp(const Main& main) { return *main._player_lamp; }
  static const GoalLamp& goal_lamp(const Main& main) { return *main._goal_lamp; }
  static const engine::AudioSound& sound(const Main& main, SoundScene scene) {
    return main._sounds.at(scene);
  }
  static void set_volume_for_all_sounds(Main& main, int volume) {
    main._set_volume_for_all_sounds(volume);
  }
  static void play_bgm(Main& main, SoundScene scene) { main._play_bgm(scene); }
  static void stop_all_bgm(Main& main) { main._stop_all_bgm(); }
  static bool key_pressed(const Main& main) { return main._key_pressed; }
  static bool is_arrived(const Main& main) { return main._is_arrived; }
  static bool is_starting_timer(const Main& main) { return main._is_starting_timer; }
  static double start_time(const Main& main) { return main._start_time; }
  static double time_taken(const Main& main) { return main._time_taken; }
};

}  // namespace quillorn
