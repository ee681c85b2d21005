// A seeded random player: key presses, held keys with their repeats, typed text, clicks,
// drags, the wheel and bare motion anywhere on the window, all through SDL's own queue, now
// and then a step the right way so that games also end at the goal. After every frame the
// game must hold together: one scene with its own screen, the application's handlers exactly
// those of that scene, the character on the maze's open cells, no task the flow does not
// start, and a settings file that reads back valid. A failure names its seed.
//
// `make test` runs the fixed seeds below; `make monkey SEED=... EVENTS=...` runs any seed longer.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>

#include "engine/platform/browser.h"
#include "engine/ui/utf8.h"
#include "support/main_probe.h"
#include "support/maze_path.h"
#include "support/sdl_key_events.h"
#include "support/sdl_keys.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::push_left_button;
using testing_support::push_motion;
using testing_support::push_text;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::WorkingDirectory;

using Names = std::set<std::string>;

// The handlers each scene's screen (or the flow itself) registers for the application, and
// Escape, which the application keeps for the whole run.
const std::map<GameScene, Names>& scene_handlers() {
  static const std::map<GameScene, Names> table = {
      {GameScene::TITLE, {"confirm", "mouse1"}},
      {GameScene::MENU,
       {"menu_up", "menu_down", "menu_left", "menu_left-repeat", "menu_right", "menu_right-repeat",
        "show_ranking", "show_version", "show_controls", "confirm"}},
      {GameScene::RANKING_FROM_MENU, {"menu_left", "menu_right", "confirm", "mouse1"}},
      {GameScene::VERSION, {"confirm", "mouse1"}},
      {GameScene::CREATING_MAP, {}},
      {GameScene::PLAYING,
       {"step_forward", "step_back", "turn_left", "turn_right", "give_up", "pause",
        "window-focus-lost", "window-minimized"}},
      {GameScene::PAUSED, {"confirm", "pause", "mouse1"}},
      {GameScene::CONTROLS,
       {"menu_up", "menu_up-repeat", "menu_down", "menu_down-repeat", "confirm", "menu_left",
        "menu_left-repeat", "menu_right", "menu_right-repeat"}},
      {GameScene::FINISHED, {"confirm", "mouse1"}},
      {GameScene::GIVE_UP, {"confirm", "mouse1"}},
      {GameScene::OVERVIEW, {"confirm", "mouse1"}},
      {GameScene::INPUT_NAME, {}},
      {GameScene::RANKING, {"menu_left", "menu_right", "confirm", "mouse1"}},
  };
  return table;
}

class MonkeyRun {
 public:
  MonkeyRun(std::uint32_t seed, int events) : seed_(seed), events_(events), random_(seed) {}

  void run() {
    start_game_process();
    for (int event = 0; event < events_ && !::testing::Test::HasFailure(); ++event) {
      event_ = event;
      act();
    }
    std::ostringstream visited;
    visited << "monkey seed " << seed_ << ": " << events_ << " events, " << frames_ << " frames, "
            << restarts_ - 1 << " restarts by Escape; frames per scene:";
    for (const auto& [scene, count] : frames_in_)
      visited << " " << scene_name(scene) << " " << count;
    std::cout << visited.str() << "\n";
  }

 private:
  // The program as a player starts it; a seeded maze, so a seed replays the same evening.
  void start_game_process() {
    app_.reset();
    app_ = std::make_unique<Main>();
    app_->set_url_opener([this](const std::string& url) {
      if (!engine::is_web_address(url) && opened_other_.empty()) opened_other_ = url;
    });
    MainProbe::set_random_seed(*app_, seed_ * 7919u + restarts_++);
    app_->clock().set_fixed_dt(1.0 / 30.0);
    frame();
  }

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

  void note(const std::string& what) {
    log_.push_back(std::to_string(event_) + ": " + what + " in " +
                   std::string(scene_name(MainProbe::current_scene(*app_))));
    if (log_.size() > 12) log_.pop_front();
  }

  void frame() {
    app_->step_frame();
    ++frames_;
    ++frames_in_[MainProbe::current_scene(*app_)];
    check();
  }
  void frames(int n) {
    for (int i = 0; i < n && !::testing::Test::HasFailure(); ++i) frame();
  }

