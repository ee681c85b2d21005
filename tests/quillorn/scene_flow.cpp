#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "quillorn/helper.h"
#include "support/main_probe.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::read_file;
using testing_support::TempDir;
using testing_support::WorkingDirectory;
using testing_support::write_file;
using Call = engine::AudioManager::Call;
using Status = engine::AudioSound::Status;

// A headless game driven by posted events at a fixed frame time, with every play and stop
// of a sound recorded.
class Flow : public ::testing::Test {
 protected:
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  std::vector<std::pair<Call, SoundScene>> calls;
  std::unique_ptr<Main> app;

  void start(const std::string& settings = "{}") {
    app.reset();  // one game at a time: the audio device is the process's
    write_file("config.json", settings);
    app = std::make_unique<Main>(engine::WindowMode::headless);
    app->clock().set_fixed_dt(0.02);
    const auto observe = [this](Call call, const std::string& path) {
      for (const SoundScene scene : ALL_SOUND_SCENES) {
        if (path == "sounds/" + std::string(filename(scene))) calls.emplace_back(call, scene);
      }
    };
    app->music_manager().set_observer(observe);
    app->sfx_manager().set_observer(observe);
    app->step_frame();
    ASSERT_EQ(scene(), GameScene::TITLE);
  }
  GameScene scene() const { return MainProbe::current_scene(*app); }
  void press(const std::string& event) {
    app->post_event(event);
    app->step_frame();
  }
  // The sounds played since the last call, in order.
  std::vector<SoundScene> played() {
    std::vector<SoundScene> result;
    for (const auto& [call, sound] : calls) {
      if (call == Call::play) result.push_back(sound);
    }
    calls.clear();
    return result;
  }
  bool stopped(SoundScene sound) const {
    return std::count(calls.begin(), calls.end(), std::make_pair(Call::stop, sound)) > 0;
  }
  Status status(SoundScene sound) const { return MainProbe::sound(*app, sound).status(); }
  bool accepting(const char* event) const {
    return app->messenger().is_accepting(app.get(), event);
  }
  bool play_keys_registered() const {
    return accepting("step_forward") || accepting("step_back") || accepting("turn_left") ||
           accepting("turn_right") || accepting("give_up");
  }
  std::string credit_corner() const {
    return MainProbe::credit_panel(*app).get_parent().get_name();
  }
  // From the title through the menu and the half second of map making into a game.
  void start_game() {
    press("enter");  // title -> menu
    ASSERT_EQ(scene(), GameScene::MENU);
    press("enter");  // menu -> creating map
    ASSERT_EQ(scene(), GameScene::CREATING_MAP);
    for (int frames = 0; scene() != GameScene::PLAYING; ++frames) {
      ASSERT_LT(frames, 60);
      app->step_frame();
    }
  }
  // Stands the player next to the goal, facing it, and starts the step onto it.
  void step_into_goal() {
    const MazeMap& map = MainProbe::map(*app);
    const Block* goal = nullptr;
    for (const Block& block : map) {
      if (block.is_goal) goal = &block;
    }
    ASSERT_TRUE(goal);
    for (int d = 0; d < 4; ++d) {
      const LVector2i v = direction_vector(static_cast<Direction>(d));
      const LPoint2i from{goal->pos.x - v.x, goal->pos.y - v.y};
      if (map.at(from).wall()) continue;
      MainProbe::player(*app).set_start_position(from, static_cast<Direction>(d));
      press("arrow_up");
      return;
    }
    FAIL() << "the goal has no open neighbour";
  }
  // Enter on the overview: INPUT_NAME shows nothing, plays the transition and leads on.
  void leave_overview_straight_to_the_ranking() {
    ASSERT_EQ(scene(), GameScene::OVERVIEW);
    played();
    press("enter");
    ASSERT_EQ(scene(), GameScene::INPUT_NAME);
    EXPECT_EQ(played(), std::vector{SoundScene::SE_TRANSITION});
    EXPECT_TRUE(MainProbe::input_name_screen(*app).is_stashed());
    app->step_frame();
    EXPECT_EQ(scene(), GameScene::RANKING);
  }
  void settle() {
    for (int frames = 0; MainProbe::key_pressed(*app); ++frames) {
      ASSERT_LT(frames, 100);
      app->step_frame();
    }
  }
};

