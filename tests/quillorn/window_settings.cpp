// Every combination of settings played as a player plays it, in one evening: chosen in the
// menu with keys or with clicks and the slider, then walked to the goal and stored under a
// name, or given up. Each time the game writes config.json the file must be, byte for byte,
// the file the chosen settings and the times so far make; Escape from every scene ends the
// game with status 0 and leaves the file as it was.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "support/main_probe.h"
#include "support/maze_walk.h"
#include "support/scene_steps.h"
#include "support/screenshots.h"
#include "support/sdl_keys.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::layer_pixel;
using testing_support::push_click;
using testing_support::push_key;
using testing_support::push_left_button;
using testing_support::push_motion;
using testing_support::push_text;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::WorkingDirectory;
using testing_support::write_file;

enum class ChooseBy { keys, clicks };
enum class VolumeBy { unchanged, keys, drag_then_keys };
enum class Ending { goal, part_way_then_give_up, give_up };

struct Game {
  int size, location, hints;
  ChooseBy choose_by;
  VolumeBy volume_by;
  int volume;
  Ending ending;
  const char* name = "";          // typed on the name entry, UTF-8
  const char* name_in_file = "";  // as the settings file holds it
};

// The sixteen combinations, and the smallest once more so that one list holds two times.
// Full walks in the two small sizes and one 63 x 63 maze; the other large mazes walked part
// of the way, which costs less CI time and reaches the same code.
const Game EVENING[] = {
    {0, 0, 0, ChooseBy::keys, VolumeBy::unchanged, 10, Ending::goal, "Alice", "Alice"},
    {0, 0, 1, ChooseBy::clicks, VolumeBy::drag_then_keys, 0, Ending::goal, "迷子",
     "\\u8ff7\\u5b50"},
    {0, 1, 0, ChooseBy::keys, VolumeBy::keys, 3, Ending::goal, "Bob \"B\"", "Bob \\\"B\\\""},
    {0, 1, 1, ChooseBy::clicks, VolumeBy::drag_then_keys, 100, Ending::give_up},
    {1, 0, 0, ChooseBy::keys, VolumeBy::drag_then_keys, 97, Ending::goal, "Carol", "Carol"},
    {1, 0, 1, ChooseBy::clicks, VolumeBy::keys, 95, Ending::goal, "D/E\\F", "D/E\\\\F"},
    {1, 1, 0, ChooseBy::keys, VolumeBy::unchanged, 95, Ending::goal, "Éva", "\\u00c9va"},
    {1, 1, 1, ChooseBy::clicks, VolumeBy::keys, 50, Ending::part_way_then_give_up},
    {2, 0, 0, ChooseBy::keys, VolumeBy::keys, 52, Ending::part_way_then_give_up},
    {2, 0, 1, ChooseBy::clicks, VolumeBy::unchanged, 52, Ending::give_up},
    {2, 1, 0, ChooseBy::keys, VolumeBy::drag_then_keys, 1, Ending::part_way_then_give_up},
    {2, 1, 1, ChooseBy::clicks, VolumeBy::keys, 10, Ending::give_up},
    {3, 0, 0, ChooseBy::keys, VolumeBy::unchanged, 10, Ending::part_way_then_give_up},
    {3, 0, 1, ChooseBy::clicks, VolumeBy::keys, 20, Ending::give_up},
    {3, 1, 0, ChooseBy::keys, VolumeBy::keys, 30, Ending::goal, "Gil", "Gil"},
    {3, 1, 1, ChooseBy::clicks, VolumeBy::drag_then_keys, 99, Ending::part_way_then_give_up},
    {0, 0, 0, ChooseBy::clicks, VolumeBy::keys, 12, Ending::goal, "Hal", "Hal"},
};

// The settings file the game must write, composed from the layout it promises (two-space
// indentation, no newline at the end), not from the game's own writer.
struct Expected {
  int size = 0, location = 0, hints = 0, volume = 10;
  std::map<std::string, std::vector<std::pair<double, std::string>>> records;