  static void push_key_event(SDL_Keycode key, bool down, bool repeat) {
    ASSERT_TRUE(testing_support::push_key_event(key, down, repeat));
  }
  SDL_Keycode any_key() {
    static const SDL_Keycode keys[] = {
        SDLK_UP,     SDLK_DOWN,      SDLK_LEFT,     SDLK_RIGHT,  SDLK_UP, SDLK_LEFT,  SDLK_RIGHT,
        SDLK_RETURN, SDLK_g,         SDLK_r,        SDLK_v,      SDLK_a,  SDLK_SPACE, SDLK_TAB,
        SDLK_HOME,   SDLK_BACKSPACE, SDLK_KP_ENTER, SDLK_LSHIFT, SDLK_1,  SDLK_F1,    SDLK_DELETE,
        SDLK_F11,    SDLK_w,         SDLK_s,        SDLK_d,      SDLK_p};
    return keys[below(std::size(keys))];
  }
  std::string any_text() {
    static const char* const pieces[] = {"a", "Z",  " ",  "9", "é", "迷",
                                         "🐾", "\"", "\\", "/", "q", "~"};
    std::string text;
    for (int n = 1 + below(4); n > 0; --n) text += pieces[below(std::size(pieces))];
    return text;
  }

  // The arrow that takes the character one cell nearer the goal, by the maze's own map.
  SDL_Keycode toward_goal() {
    Player& player = MainProbe::player(*app_);
    const auto path = testing_support::path_to_goal(MainProbe::map(*app_), player.position);
    if (path.size() < 2) return SDLK_UP;  // on the goal already
    const LVector2i want{path[1].x - player.position.x, path[1].y - player.position.y};
    if (direction_vector(player.direction) == want) return SDLK_UP;
    return direction_vector(turn(player.direction, 1)) == want ? SDLK_RIGHT : SDLK_LEFT;
  }

  void act() {
    Main& app = *app_;
    const GameScene scene = MainProbe::current_scene(app);
    const int x = below(800);
    const int y = below(600);
    const int kind = below(1000);  // in thousandths
    if (scene == GameScene::PLAYING && chance(0.45)) {
      const SDL_Keycode key = toward_goal();
      note(std::string("a step the right way: ") + SDL_GetKeyName(key));
      testing_support::push_key(key);
      frames(1 + below(8));
    } else if (kind < 300) {
      const SDL_Keycode key = any_key();
      note(std::string("key ") + SDL_GetKeyName(key));
      testing_support::push_key(key);
      frames(1 + below(3));
    } else if (kind < 400) {
      const SDL_Keycode key = any_key();
      const int repeats = below(12);
      note(std::string("held key ") + SDL_GetKeyName(key) + " for " + std::to_string(repeats) +
           " repeats");
      push_key_event(key, true, false);
      frames(2);
      for (int i = 0; i < repeats; ++i) {
        push_key_event(key, true, true);
        frame();
      }
      push_key_event(key, false, false);
      frame();
    } else if (kind < 480) {
      const std::string text = any_text();
      note("typed \"" + text + "\"");
      push_text(text.c_str());
      frame();
    } else if (kind < 700) {
      static const Uint8 buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_LEFT, SDL_BUTTON_LEFT,
                                      SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
      const Uint8 button = buttons[below(std::size(buttons))];
      note("click of button " + std::to_string(button) + " at " + std::to_string(x) + "," +
           std::to_string(y));
      testing_support::push_button(x, y, button, true);
      if (chance(0.3)) frames(1 + below(40));  // held a while: paging, repeating
      testing_support::push_button(x, y, button, false);
      frames(1 + below(3));
    } else if (kind < 800) {
      const int to_x = below(800);
      const int to_y = below(600);
      note("drag from " + std::to_string(x) + "," + std::to_string(y) + " to " +
           std::to_string(to_x) + "," + std::to_string(to_y));
      push_left_button(x, y, true);
      frame();
      const int steps = 1 + below(8);
      for (int i = 1; i <= steps; ++i) {
        push_motion(x + (to_x - x) * i / steps, y + (to_y - y) * i / steps, true);
        frame();
      }
      push_left_button(to_x, to_y, false);
      frame();
    } else if (kind < 880) {
      const int steps = below(7) - 3;
      note("wheel " + std::to_string(steps) + " at " + std::to_string(x) + "," + std::to_string(y));
      testing_support::push_wheel(x, y, steps);
      frame();
    } else if (kind < 950) {
      note("motion to " + std::to_string(x) + "," + std::to_string(y));
      push_motion(x, y, false);
      frame();
    } else if (kind < 995) {
      note("a pause");
      frames(1 + below(20));
    } else {
      escape();
    }
  }