TEST_F(Flow, AGameThatRanksFromTheTitleBackToTheTitle) {
  start(R"({"map_size": 1})");
  // TITLE: title music, a default maze, the credit at the bottom left, the title screen.
  EXPECT_EQ(played(), std::vector{SoundScene::BGM_TITLE});
  EXPECT_EQ(MainProbe::map(*app).size(), 13u * 13u);
  EXPECT_EQ(credit_corner(), "a2d_bottom_left");
  EXPECT_EQ(MainProbe::credit_panel(*app).title_label().get_text(), "BGM: 『がんばろうのテーマ』");
  EXPECT_FALSE(MainProbe::title_screen(*app).is_stashed());
  EXPECT_TRUE(accepting("confirm") && accepting("mouse1"));
  EXPECT_FALSE(std::filesystem::exists("config.json.tmp"));

  // MENU, after the title's click (a callback's request is entered by the same frame's
  // task): the music goes on.
  press("mouse1");
  EXPECT_EQ(played(), std::vector{SoundScene::SE_TRANSITION});
  EXPECT_TRUE(MainProbe::title_screen(*app).is_stashed());
  ASSERT_EQ(scene(), GameScene::MENU);
  EXPECT_FALSE(MainProbe::menu_screen(*app).is_stashed());
  EXPECT_TRUE(accepting("show_ranking") && accepting("show_version") && accepting("confirm"));
  EXPECT_FALSE(accepting("mouse1"));
  EXPECT_EQ(status(SoundScene::BGM_TITLE), Status::playing);

  // CREATING_MAP: the settings are written before the maze is made; silence; no credit.
  press("enter");
  EXPECT_EQ(played(), std::vector{SoundScene::SE_TRANSITION});
  ASSERT_EQ(scene(), GameScene::CREATING_MAP);
  EXPECT_EQ(read_file("config.json"), serialize_config(MainProbe::config(*app)));
  EXPECT_NE(read_file("config.json").find("\"map_size\": 1"), std::string::npos);
  EXPECT_EQ(MainProbe::map(*app).size(), 13u * 13u);  // still the title's maze
  EXPECT_EQ(status(SoundScene::BGM_TITLE), Status::ready);
  EXPECT_TRUE(MainProbe::credit_panel(*app).is_stashed());
  EXPECT_FALSE(MainProbe::creating_map_screen(*app).is_stashed());
  EXPECT_TRUE(app->task_mgr().has_task("to_next_scene"));
  for (int frame = 0; frame < 20; ++frame) app->step_frame();  // 0.4 s
  EXPECT_EQ(scene(), GameScene::CREATING_MAP);

  // PLAYING after half a second: the chosen maze, the play view, the maze's music.
  for (int frames = 0; scene() != GameScene::PLAYING; ++frames) {
    ASSERT_LT(frames, 10);
    app->step_frame();
  }
  EXPECT_EQ(MainProbe::map(*app).size(), 23u * 23u);
  EXPECT_TRUE(MainProbe::creating_map_screen(*app).is_stashed());
  EXPECT_FALSE(MainProbe::hint_panel(*app).is_hidden());
  EXPECT_FALSE(MainProbe::elapsed_time_panel(*app).is_hidden());
  EXPECT_EQ(MainProbe::elapsed_time_panel(*app).get_text(), "00'00\"00");
  EXPECT_FALSE(MainProbe::compass_text(*app).is_hidden());
  EXPECT_FALSE(MainProbe::compass(*app).is_stashed());
  EXPECT_EQ(credit_corner(), "a2d_top_right");
  EXPECT_FALSE(MainProbe::credit_panel(*app).is_stashed());
  EXPECT_EQ(MainProbe::credit_panel(*app).title_label().get_text(), "BGM: 『Clav Dungeon』");
  EXPECT_EQ(played(), std::vector{SoundScene::BGM_ABOVE_GROUND});
  EXPECT_TRUE(accepting("step_forward") && accepting("give_up"));

  // FINISHED, on the frame after the arrival was seen.
  step_into_goal();
  settle();
  app->step_frame();  // the frame task sees the arrival
  EXPECT_EQ(scene(), GameScene::PLAYING);
  app->step_frame();
  ASSERT_EQ(scene(), GameScene::FINISHED);
  EXPECT_EQ(played(), (std::vector{SoundScene::SE_FOOTSTEP, SoundScene::SE_FINISHED}));
  EXPECT_EQ(status(SoundScene::BGM_ABOVE_GROUND), Status::ready);
  EXPECT_EQ(MainProbe::credit_panel(*app).title_label().get_text(),
            "BGM: 『栄光のファンファーレ』");
  EXPECT_TRUE(MainProbe::hint_panel(*app).is_hidden());
  EXPECT_TRUE(MainProbe::elapsed_time_panel(*app).is_hidden());
  EXPECT_TRUE(MainProbe::compass_text(*app).is_hidden());
  EXPECT_TRUE(MainProbe::compass(*app).is_stashed());
  EXPECT_FALSE(play_keys_registered());
  const double time_taken = MainProbe::time_taken(*app);
  EXPECT_GT(time_taken, 0.0);
  EXPECT_NE(
      MainProbe::finished_screen(*app).label().get_text().find(
          "攻略タイムは\u3000" + timespan_to_string(time_taken, false, 2, 1) + "\u3000でした"),
      std::string::npos);

  // OVERVIEW: the fanfare stopped, the maze from above in daylight, the press-Enter line.
  press("enter");
  EXPECT_TRUE(stopped(SoundScene::SE_FINISHED));
  ASSERT_EQ(scene(), GameScene::OVERVIEW);
  EXPECT_EQ(played(), (std::vector{SoundScene::SE_TRANSITION, SoundScene::BGM_OVERVIEW}));
  EXPECT_TRUE(MainProbe::finished_screen(*app).is_stashed());
  ASSERT_TRUE(MainProbe::press_enter_label(*app));
  EXPECT_FALSE(MainProbe::press_enter_label(*app)->is_hidden());
  EXPECT_EQ(MainProbe::press_enter_label(*app)->get_parent().get_name(), "a2d_bottom_center");
  EXPECT_EQ(app->camera().get_parent(), app->render());
  EXPECT_TRUE(accepting("confirm") && accepting("mouse1"));

  // INPUT_NAME: the time ranks (the list was empty); no sound of its own from the overview.
  press("mouse1");
  EXPECT_TRUE(MainProbe::press_enter_label(*app)->is_hidden());
  ASSERT_EQ(scene(), GameScene::INPUT_NAME);
  EXPECT_EQ(played(), std::vector{SoundScene::SE_RANK_IN});
  EXPECT_FALSE(MainProbe::input_name_screen(*app).is_stashed());
  EXPECT_FALSE(accepting("confirm") || accepting("mouse1"));
  app->post_text("Ann");
  press("enter");
  EXPECT_EQ(played(), std::vector{SoundScene::SE_TRANSITION});
  EXPECT_EQ(MainProbe::config(*app).records.at("1_0_0"), (BestTimeList{{time_taken, "Ann"}}));
  EXPECT_EQ(read_config_file("config.json").records.at("1_0_0"),
            (BestTimeList{{time_taken, "Ann"}}));

  // RANKING: the overview's music and the view from above stay.
  ASSERT_EQ(scene(), GameScene::RANKING);
  EXPECT_TRUE(MainProbe::input_name_screen(*app).is_stashed());
  EXPECT_FALSE(MainProbe::ranking_screen(*app).is_stashed());
  EXPECT_EQ(status(SoundScene::BGM_OVERVIEW), Status::playing);
  EXPECT_EQ(credit_corner(), "a2d_top_right");

  // TITLE again: no transition sound, the title's music and a new default maze.
  press("enter");
  ASSERT_EQ(scene(), GameScene::TITLE);
  EXPECT_EQ(played(), std::vector{SoundScene::BGM_TITLE});
  EXPECT_EQ(MainProbe::map(*app).size(), 13u * 13u);
  EXPECT_EQ(credit_corner(), "a2d_bottom_left");
  EXPECT_FALSE(MainProbe::title_screen(*app).is_stashed());
}