  static std::string time_text(double time) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, time).ptr;
    std::string text(buffer, end);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
  }
  std::string file() const {
    std::string text = "{\n  \"map_size\": " + std::to_string(size) +
                       ",\n  \"location\": " + std::to_string(location) +
                       ",\n  \"hints\": " + std::to_string(hints) +
                       ",\n  \"bgm_volume\": " + std::to_string(volume) + ",\n  \"records\": {\n";
    bool first_key = true;
    for (const std::string& key : canonical_records_keys()) {
      if (!first_key) text += ",\n";
      first_key = false;
      text += "    \"" + key + "\": ";
      const auto found = records.find(key);
      if (found == records.end() || found->second.empty()) {
        text += "[]";
        continue;
      }
      text += "[\n";
      bool first_entry = true;
      for (const auto& [time, name] : found->second) {
        if (!first_entry) text += ",\n";
        first_entry = false;
        text += "      [\n        " + time_text(time) + ",\n        \"" + name + "\"\n      ]";
      }
      text += "\n    ]";
    }
    return text + "\n  }\n}";
  }
  void add(const std::string& key, double time, const std::string& name_in_file) {
    auto& list = records[key];
    list.emplace_back(time, name_in_file);
    std::sort(list.begin(), list.end());
    if (list.size() > 3) list.resize(3);
  }
};

class WindowSettings : public ::testing::Test {
 public:
  static GameScene scene(const Main& app) { return MainProbe::current_scene(app); }
  static void until(Main& app, GameScene want) { testing_support::frames_until(app, want); }
  static void frame(Main& app) {
    app.step_frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  static void shot(Main& app, const std::string& name) {
    const auto image = app.screenshot();
    ASSERT_TRUE(image);
    testing_support::save_screenshot(*image, "settings_" + name);
  }
  static void click_at(Main& app, double x, double z) {
    const auto [px, py] = layer_pixel(x, z);
    push_click(px, py);
    frame(app);
  }
  static void press(Main& app, SDL_Keycode key) {
    push_key(key);
    frame(app);
  }
  // The first showing of the menu waits out its focus reset, a tenth of a second after
  // start-up.
  static void settle(Main& app) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < until) frame(app);
  }
  // The thumb's centre on the layer for a value: the slider at (0.38, -0.29), scaled by 0.4.
  static double thumb_x(double value) { return 0.38 + 0.4 * (-0.95 + 1.9 * value / 100.0); }

 protected:
  TempDir dir;
  WorkingDirectory cwd{dir.path()};

  // The menu as the player last left it, which the next choices start from.
  int focus = MenuScreen::MAP_SIZE_ITEM;
  std::array<int, 3> shown{0, 0, 0};
  int volume = 10;

  void focus_with_keys(Main& app, int item) {
    while (focus != item) {
      press(app, SDLK_DOWN);
      focus = (focus + 1) % MenuScreen::ITEM_COUNT;
    }
  }
  void choose(Main& app, const Game& game) {
    const std::array<int, 3> want{game.size, game.location, game.hints};
    const std::array<int, 3> choices{4, 2, 2};
    const std::array<double, 3> row_z{0.65, 0.36, 0.07};
    for (int row = 0; row < 3; ++row) {
      if (game.choose_by == ChooseBy::keys) {
        if (shown[row] == want[row]) continue;
        focus_with_keys(app, row);
        // Right, or left where that is shorter, wrapping round the row.
        const int right = (want[row] - shown[row] + choices[row]) % choices[row];
        const bool go_right = right <= choices[row] - right;
        for (int i = 0; i < (go_right ? right : choices[row] - right); ++i) {
          press(app, go_right ? SDLK_RIGHT : SDLK_LEFT);
        }
      } else {
        const double x = row == 0 ? -0.75 + 0.5 * want[row] : -0.4 + 0.8 * want[row];
        click_at(app, x, row_z[row]);
        focus = row;
      }
      shown[row] = want[row];
    }
    if (game.volume_by == VolumeBy::drag_then_keys) {
      // The thumb dragged past one end of the trough, then the keys from there.
      const bool to_top = game.volume > 50;
      const auto [from_x, y] = layer_pixel(thumb_x(volume), -0.29);
      push_left_button(from_x, y, true);
      frame(app);
      const auto [to_x, unused] = layer_pixel(to_top ? 0.9 : -0.1, -0.29);
      for (int step = 1; step <= 8; ++step) {
        push_motion(from_x + (to_x - from_x) * step / 8, y, true);
        frame(app);
      }
      push_left_button(to_x, y, false);
      frame(app);
      volume = to_top ? 100 : 0;  // the slider takes the value, not the focus
    }
    if (game.volume_by != VolumeBy::unchanged && volume != game.volume) {
      focus_with_keys(app, MenuScreen::SLIDER_ITEM);
      while (volume != game.volume) {
        press(app, volume < game.volume ? SDLK_RIGHT : SDLK_LEFT);
        volume += volume < game.volume ? 1 : -1;
      }
    }
    for (int i = 0; i < 3; ++i) frame(app);  // the slider's notification reaches the record
    ASSERT_EQ(MainProbe::menu_screen(app).focused_item(), focus);
  }
};

