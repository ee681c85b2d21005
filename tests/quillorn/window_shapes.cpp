// Every screen at every window shape, under a real window manager (with_window_manager.sh
// runs these; elsewhere they are skipped): the window resized as a player drags it and made
// fullscreen by F11, each screen's design area drawn as at 800 x 600 only larger, the corner
// panels in the window's real corners, and every control answering real clicks where it is
// drawn. Each scene is seen at both sizes in turn, so every resize must leave it as it was.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "quillorn/screens/credit_panel.h"
#include "support/main_probe.h"
#include "support/maze_path.h"
#include "support/maze_walk.h"
#include "support/scene_steps.h"
#include "support/screenshots.h"
#include "support/sdl_keys.h"
#include "support/temp_dir.h"
#include "support/window_shape.h"

namespace quillorn {
namespace {

using testing_support::LayerRegion;
using testing_support::push_click;
using testing_support::push_key;
using testing_support::push_left_button;
using testing_support::push_motion;
using testing_support::push_text;
using testing_support::push_wheel;
using testing_support::TempDir;
using testing_support::WindowSize;
using testing_support::WorkingDirectory;

struct Shape {
  const char* name;
  int width;
  int height;
  bool fullscreen;
};
void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

// The panels anchored to the window's corners and its bottom centre, as laid out by the game.
const LayerRegion CREDIT_BOTTOM_LEFT{
    -1, -1, 0.02, 0.02 + CreditPanel::WIDTH, 0.02, 0.02 + CreditPanel::HEIGHT};
const LayerRegion CREDIT_TOP_RIGHT{
    1, 1, -0.02 - CreditPanel::WIDTH, -0.02, -0.02 - CreditPanel::HEIGHT, -0.02};
const LayerRegion HINT_PANEL{-1, 1, 0.02, 0.82, -0.42, -0.02};
const LayerRegion ELAPSED_TIME_PANEL{-1, -1, 0.07, 0.63, 0.04, 0.22};
const LayerRegion COMPASS_TEXT{1, -1, -0.96, -0.44, 0.04, 0.18};
const LayerRegion PRESS_ENTER_LABEL{0, -1, -0.7, 0.7, 0.07, 0.22};

// The most a tile of the design area may differ from the 800 x 600 picture, drawn at another
// resolution and averaged back: text edges, the filtering of pictures, and glyphs laid out at
// another resolution, which end a long line of the licence a few pixels apart.
constexpr double DESIGN_TOLERANCE = 0.16;

class WindowShapes : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    if (!testing_support::have_window_manager()) {
      GTEST_SKIP() << "needs a window manager: run by WindowTestsUnderAWindowManager";
    }
    app.emplace();
    app->step_frame();
    ASSERT_NO_FATAL_FAILURE(to_shape());
  }