// A settings file the game cannot read gives the defaults, and the first write keeps it
// beside the new one instead of wiping the player's best times.
TEST_F(Flow, AFileTheGameCannotReadIsKeptBesideTheFirstItWrites) {
  const std::string unreadable = R"({"records": {"0_0_0": [[61.5, "Ann"]]}, "map_size": 1,)";
  start(unreadable);
  EXPECT_EQ(MainProbe::config(*app).map_size, MapSize::ELEMENTARY);
  press("enter");
  ASSERT_EQ(scene(), GameScene::MENU);
  testing::internal::CaptureStderr();
  press("enter");
  const std::string told = testing::internal::GetCapturedStderr();
  ASSERT_EQ(scene(), GameScene::CREATING_MAP);
  EXPECT_EQ(read_file("config.json.unreadable"), unreadable);
  EXPECT_EQ(read_file("config.json"), serialize_config(MainProbe::config(*app)));
  EXPECT_NE(told.find("config.json.unreadable"), std::string::npos) << told;
}

// A save that fails is told once a run, naming the file as it is; the game goes on.
TEST_F(Flow, ASaveThatFailsIsToldOnceNamingTheFile) {
  namespace fs = std::filesystem;
  const auto save_twice = [this] {
    testing::internal::CaptureStderr();
    for (int game = 0; game < 2; ++game) {
      press("enter");  // the menu
      press("enter");  // a game, its settings saved
      EXPECT_EQ(scene(), GameScene::CREATING_MAP);
      MainProbe::request_scene(*app, GameScene::TITLE);
      app->step_frame();
    }
    return testing::internal::GetCapturedStderr();
  };
  const auto lines = [](const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
  };
  // Left alone on purpose: the player took the write bit away.
  start();
  ASSERT_EQ(::chmod("config.json", 0444), 0);
  std::string told = save_twice();
  EXPECT_EQ(lines(told), 1) << told;
  EXPECT_NE(told.find("quillorn: config.json is not a plain file that the game may replace"),
            std::string::npos)
      << told;
  ASSERT_EQ(::chmod("config.json", 0644), 0);
  // Behind a link, a file the game cannot read is kept under its own name, and named so.
  fs::create_directory("sub");
  write_file("sub/real.json", "{\"records\": ");
  fs::remove("config.json");
  fs::create_symlink("sub/real.json", "config.json");
  app.reset();
  app = std::make_unique<Main>(engine::WindowMode::headless);
  app->step_frame();
  told = save_twice();
  EXPECT_EQ(read_file("sub/real.json.unreadable"), "{\"records\": ");
  EXPECT_NE(told.find("it is kept as sub/real.json.unreadable"), std::string::npos) << told;
  EXPECT_EQ(told.find("config.json.unreadable"), std::string::npos) << told;
  fs::remove("config.json");
  fs::remove_all("sub");
}