TEST_F(WindowSettings, EveryCombinationPlayedThroughWritesTheExpectedFile) {
  Main app;
  app.step_frame();
  Expected expected;
  bool first = true;
  for (const Game& game : EVENING) {
    const std::string key =
        records_key(static_cast<MapSize>(game.size), static_cast<Location>(game.location),
                    static_cast<Hints>(game.hints));
    SCOPED_TRACE(key + (game.ending == Ending::goal ? " to the goal" : " given up"));
    const std::string before =
        std::filesystem::exists("config.json") ? read_file("config.json") : "(no file)";
    ASSERT_EQ(scene(app), GameScene::TITLE);
    if (first) shot(app, "title");
    if (first) {
      click_at(app, 0.3, -0.4);  // anywhere on the title
    } else {
      press(app, SDLK_RETURN);
    }
    ASSERT_NO_FATAL_FAILURE(until(app, GameScene::MENU));
    if (first) settle(app);
    ASSERT_NO_FATAL_FAILURE(choose(app, game));
    shot(app, "menu_" + key);
    ASSERT_EQ(scene(app), GameScene::MENU);
    // Choices alone write nothing.
    EXPECT_EQ(std::filesystem::exists("config.json") ? read_file("config.json") : "(no file)",
              before);

    if (game.choose_by == ChooseBy::clicks) {
      click_at(app, 0, -0.6);  // the start button
    } else {
      press(app, SDLK_RETURN);
    }
    ASSERT_NO_FATAL_FAILURE(until(app, GameScene::CREATING_MAP));
    expected.size = game.size;
    expected.location = game.location;
    expected.hints = game.hints;
    expected.volume = game.volume;
    EXPECT_EQ(read_file("config.json"), expected.file()) << "when the game started";
    ASSERT_NO_FATAL_FAILURE(until(app, GameScene::PLAYING));
    const MazeMap& map = MainProbe::map(app);
    const LPoint2i cells = MAP_SIZE_LIST[game.size];
    ASSERT_EQ(map.size(), static_cast<std::size_t>(cells.x * cells.y));

    // Steps come as fast as the frames are drawn: a tenth of a second of play each.
    app.clock().set_fixed_dt(0.1);
    if (game.ending != Ending::give_up) {
      ASSERT_NO_FATAL_FAILURE(
          testing_support::walk_to_goal(app, game.ending == Ending::goal ? SIZE_MAX : 12));
    }
    shot(app, "playing_" + key);
    app.clock().set_real_time();

    if (game.ending == Ending::goal) {
      ASSERT_NO_FATAL_FAILURE(until(app, GameScene::FINISHED));
      if (first) shot(app, "finished");
      click_at(app, 0.5, -0.5);
      ASSERT_NO_FATAL_FAILURE(until(app, GameScene::OVERVIEW));
      if (first) shot(app, "overview");
      press(app, SDLK_RETURN);
      ASSERT_NO_FATAL_FAILURE(until(app, GameScene::INPUT_NAME));
      push_text(game.name);
      frame(app);
      if (first) shot(app, "input_name");
      EXPECT_EQ(read_file("config.json"), expected.file()) << "before the name";
      press(app, SDLK_RETURN);
      ASSERT_NO_FATAL_FAILURE(until(app, GameScene::RANKING));
      expected.add(key, MainProbe::time_taken(app), game.name_in_file);
      EXPECT_EQ(read_file("config.json"), expected.file()) << "after the name";
      // The name shows in the block of the settings just played.
      const RankingScreen& ranking = MainProbe::ranking_screen(app);
      EXPECT_EQ(ranking.current_map_size(), game.size);
      const std::string block = ranking.record_label(game.hints * 2 + game.location).get_text();
      EXPECT_NE(block.find(RankingScreen::shown_name(game.name, [](char32_t) { return true; })),
                std::string::npos)
          << block;
    } else {
      press(app, SDLK_g);
      ASSERT_NO_FATAL_FAILURE(until(app, GameScene::GIVE_UP));
      if (game.ending == Ending::give_up) shot(app, "give_up");
      press(app, SDLK_RETURN);
      ASSERT_NO_FATAL_FAILURE(until(app, GameScene::OVERVIEW));
      press(app, SDLK_RETURN);
      ASSERT_NO_FATAL_FAILURE(until(app, GameScene::RANKING));
    }
    shot(app, "ranking_" + key);
    press(app, SDLK_RETURN);
    ASSERT_NO_FATAL_FAILURE(until(app, GameScene::TITLE));
    EXPECT_EQ(read_file("config.json"), expected.file()) << "after the game";
    first = false;
  }
  EXPECT_EQ(expected.records.at("0_0_0").size(), 2u);
}