  Main& game() { return *app; }
  GameScene scene() const { return MainProbe::current_scene(*app); }
  WindowSize size() const { return testing_support::window_size(*app); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      app->step_frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  void until(GameScene want) { testing_support::frames_until(*app, want); }

  void to_reference() {
    if (GetParam().fullscreen) {
      if (app->get_window_state().fullscreen) testing_support::press_fullscreen_key(*app, false);
    } else if (size().width != 800 || size().height != 600) {
      testing_support::resize_window(*app, 800, 600);
    }
  }
  void to_shape() {
    if (GetParam().fullscreen) {
      if (!app->get_window_state().fullscreen) testing_support::press_fullscreen_key(*app, true);
    } else if (size().width != GetParam().width || size().height != GetParam().height) {
      testing_support::resize_window(*app, GetParam().width, GetParam().height);
    }
  }

  // The scene at 800 x 600 and at the shape: its design area and its corner panels alike,
  // the scene itself the same before and after both resizes.
  struct Panel {
    const engine::NodePath* node;
    LayerRegion region;
    double least_change = 0.1;  // a panel with a card; a bare text changes less of its box
  };
  Panel credit(const LayerRegion& region) const { return {&MainProbe::credit_panel(*app), region}; }
  void expect_laid_out(const std::string& name, const std::vector<Panel>& panels) {
    std::vector<LayerRegion> corners;
    for (const Panel& panel : panels) corners.push_back(panel.region);
    const GameScene before = scene();
    ASSERT_NO_FATAL_FAILURE(to_reference());
    const auto reference = app->screenshot();
    ASSERT_NO_FATAL_FAILURE(to_shape());
    const auto shot = app->screenshot();
    ASSERT_TRUE(reference && shot);
    const std::string prefix = std::string("shape_") + GetParam().name + "_" + name;
    testing_support::save_screenshot(*shot, prefix);
    testing_support::save_screenshot(*reference, prefix + "_at_800x600");
    EXPECT_EQ(scene(), before) << name << ": a resize changed the scene";
    EXPECT_EQ(shot->s(), size().width);
    EXPECT_EQ(shot->t(), size().height);
    osg::Vec2d at;
    const double design =
        region_difference(*reference, *shot, size(), testing_support::DESIGN_AREA, corners, &at);
    EXPECT_LT(design, DESIGN_TOLERANCE)
        << name << ": the design area, worst at " << at.x() << ", " << at.y();
    // Each panel fills its place at the window's edge and nothing beside it.
    for (const Panel& panel : panels) {
      panel.node->hide();
      const auto without = app->screenshot();
      panel.node->show();
      ASSERT_TRUE(without);
      const testing_support::PanelChange change =
          panel_change(*shot, *without, size(), panel.region);
      const std::string where = name + ": " + panel.node->get_name() + " anchored at " +
                                std::to_string(panel.region.ax) + ", " +
                                std::to_string(panel.region.az);
      EXPECT_GT(change.inside, panel.least_change) << where;
      EXPECT_LT(change.outside, 0.02) << where << " reaches beyond its place";
    }
  }
  void click_at(double x, double z) {
    const auto [px, py] = testing_support::layer_pixel(x, z, size());
    push_click(px, py);
    frames(2);
  }

  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  std::optional<Main> app;
};

TEST_P(WindowShapes, EveryScreenFitsAndEveryControlAnswersWhereItIsDrawn) {
  ASSERT_EQ(scene(), GameScene::TITLE);
  ASSERT_NO_FATAL_FAILURE(expect_laid_out("title", {credit(CREDIT_BOTTOM_LEFT)}));
  // The credit link at the window's bottom-left corner takes the pointer where it is drawn.
  const osg::Vec2d corner = testing_support::anchor_point(CREDIT_BOTTOM_LEFT, size());
  const auto [link_x, link_y] =
      testing_support::layer_pixel(corner.x() + 0.02 + 0.5, corner.y() + 0.02 + 0.055, size());
  push_motion(link_x, link_y, false);
  frames(2);
  EXPECT_EQ(app->cursor_filename(), "images/mouse_cursor.ico");
  push_motion(link_x, link_y - 60, false);
  frames(2);
  EXPECT_EQ(app->cursor_filename(), "");
  click_at(0.0, 0.0);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  frames(20);  // past the menu's focus reset

  // The menu: each row's choices, the slider dragged, then the buttons to the other screens.
  ASSERT_NO_FATAL_FAILURE(expect_laid_out("menu", {credit(CREDIT_BOTTOM_LEFT)}));
  const MenuScreen& menu = MainProbe::menu_screen(game());
  click_at(0.75, 0.65);  // large
  click_at(0.4, 0.36);   // underground
  click_at(0.4, 0.07);   // without hints
  EXPECT_EQ(menu.values(), (std::vector<int>{3, 1, 1}));
  click_at(-0.75, 0.65);  // back to the smallest maze, above ground, with hints
  click_at(-0.4, 0.36);
  click_at(-0.4, 0.07);
  EXPECT_EQ(menu.values(), (std::vector<int>{0, 0, 0}));
  const auto thumb = [](double value) { return 0.38 + 0.4 * (-0.95 + 1.9 * value / 100.0); };
  const auto [from_x, y] = testing_support::layer_pixel(thumb(10), -0.29, size());
  const auto [to_x, unused] = testing_support::layer_pixel(thumb(70), -0.29, size());
  push_left_button(from_x, y, true);
  frames(1);
  for (int x = from_x; x < to_x; x += 25) {
    push_motion(x, y, true);
    frames(1);
  }
  push_motion(to_x, y, true);
  push_left_button(to_x, y, false);
  frames(3);
  EXPECT_NEAR(MainProbe::config(game()).bgm_volume, 70, 1);

  click_at(-0.91, -0.5);  // the ranking button
  ASSERT_NO_FATAL_FAILURE(until(GameScene::RANKING_FROM_MENU));
  ASSERT_NO_FATAL_FAILURE(expect_laid_out("ranking_from_menu", {credit(CREDIT_TOP_RIGHT)}));
  const RankingScreen& ranking = MainProbe::ranking_screen(game());
  for (const int size_index : {3, 1, 0}) {
    click_at(row_x(static_cast<std::size_t>(size_index), enum_size<MapSize>, 0.5), 0.27);
    EXPECT_EQ(ranking.current_map_size(), size_index);
  }
  EXPECT_EQ(scene(), GameScene::RANKING_FROM_MENU);
  click_at(0.0, -0.9);  // outside the size buttons
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));

  click_at(-0.91, -0.66);  // the version button
  ASSERT_NO_FATAL_FAILURE(until(GameScene::VERSION));
  const engine::ScrollBar& bar =
      MainProbe::version_screen(game()).scrolled_frame().vertical_scroll_bar();
  const auto [text_x, text_y] = testing_support::layer_pixel(-0.5, -0.2, size());
  for (int i = 0; i < 3; ++i) {
    push_wheel(text_x, text_y, -1);
    frames(1);
  }
  EXPECT_GT(bar.get_value(), 0.0) << "the wheel over the licence text scrolls it";
  const double wheeled = bar.get_value();
  click_at(1.215, -0.555);  // the bar's down button
  EXPECT_NEAR(bar.get_value(), wheeled + 0.01, 1e-9);
  EXPECT_EQ(scene(), GameScene::VERSION) << "the bar takes its clicks";
  const double scrolled = bar.get_value();
  ASSERT_NO_FATAL_FAILURE(expect_laid_out("version", {credit(CREDIT_BOTTOM_LEFT)}));
  EXPECT_EQ(bar.get_value(), scrolled) << "resizing kept the scroll position";
  click_at(-1.2, 0.9);  // beside the text and the bar
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));

  click_at(0.0, -0.6);  // the start button
  ASSERT_NO_FATAL_FAILURE(until(GameScene::PLAYING));
  frames(3);
  ASSERT_NO_FATAL_FAILURE(
      expect_laid_out("playing", {{&MainProbe::hint_panel(game()), HINT_PANEL},
                                  {&MainProbe::elapsed_time_panel(game()), ELAPSED_TIME_PANEL},
                                  {&MainProbe::compass_text(game()), COMPASS_TEXT},
                                  credit(CREDIT_TOP_RIGHT)}));
  ASSERT_NO_FATAL_FAILURE(testing_support::walk_to_goal(game()));
  ASSERT_NO_FATAL_FAILURE(until(GameScene::FINISHED));
  ASSERT_NO_FATAL_FAILURE(expect_laid_out("finished", {credit(CREDIT_TOP_RIGHT)}));
  click_at(0.9, -0.8);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::OVERVIEW));
  ASSERT_NO_FATAL_FAILURE(expect_laid_out(
      "overview",
      {{MainProbe::press_enter_label(game()), PRESS_ENTER_LABEL, 0.02}, credit(CREDIT_TOP_RIGHT)}));

  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::INPUT_NAME));
  click_at(0.0, -0.37);  // into the entry box
  push_text("Tester");
  frames(2);
  ASSERT_NO_FATAL_FAILURE(expect_laid_out("input_name", {credit(CREDIT_TOP_RIGHT)}));
  EXPECT_EQ(MainProbe::input_name_screen(game()).entry_box().get(), "Tester")
      << "resizing kept the typed name";
  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::RANKING));
  ASSERT_NO_FATAL_FAILURE(expect_laid_out("ranking", {credit(CREDIT_TOP_RIGHT)}));
  const BestTimeList stored = read_config_file("config.json").records.at("0_0_0");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].second, "Tester");
  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::TITLE));
}