TEST_F(Flow, AGivenUpGameNeverOffersNameEntry) {
  enum class When { playing, during_the_goal_step, after_arrival };
  for (const When when : {When::playing, When::during_the_goal_step, When::after_arrival}) {
    SCOPED_TRACE(static_cast<int>(when));
    calls.clear();
    start();
    start_game();
    const std::string saved = read_file("config.json");
    if (when != When::playing) step_into_goal();
    if (when == When::after_arrival) settle();
    press("g");
    EXPECT_EQ(when == When::after_arrival, MainProbe::is_arrived(*app));
    settle();  // a step under way runs on to its end, onto the goal
    ASSERT_EQ(scene(), GameScene::GIVE_UP);
    EXPECT_EQ(played().back(), SoundScene::SE_GIVE_UP);
    EXPECT_EQ(MainProbe::credit_panel(*app).title_label().get_text(), "BGM: 『ジングル01』");
    EXPECT_FALSE(MainProbe::give_up_screen(*app).is_stashed());
    EXPECT_TRUE(MainProbe::compass(*app).is_stashed());
    EXPECT_FALSE(play_keys_registered());

    // The arrows and G reach nothing any more, in this or any later scene.
    const LPoint2i cell = MainProbe::player(*app).position;
    press("arrow_up");
    press("arrow_left");
    EXPECT_FALSE(MainProbe::key_pressed(*app));
    EXPECT_EQ(MainProbe::player(*app).position, cell);

    press("enter");
    EXPECT_TRUE(stopped(SoundScene::SE_GIVE_UP));
    ASSERT_EQ(scene(), GameScene::OVERVIEW);
    press("g");
    EXPECT_EQ(MainProbe::next_scene(*app), GameScene::OVERVIEW);
    ASSERT_NO_FATAL_FAILURE(leave_overview_straight_to_the_ranking());
    EXPECT_EQ(read_file("config.json"), saved);
    EXPECT_EQ(serialize_config(MainProbe::config(*app)),
              serialize_config(read_config_file("config.json")));
  }
}