  // Escape ends the program at once with status 0 and leaves the settings file as it was;
  // the player then starts the game again.
  void escape() {
    note("Escape");
    const bool had_file = std::filesystem::exists("config.json");
    const std::string before = had_file ? read_file("config.json") : "";
    testing_support::push_key(SDLK_ESCAPE);
    const int status = app_->run();
    if (status != 0) fail("Escape ended the game with status " + std::to_string(status));
    if (std::filesystem::exists("config.json") != had_file ||
        (had_file && read_file("config.json") != before)) {
      fail("Escape changed the settings file");
    }
    start_game_process();
  }

  void fail(const std::string& what) {
    std::ostringstream out;
    out << "monkey seed " << seed_ << ", event " << event_ << ": " << what << "\nthe last events:";
    for (const std::string& line : log_) out << "\n  " << line;
    ADD_FAILURE() << out.str();
  }

  bool shown(const engine::NodePath& screen) const { return !screen.is_stashed(); }

  void check() {
    if (::testing::Test::HasFailure()) return;
    Main& app = *app_;
    const GameScene scene = MainProbe::current_scene(app);
    const bool settled = MainProbe::next_scene(app) == scene;
    const std::string name(scene_name(scene));

    // One scene, and its screen the only one shown (none while a callback leads away).
    const std::map<GameScene, bool> screens = {
        {GameScene::TITLE, shown(MainProbe::title_screen(app))},
        {GameScene::MENU, shown(MainProbe::menu_screen(app))},
        {GameScene::VERSION, shown(MainProbe::version_screen(app))},
        {GameScene::CREATING_MAP, shown(MainProbe::creating_map_screen(app))},
        {GameScene::FINISHED, shown(MainProbe::finished_screen(app))},
        {GameScene::GIVE_UP, shown(MainProbe::give_up_screen(app))},
        {GameScene::INPUT_NAME, shown(MainProbe::input_name_screen(app))},
        {GameScene::RANKING, shown(MainProbe::ranking_screen(app))},
        {GameScene::PAUSED, shown(MainProbe::pause_screen(app))},
        {GameScene::CONTROLS, shown(MainProbe::controls_screen(app))},
    };
    const GameScene own = scene == GameScene::RANKING_FROM_MENU ? GameScene::RANKING : scene;
    for (const auto& [screen_scene, is_shown] : screens) {
      if (is_shown && screen_scene != own) {
        return fail("the screen of " + std::string(scene_name(screen_scene)) + " shows in " + name);
      }
    }
    const bool needs_screen = screens.count(own) && own != GameScene::INPUT_NAME;
    if (settled && needs_screen && !screens.at(own)) return fail("no screen shows in " + name);

    // The application's handlers: exactly the scene's, fewer while a callback leads away.
    Names want = scene_handlers().at(scene);
    want.insert({"escape", "fullscreen", "window-placement", "gamepad-in-use", "keyboard-in-use"});
    const auto registered = app.messenger().events_of(&app);
    const Names have(registered.begin(), registered.end());
    if (have.size() != registered.size()) return fail("a handler registered twice in " + name);
    const bool fits =
        settled ? have == want : std::includes(want.begin(), want.end(), have.begin(), have.end());
    if (!fits || !have.count("escape") || !have.count("fullscreen")) {
      std::string list;
      for (const std::string& event : registered) list += " " + event;
      return fail("the application's handlers in " + name + " are" + list);
    }

    // Tasks: the frame task always; a step or turn exactly while one is under way, and only
    // from the first game on; the scene change of the map making in its own scene; the
    // readying of the title's and the menu's pictures on the ranking, and the giving back of
    // the game's memory on the title after it; a held widget's repeat only where that widget
    // shows.
    int movement = 0;
    for (const std::string& task : app.task_mgr().task_names()) {
      if (task == "update_position" || task == "update_velocity") {
        ++movement;
        if (scene < GameScene::PLAYING) return fail(task + " runs in " + name);
      } else if (task == "to_next_scene") {
        if (scene != GameScene::CREATING_MAP) return fail("to_next_scene waits in " + name);
      } else if (task == "reset_current_item") {
        // Due a tenth of a second after start-up, wherever a quick player has got to by then
        // (a press made while starting counts in the first frame), and gone once due.
        if (app.clock().get_frame_time() > 0.1 + 1e-6) {
          return fail("the menu's focus reset still waits after its time in " + name);
        }
      } else if (task == "ready_pictures") {
        // Added by the ranking, due at its next frame: it waits in no other scene.
        if (scene != GameScene::RANKING) return fail(task + " still waits in " + name);
      } else if (task == "give_back_memory") {
        // Added by the title after a game, due at its next frame.
        if (scene != GameScene::TITLE) return fail(task + " still waits in " + name);
      } else if (task.rfind("slider-", 0) == 0) {
        if (scene != GameScene::MENU) return fail(task + " runs in " + name);
      } else if (task.rfind("scroll-bar-", 0) == 0) {
        if (scene != GameScene::VERSION) return fail(task + " runs in " + name);
      } else if (task != "update") {
        return fail("an unknown task " + task + " in " + name);
      }
    }
    if (movement > 1) return fail("two steps or turns at once");
    if ((movement == 1) != MainProbe::key_pressed(app)) {
      return fail("a step or turn and the pressed-key flag disagree");
    }
    if (settled && scene == GameScene::CREATING_MAP && !app.task_mgr().has_task("to_next_scene")) {
      return fail("the map making never leads on");
    }

    // The character on an open cell's centre, or between two neighbouring open cells.
    const osg::Vec3d pos = MainProbe::player(app).get_pos();
    const double cx = pos.x() / 2.0;
    const double cy = pos.y() / 2.0;
    const auto open = [&](double x, double y) {
      const Block* block = MainProbe::map(app).find(
          cell_key({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))}));
      return block && !block->wall();
    };
    const bool on_x = std::abs(cx - std::round(cx)) < 1e-6;
    const bool on_y = std::abs(cy - std::round(cy)) < 1e-6;
    const bool placed = (on_x && on_y && open(cx, cy)) ||
                        (on_x && !on_y && open(cx, std::floor(cy)) && open(cx, std::ceil(cy))) ||
                        (!on_x && on_y && open(std::floor(cx), cy) && open(std::ceil(cx), cy));
    if (!placed || pos.z() != 0.0) {
      std::ostringstream where;
      where << "the character stands at " << pos.x() << "," << pos.y() << "," << pos.z();
      return fail(where.str());
    }

    // The settings file: none before the first game, afterwards always valid and in range.
    if (scene >= GameScene::CREATING_MAP && scene <= GameScene::GIVE_UP) started_ = true;
    if (!std::filesystem::exists("config.json")) {
      if (started_) return fail("the settings file is gone");
      return;
    }
    bool refused = false;
    const Config stored = read_config_file("config.json", &refused);
    if (refused) return fail("the settings file does not read back");
    const int size = to_int(stored.map_size);
    const int location = to_int(stored.location);
    const int hints = to_int(stored.hints);
    if (size < 0 || size > 3 || location < 0 || location > 1 || hints < 0 || hints > 1 ||
        stored.bgm_volume < 0 || stored.bgm_volume > 100) {
      return fail("a setting out of range in the file");
    }
    if (stored.records.size() != 16) return fail("the file holds other than sixteen lists");
    for (const auto& [key, list] : stored.records) {
      if (list.size() > 3 || !std::is_sorted(list.begin(), list.end())) {
        return fail("the best times of " + key + " are not the best three in order");
      }
      for (const auto& [time, player] : list) {
        const std::size_t length = engine::count_code_points(player);
        if (!(time > 0.0 && std::isfinite(time)) || length < 1 || length > 15) {
          return fail("a best time of " + key + " is not one a game makes");
        }
      }
    }
    if (!opened_other_.empty()) return fail("opened something not a web address: " + opened_other_);
  }

  std::uint32_t seed_;
  int events_;
  std::mt19937 random_;
  std::unique_ptr<Main> app_;
  std::uint32_t restarts_ = 0;
  int event_ = 0;
  long frames_ = 0;
  std::map<GameScene, long> frames_in_;
  bool started_ = false;
  std::deque<std::string> log_;
  std::string opened_other_;  // the first address opened that is not a web address
};

class MonkeyInItsOwnFolder : public ::testing::Test {
 protected:
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
};
class Monkey : public MonkeyInItsOwnFolder, public ::testing::WithParamInterface<std::uint32_t> {};
class MakeMonkey : public MonkeyInItsOwnFolder {};

TEST_P(Monkey, FindsNothing) { MonkeyRun(GetParam(), 1000).run(); }

// Seeds whose evenings reach every scene, the name entry and the controls included (seed 7 all
// of them).
INSTANTIATE_TEST_SUITE_P(FixedSeeds, Monkey, ::testing::Values(1u, 7u));

// `make monkey SEED=... EVENTS=...`: one seed, as long as asked; skipped in CI.
TEST_F(MakeMonkey, OneSeedAsLongAsAsked) {
  const char* seed = std::getenv("QUILLORN_MONKEY_SEED");
  if (!seed) GTEST_SKIP() << "run by make monkey";
  const char* events = std::getenv("QUILLORN_MONKEY_EVENTS");
  MonkeyRun(static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10)),
            events ? std::atoi(events) : 5000)
      .run();
}

}  // namespace
}  // namespace quillorn