// The way a player reaches each scene, from a stored settings file, stopping at `target`.
void reach(Main& app, GameScene target) {
  using W = WindowSettings;
  const auto at = [&](GameScene want) {
    W::until(app, want);
    return want == target;
  };
  app.step_frame();
  if (MainProbe::current_scene(app) == target) return;
  W::press(app, SDLK_RETURN);
  if (at(GameScene::MENU)) {
    W::press(app, SDLK_RIGHT);  // a choice changed, never stored
    return;
  }
  if (target == GameScene::RANKING_FROM_MENU || target == GameScene::VERSION) {
    W::press(app, target == GameScene::VERSION ? SDLK_v : SDLK_r);
    W::until(app, target);
    return;
  }
  W::press(app, SDLK_RETURN);
  if (at(GameScene::CREATING_MAP) || at(GameScene::PLAYING)) return;
  if (target == GameScene::GIVE_UP || target == GameScene::RANKING) {
    W::press(app, SDLK_g);
    if (at(GameScene::GIVE_UP)) return;
    W::press(app, SDLK_RETURN);
    W::until(app, GameScene::OVERVIEW);
    W::press(app, SDLK_RETURN);
    W::until(app, GameScene::RANKING);
    return;
  }
  app.clock().set_fixed_dt(0.1);
  testing_support::walk_to_goal(app);
  app.clock().set_real_time();
  if (at(GameScene::FINISHED)) return;
  W::click_at(app, 0.5, -0.5);
  if (at(GameScene::OVERVIEW)) return;
  W::press(app, SDLK_RETURN);
  W::until(app, GameScene::INPUT_NAME);
  push_text("Zed");  // typed, never entered
  W::frame(app);
}

TEST_F(WindowSettings, EscapeFromEverySceneEndsWithStatusZeroAndLeavesTheFile) {
  Expected stored;
  stored.location = 1;
  stored.volume = 40;
  stored.add("0_1_0", 12.5, "Ann");
  stored.add("0_1_0", 30.25, "Ben");
  for (const GameScene target :
       {GameScene::TITLE, GameScene::MENU, GameScene::RANKING_FROM_MENU, GameScene::VERSION,
        GameScene::CREATING_MAP, GameScene::PLAYING, GameScene::GIVE_UP, GameScene::FINISHED,
        GameScene::OVERVIEW, GameScene::INPUT_NAME, GameScene::RANKING}) {
    SCOPED_TRACE(std::string(scene_name(target)));
    write_file("config.json", stored.file());
    Main app;
    ASSERT_NO_FATAL_FAILURE(reach(app, target));
    ASSERT_EQ(MainProbe::current_scene(app), target);
    shot(app, "escape_from_" + std::string(scene_name(target)));
    // From the start of a game on, the file holds the game's settings, read back unchanged.
    const std::string before = read_file("config.json");
    if (target < GameScene::CREATING_MAP) {
      EXPECT_EQ(before, stored.file());
    }
    EXPECT_EQ(read_config_file("config.json").location, Location::UNDERGROUND);
    push_key(SDLK_ESCAPE);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(read_file("config.json"), before);
  }
}

}  // namespace
}  // namespace quillorn