TEST_F(Flow, ATimeOutsideTheBestThreeGoesStraightToTheRanking) {
  start(R"({"records": {"0_0_0": [[1e-06, "a"], [2e-06, "b"], [3e-06, "c"]]}})");
  start_game();
  step_into_goal();
  settle();
  app->step_frame();
  app->step_frame();
  ASSERT_EQ(scene(), GameScene::FINISHED);
  press("enter");
  ASSERT_EQ(scene(), GameScene::OVERVIEW);
  ASSERT_NO_FATAL_FAILURE(leave_overview_straight_to_the_ranking());
  EXPECT_EQ(MainProbe::config(*app).records.at("0_0_0").size(), 3u);
  EXPECT_EQ(MainProbe::config(*app).records.at("0_0_0").back().first, 3e-06);
}

TEST_F(Flow, MenuSideTripsToTheRankingAndTheVersion) {
  start();
  press("enter");
  ASSERT_EQ(scene(), GameScene::MENU);

  press("r");
  ASSERT_EQ(scene(), GameScene::RANKING_FROM_MENU);
  EXPECT_EQ(credit_corner(), "a2d_top_right");
  EXPECT_TRUE(MainProbe::menu_screen(*app).is_stashed());
  EXPECT_FALSE(MainProbe::ranking_screen(*app).is_stashed());
  EXPECT_FALSE(accepting("show_ranking") || accepting("show_version"));
  played();
  press("mouse1");  // leaving the ranking opened from the menu plays the transition
  EXPECT_EQ(played(), std::vector{SoundScene::SE_TRANSITION});
  ASSERT_EQ(scene(), GameScene::MENU);
  EXPECT_EQ(credit_corner(), "a2d_bottom_left");
  EXPECT_TRUE(MainProbe::ranking_screen(*app).is_stashed());

  press("v");
  ASSERT_EQ(scene(), GameScene::VERSION);
  EXPECT_EQ(credit_corner(), "a2d_bottom_left");
  EXPECT_FALSE(MainProbe::version_screen(*app).is_stashed());
  played();
  press("enter");
  EXPECT_EQ(played(), std::vector{SoundScene::SE_TRANSITION});
  ASSERT_EQ(scene(), GameScene::MENU);
  EXPECT_TRUE(MainProbe::version_screen(*app).is_stashed());
  // The title's music played on through all of it, and nothing was written.
  EXPECT_EQ(status(SoundScene::BGM_TITLE), Status::playing);
  EXPECT_EQ(read_file("config.json"), "{}");
}

TEST_F(Flow, AnUndergroundOverviewIsLitByDaylightAndTheNextTitleIsTheDefaultMaze) {
  start(R"({"map_size": 1, "location": 1, "hints": 1})");
  start_game();
  EXPECT_FALSE(app->render().find("ceiling").is_empty());
  EXPECT_TRUE(app->render().has_light(MainProbe::player_lamp(*app)));
  EXPECT_TRUE(MainProbe::compass(*app).is_stashed());  // no hints, no compass
  EXPECT_TRUE(MainProbe::compass_text(*app).is_hidden());
  EXPECT_EQ(MainProbe::credit_panel(*app).title_label().get_text(), "BGM: 『孤独な正義』");
  press("g");
  ASSERT_EQ(scene(), GameScene::GIVE_UP);
  press("enter");
  ASSERT_EQ(scene(), GameScene::OVERVIEW);
  EXPECT_TRUE(app->render().has_light(MainProbe::day_light(*app)));
  EXPECT_TRUE(app->render().has_light_off(MainProbe::player_lamp(*app)));
  EXPECT_TRUE(app->render().has_light_off(MainProbe::goal_lamp(*app)));

  press("enter");     // the overview
  app->step_frame();  // straight on to the ranking
  ASSERT_EQ(scene(), GameScene::RANKING);
  press("enter");
  ASSERT_EQ(scene(), GameScene::TITLE);
  EXPECT_EQ(MainProbe::map(*app).size(), 13u * 13u);
  EXPECT_TRUE(app->render().find("ceiling").is_empty());
  EXPECT_TRUE(app->render().has_light(MainProbe::day_light(*app)));
  // The played settings stay chosen for the next game.
  EXPECT_EQ(MainProbe::config(*app).location, Location::UNDERGROUND);
}

}  // namespace
}  // namespace quillorn
