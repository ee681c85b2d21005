// The scene flow: each scene's entry operation, called once by the frame task when the scene
// becomes current, and the callbacks it hands to screens and keys. A callback never enters a
// scene itself: it hides what it showed, plays a sound and requests the next scene.
#include <utility>

#include "engine/platform/free_memory.h"
#include "quillorn/actions.h"
#include "quillorn/helper.h"
#include "quillorn/main.h"
#include "quillorn/texts.h"

namespace quillorn {

void Main::_display_title_screen() {
  _play_bgm(SoundScene::BGM_TITLE);
  // Since the current scene is TITLE, a maze of the default settings.
  _setup_game_environment();
  // Back from a game, the game's maze has just gone: its memory goes back to the system in the
  // title's next frame, a still one, rather than in this one, which builds the new maze.
  if (std::exchange(_game_memory_left, false)) {
    _handlers.do_method_later(0.0, "give_back_memory", [] { engine::give_back_free_memory(); });
  }
  _credit_panel->set_bottom_left();
  _credit_panel->set_info(SoundScene::BGM_TITLE);
  _title_screen->unstash([this] { _on_title_entered(); });
}

void Main::_on_title_entered() {
  _sounds.at(SoundScene::SE_TRANSITION).play();
  _title_screen->stash();
  _next_scene = GameScene::MENU;
}

void Main::_display_menu_screen() {
  _credit_panel->set_bottom_left();
  _title_screen->stash();
  _ranking_screen->stash();
  // The title's music goes on.
  _menu_screen->unstash(
      [this] { _on_start_button_clicked(); }, [this] { _on_ranking_button_clicked(); },
      [this] { _on_version_button_clicked(); }, [this] { _on_controls_button_clicked(); },
      [this](int volume) { _set_volume_for_all_sounds(volume); });
}

void Main::_leave_menu_for(GameScene next) {
  _sounds.at(SoundScene::SE_TRANSITION).play();
  _menu_screen->stash();
  _next_scene = next;
}

void Main::_on_start_button_clicked() { _leave_menu_for(GameScene::CREATING_MAP); }

void Main::_on_ranking_button_clicked() { _leave_menu_for(GameScene::RANKING_FROM_MENU); }

void Main::_on_version_button_clicked() { _leave_menu_for(GameScene::VERSION); }

void Main::_on_controls_button_clicked() { _leave_menu_for(GameScene::CONTROLS); }

void Main::_on_controls_closed() {
  _sounds.at(SoundScene::SE_TRANSITION).play();
  _next_scene = GameScene::MENU;
}

void Main::_display_ranking_screen_from_menu() {
  _credit_panel->set_top_right();
  _menu_screen->stash();
  _ranking_screen->unstash(true, [this] { _on_ranking_from_menu_closed(); });
}

void Main::_on_ranking_from_menu_closed() {
  _sounds.at(SoundScene::SE_TRANSITION).play();
  _ranking_screen->stash();
  _next_scene = GameScene::MENU;
}

void Main::_display_version_screen() {
  _menu_screen->stash();
  _version_screen->unstash([this] { _on_version_closed(); });
}

void Main::_on_version_closed() {
  _sounds.at(SoundScene::SE_TRANSITION).play();
  _version_screen->stash();
  _next_scene = GameScene::MENU;
}

void Main::_display_creating_map_screen() {
  // The menu changed the shared record itself (_menu_screen->config() is _config), so the
  // record to save is already the game's.
  _save_config();
  _stop_all_bgm();
  _credit_panel->stash();
  _menu_screen->stash();
  _creating_map_screen->unstash();
  _handlers.do_method_later(0.5, "to_next_scene", [this] { _to_playing_scene(); });
}

void Main::_to_playing_scene() {
  _creating_map_screen->stash();
  _next_scene = GameScene::PLAYING;
  // The frames until the maze is ready are not shown (the maze comes with the next one): the
  // creating-map screen stays up, rather than the title's maze bare for a frame.
  ready_behind_last_frame();
}

void Main::_display_playing_scene() {
  // Not shown again before the game is over: their pictures make room for the maze.
  loader().release_pictures(*_title_screen);
  loader().release_pictures(*_menu_screen);
  _setup_game_environment();
  _creating_map_screen->stash();
  _show_play_view();
  _credit_panel->set_top_right();
  _credit_panel->unstash();
  const SoundScene music = _config.location == Location::ABOVE_GROUND ? SoundScene::BGM_ABOVE_GROUND
                                                                      : SoundScene::BGM_UNDERGROUND;
  _play_bgm(music);
  _credit_panel->set_info(music);
  _accept_key_events();
  // The whole maze reaches the renderer with the first picture of the game, not when a wall
  // of another kind or the goal's logo first comes into view mid-step.
  prepare_scene();
  // And the renderer compiles the maze's programs while the creating-map screen is still
  // shown, not in the game's first frames: on a fresh install each would wait on its compiler.
  ready_behind_last_frame();
}

void Main::_show_play_view() {
  // The zero time from the first frame of the game, not the last game's time.
  _update_elapsed_time();
  _hint_panel->show();
  _elapsed_time_panel->show();
  if (_config.hints == Hints::WITH_HINTS) {
    _compass_text->show();
    _compass->unstash();
  }
}

void Main::_hide_play_view() {
  _hint_panel->hide();
  _elapsed_time_panel->hide();
  _compass_text->hide();
  _compass->stash();
}

void Main::_display_finished_screen() {
  _play_bgm(SoundScene::SE_FINISHED);
  _credit_panel->set_info(SoundScene::SE_FINISHED);
  _hide_play_view();
  _ignore_key_events();
  // Measured here, on the frame after the arrival was seen, not when the last step ended.
  _time_taken = monotonic_seconds() - _start_time;
  _finished_screen->unstash(_time_taken, [this] { _on_finished_closed(); });
}

void Main::_on_finished_closed() {
  _sounds.at(SoundScene::SE_FINISHED).stop();
  _sounds.at(SoundScene::SE_TRANSITION).play();
  _finished_screen->stash();
  _next_scene = GameScene::OVERVIEW;
}

void Main::_display_gave_up_screen() {
  _play_bgm(SoundScene::SE_GIVE_UP);
  _credit_panel->set_info(SoundScene::SE_GIVE_UP);
  _hide_play_view();
  _ignore_key_events();
  _give_up_screen->unstash([this] { _on_give_up_closed(); });
}

void Main::_on_give_up_closed() {
  _sounds.at(SoundScene::SE_GIVE_UP).stop();
  _sounds.at(SoundScene::SE_TRANSITION).play();
  _give_up_screen->stash();
  _next_scene = GameScene::OVERVIEW;
}

void Main::_display_overview() {
  if (!_press_enter_label) {
    _press_enter_label = std::make_unique<engine::TextLabel>(a2d_bottom_center(),
                                                             "press_enter_label", default_font());
    _press_enter_label->set_text(_prompts().text(Prompt::PRESS_CONFIRM));
    _press_enter_label->set_text_color(osg::Vec4(0, 0, 1, 1));
    _press_enter_label->set_text_scale(0.07);
    _press_enter_label->set_align(engine::TextAlign::center);
    _press_enter_label->set_frame_color(osg::Vec4(0, 0, 0, 0));
    _press_enter_label->set_pos(0, 0, 0.12);
  }
  _play_bgm(SoundScene::BGM_OVERVIEW);
  _credit_panel->set_info(SoundScene::BGM_OVERVIEW);
  _finished_screen->stash();
  _give_up_screen->stash();
  _press_enter_label->show();
  _mark_floors_for_overview();
  // Daylight, also over an underground maze.
  _set_lights(false);
  _set_overhead_camera();
  _handlers.accept(action::CONFIRM, [this] { _on_overview_closed(); });
  _handlers.accept("mouse1", [this] { _on_overview_closed(); });
}

void Main::_on_overview_closed() {
  _handlers.ignore(action::CONFIRM);
  _handlers.ignore("mouse1");
  _press_enter_label->hide();
  // No sound here: the next scene plays one.
  _next_scene = GameScene::INPUT_NAME;
}

void Main::_display_input_name_screen() {
  if (_is_arrived && !_is_given_up && _is_ranked_in()) {
    _sounds.at(SoundScene::SE_RANK_IN).play();
    _input_name_screen->unstash([this](const std::string& name) { _on_player_name_entered(name); });
    return;
  }
  // A give-up, or a time outside the best three: straight on to the ranking.
  _sounds.at(SoundScene::SE_TRANSITION).play();
  _next_scene = GameScene::RANKING;
}

void Main::_on_player_name_entered(const std::string& name) {
  _player_name_entered(name);
  _sounds.at(SoundScene::SE_TRANSITION).play();
  _input_name_screen->stash();
  _next_scene = GameScene::RANKING;
}

void Main::_display_ranking_screen() {
  // The overview's music, its credit and the view from above stay behind the ranking.
  _ranking_screen->unstash(false, [this] { _on_ranking_closed(); });
  // The title and the menu come next: their pictures, given up for the game, decoded while
  // the ranking stands still rather than in the frames that show them.
  _handlers.do_method_later(0.0, "ready_pictures", [this] {
    loader().ready_pictures_again(*_title_screen);
    loader().ready_pictures_again(*_menu_screen);
  });
}

void Main::_on_ranking_closed() {
  // No transition sound: the title's music starts with the next scene.
  _ranking_screen->stash();
  _game_memory_left = true;
  _next_scene = GameScene::TITLE;
}

}  // namespace quillorn