class WindowShapeKept : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::have_window_manager()) {
      GTEST_SKIP() << "needs a window manager: run by WindowTestsUnderAWindowManager";
    }
  }
  static void frames(Main& app, int n) {
    for (int i = 0; i < n; ++i) {
      app.step_frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  TempDir dir;
  WorkingDirectory cwd{dir.path()};
};

// A resize and a switch to fullscreen and back, each in the middle of a step or a turn: the
// move ends on its cell or its quarter heading, the timer runs on from the same start.
TEST_F(WindowShapeKept, AResizeMidStepOrMidTurnLosesNothing) {
  Main app;
  app.step_frame();
  MainProbe::start_game(app);
  ASSERT_EQ(MainProbe::current_scene(app), GameScene::PLAYING);
  const auto path = testing_support::path_to_goal(MainProbe::map(app));
  Player& player = MainProbe::player(app);
  // Slow motion: a step or a turn lasts a hundred frames, longer than a resize takes.
  app.clock().set_fixed_dt(0.001);
  const auto mid_move = [&](SDL_Keycode key, const std::function<void()>& reshape) {
    push_key(key);
    app.step_frame();
    ASSERT_TRUE(MainProbe::key_pressed(app)) << "the move has begun";
    ASSERT_NO_FATAL_FAILURE(reshape());
    ASSERT_TRUE(MainProbe::key_pressed(app)) << "the move is still under way after the resize";
    for (int frame = 0; MainProbe::key_pressed(app); ++frame) {
      ASSERT_LT(frame, 1000) << "the move never ended";
      app.step_frame();
    }
  };
  // Turned toward the second cell of the way, then one step onto it.
  const LVector2i want{path[1].x - path[0].x, path[1].y - path[0].y};
  while (!(direction_vector(player.direction) == want)) {
    const Direction before = player.direction;
    ASSERT_NO_FATAL_FAILURE(
        mid_move(SDLK_RIGHT, [&] { testing_support::resize_window(app, 1280, 720); }));
    EXPECT_EQ(player.direction, turn(before, 1));
    EXPECT_DOUBLE_EQ(std::fmod(player.get_h(), 90.0), 0.0) << "the turn ends on a quarter";
  }
  ASSERT_NO_FATAL_FAILURE(
      mid_move(SDLK_UP, [&] { testing_support::press_fullscreen_key(app, true); }));
  EXPECT_EQ(player.position, path[1]);
  const CellCentre centre = cell_centre(path[1]);
  EXPECT_DOUBLE_EQ(player.get_pos().x(), centre.x);
  EXPECT_DOUBLE_EQ(player.get_pos().y(), centre.y);
  ASSERT_TRUE(MainProbe::is_starting_timer(app)) << "the first step started the timer";
  const double started = MainProbe::start_time(app);
  const std::string shown = MainProbe::elapsed_time_panel(app).get_text();
  ASSERT_NO_FATAL_FAILURE(testing_support::press_fullscreen_key(app, false));
  app.clock().set_real_time();
  frames(app, 5);
  EXPECT_EQ(MainProbe::start_time(app), started);
  EXPECT_NE(MainProbe::elapsed_time_panel(app).get_text(), shown) << "the time runs on";
  EXPECT_EQ(MainProbe::current_scene(app), GameScene::PLAYING);
}

// The window opens as the player left it: size, place and fullscreen, from the preferences
// file beside config.json; what no longer fits a display falls back to 800 x 600, centred.
TEST_F(WindowShapeKept, TheWindowOpensAsThePlayerLeftIt) {
  const std::string settings = "{\"bgm_volume\": 37}";
  testing_support::write_file("config.json", settings);
  int left_x = 0;
  int left_y = 0;
  {
    Main app;
    app.step_frame();
    ASSERT_NO_FATAL_FAILURE(testing_support::resize_window(app, 1100, 700));
    frames(app, 5);
    const engine::WindowPlacement placement = app.get_window_placement();
    ASSERT_TRUE(placement.x && placement.y);
    left_x = *placement.x;
    left_y = *placement.y;
  }
  {
    Main app;
    app.step_frame();
    const engine::WindowState state = app.get_window_state();
    EXPECT_EQ(state.width, 1100);
    EXPECT_EQ(state.height, 700);
    const engine::WindowPlacement placement = app.get_window_placement();
    EXPECT_EQ(placement.x, left_x) << "where it was, not moved by the window's frame";
    EXPECT_EQ(placement.y, left_y);
    ASSERT_NO_FATAL_FAILURE(testing_support::press_fullscreen_key(app, true));
  }
  {
    Main app;
    app.step_frame();
    EXPECT_TRUE(app.get_window_state().fullscreen);
    // Back from fullscreen, the window the player had before, where it was.
    EXPECT_EQ(app.get_window_placement().x, left_x);
    ASSERT_NO_FATAL_FAILURE(testing_support::press_fullscreen_key(app, false));
    EXPECT_EQ(app.get_window_state().width, 1100);
    EXPECT_EQ(app.get_window_state().height, 700);
    frames(app, 5);
    EXPECT_EQ(app.get_window_placement().x, left_x);
    EXPECT_EQ(app.get_window_placement().y, left_y);
  }
  EXPECT_EQ(testing_support::read_file("config.json"), settings) << "config.json keeps its layout";

  // Larger than the display, or on a display that is gone: 800 x 600, centred; the file stays
  // as the player left it until the window changes.
  for (const char* display : {R"({"width": 4000, "height": 3000, "fullscreen": false})",
                              R"({"width": 1100, "height": 700, "display": 3})"}) {
    SCOPED_TRACE(display);
    const std::string file = std::string(R"({"display": )") + display + "}\n";
    testing_support::write_file("preferences.json", file);
    Main app;
    app.step_frame();
    EXPECT_EQ(app.get_window_state().width, 800);
    EXPECT_EQ(app.get_window_state().height, 600);
    SDL_Rect usable{};
    SDL_GetDisplayUsableBounds(0, &usable);
    const engine::WindowPlacement placement = app.get_window_placement();
    ASSERT_TRUE(placement.x && placement.y);
    EXPECT_NEAR(*placement.x + 400, usable.w / 2, 40) << "centred";
    EXPECT_NEAR(*placement.y + 300, usable.h / 2, 40);
    frames(app, 3);
    EXPECT_EQ(testing_support::read_file("preferences.json"), file);
  }

  // A preferences file that is no file the game can read changes nothing else and is kept.
  std::filesystem::remove("preferences.json");
  std::filesystem::create_directory("preferences.json");
  {
    Main app;
    app.step_frame();
    EXPECT_EQ(app.get_window_state().width, 800);
    ASSERT_NO_FATAL_FAILURE(testing_support::resize_window(app, 900, 700));
  }
  EXPECT_TRUE(std::filesystem::is_directory("preferences.json"));
  EXPECT_EQ(testing_support::read_file("config.json"), settings);
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapes,
                         ::testing::Values(Shape{"800x600", 800, 600, false},
                                           Shape{"1280x720", 1280, 720, false},
                                           Shape{"1920x1080", 1920, 1080, false},
                                           Shape{"portrait_1024x1280", 1024, 1280, false},
                                           Shape{"fullscreen", 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillorn
