// The menu's state machine: choices and focus wrap around, the record always holds what the
// menu shows, the volume is a whole number 0 to 100, and nothing happens while it is hidden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "quillorn/screens/menu_screen.h"
#include "quillorn/sound_scene.h"
#include "support/game_font_app.h"

namespace quillorn {
namespace {

// Each test drives a real MenuScreen in a headless app and reads the effects back from the
// counters, the config and the menu's own state. The menu is built hidden, so tests call settle()
// and then show() before pressing keys; otherwise the pending focus reset could still run in the
// middle of a test.
class Menu : public ::testing::Test {
 protected:
  Menu() {
    // A fixed frame time keeps the frame count in settle() independent of the machine's speed.
    app.clock().set_fixed_dt(0.02);
    app.sfx_manager().set_observer([this](engine::AudioManager::Call call, const std::string&) {
      // The comparison adds 1 for a play and 0 for any other call, so a stop doesn't count as a
      // sound.
      sounds += call == engine::AudioManager::Call::play;
    });
  }
  void show() {
    menu.unstash([this] { ++starts; }, [this] { ++rankings; }, [this] { ++versions; },
                 [this] { ++controls; }, [this](int volume) { volumes.push_back(volume); });
  }
  // Frames until the focus reset has run.
  void settle() {
    for (int i = 0; i < 8; ++i) app.step_frame();
  }
  void press(const std::string& event) {
    // A posted event is delivered by the next frame, so the step belongs to the press. click()
    // below calls the button directly and needs no frame.
    app.post_event(event);
    app.step_frame();
  }
  // What the watcher does for a click over a button.
  static void click(engine::PushButton& button) {
    button.press({0, 0});
    button.release({0, 0}, true);
  }
  bool selected(int selector, int choice) {
    // Faces are compared by pointer: a choice counts as selected only when it shows the menu's one
    // shared selected plate.
    return menu.choice_button(selector, choice).face() == menu.plates().selected.get();
  }
  // The record, the stored choices and the faces agree; the frame sits on the focused row.
  void expect_consistent() {
    EXPECT_EQ(to_int(config.map_size), menu.values()[0]);
    EXPECT_EQ(to_int(config.location), menu.values()[1]);
    EXPECT_EQ(to_int(config.hints), menu.values()[2]);
    for (int selector = 0; selector < 3; ++selector) {
      for (int choice = 0; choice < static_cast<int>(CHOICES[selector].size()); ++choice) {
        // Comparing both ways also catches an old choice that still shows the selected plate, not
        // just a new one that lacks it.
        EXPECT_EQ(selected(selector, choice), menu.values()[selector] == choice)
            << "selector " << selector << " choice " << choice;
      }
    }
  }

  // Only the row lengths are read. The row index is the selector number, in the same order as
  // values(): map size, location, hints.
  static inline const std::vector<std::vector<const char*>> CHOICES = {
      {"elementary", "small", "medium", "large"},
      {"above_ground", "underground"},
      {"with_hints", "without_hints"}};

  // The app and the config must stay declared before the menu, which is built from both; members
  // are constructed in this order and destroyed in reverse.
  testing_support::GameFontApp app{engine::WindowMode::headless};
  Config config = [] {
    Config stored = Config::fallback();
    stored.map_size = MapSize::MEDIUM;
    stored.hints = Hints::WITHOUT_HINTS;
    stored.bgm_volume = 40;
    return stored;
  }();
  MenuScreen menu{app, config,
                  app.sfx_manager().get_sound(
                      app.loader(), "sounds/" + std::string(filename(SoundScene::SE_SELECTION)))};
  int starts = 0;
  int rankings = 0;
  int versions = 0;
  int controls = 0;
  int sounds = 0;
  std::vector<int> volumes;
};

TEST_F(Menu, BuiltHiddenThenFocusedOnTheMapSizeRowWithTheStoredChoices) {
  EXPECT_TRUE(menu.is_stashed());
  EXPECT_TRUE(app.task_mgr().has_task("reset_current_item"));
  // Each press steps a frame, so these keys arrive while the menu is hidden; focus and choices
  // must still be at their start once it is shown.
  for (const char* event : {"enter", "r", "v", "arrow_right", "arrow_down"}) press(event);
  EXPECT_EQ(starts + rankings + versions + sounds, 0);
  settle();
  EXPECT_FALSE(app.task_mgr().has_task("reset_current_item"));
  show();
  EXPECT_EQ(menu.focused_item(), MenuScreen::MAP_SIZE_ITEM);
  // Medium is 2, above ground 0 and without hints 1, matching the config the fixture stores.
  EXPECT_EQ(menu.values(), (std::vector<int>{2, 0, 1}));
  expect_consistent();
  EXPECT_EQ(menu.slider().get_value(), 40);
}

TEST_F(Menu, KeysMoveTheFocusAndChangeTheChoicesAroundTheEnds) {
  settle();
  show();
  struct Step {
    const char* key;
    int focused;
    std::vector<int> values;
  };
  // From medium, above ground, without hints.
  const std::vector<Step> steps{
      {"arrow_right", 0, {3, 0, 1}},
      {"arrow_right-repeat", 0, {0, 0, 1}},  // right on large: elementary
      {"arrow_left", 0, {3, 0, 1}},          // left on elementary: large
      {"arrow_up", 3, {3, 0, 1}},            // up from the first row: the slider
      {"arrow_down", 0, {3, 0, 1}},          // down from the slider: the first row
      {"arrow_down", 1, {3, 0, 1}},
      {"arrow_left", 1, {3, 1, 1}},  // two choices: toggles
      {"arrow_left-repeat", 1, {3, 0, 1}},
      {"arrow_down", 2, {3, 0, 1}},
      {"arrow_right", 2, {3, 0, 0}},
  };
  // One row per focusable item, the slider last: the frame's x and z position, then its x and z
  // scale.
  const std::vector<std::array<double, 4>> frame_states{
      {0, 0.65, 1.1, 0.11}, {0, 0.37, 0.8, 0.14}, {0, 0.08, 0.8, 0.14}, {0.4, -0.29, 0.48, 0.08}};
  int changes = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    press(step.key);
    EXPECT_EQ(menu.focused_item(), step.focused);
    EXPECT_EQ(menu.values(), step.values);
    expect_consistent();
    const auto& state = frame_states[step.focused];
    EXPECT_NEAR(menu.focus_frame().get_pos().x(), state[0], 1e-9);
    EXPECT_NEAR(menu.focus_frame().get_pos().z(), state[1], 1e-9);
    EXPECT_NEAR(menu.focus_frame().get_scale().x(), state[2], 1e-9);
    EXPECT_NEAR(menu.focus_frame().get_scale().z(), state[3], 1e-9);
    // Matching the prefix also counts the -repeat events, so the ten steps end with six changes.
    changes += std::string(step.key).rfind("arrow_left", 0) == 0 ||
               std::string(step.key).rfind("arrow_right", 0) == 0;
    EXPECT_EQ(sounds, changes) << "a sound for every change of choice, none for the focus";
  }
  // The steps pass through the slider, yet focusing it alone reports no volume.
  EXPECT_TRUE(volumes.empty());
}

TEST_F(Menu, TheSliderKeysGiveWholeVolumesClampedAtTheEndsAndStillReported) {
  settle();
  show();
  press("arrow_up");  // the slider
  struct Case {
    double start;
    const char* key;
    int volume;
  };
  const std::vector<Case> cases{
      {0, "arrow_left", 0},     {100, "arrow_right", 100},      {37.5, "arrow_right", 39},
      {36.5, "arrow_left", 35}, {50, "arrow_right-repeat", 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    menu.slider().set_value(c.start);
    app.step_frame();  // the drag's own change arrives first
    // Drops what set_value reported, so that the check below sees the key's report alone.
    volumes.clear();
    press(c.key);
    // Exactly one report is expected even at an end, where 0 stays 0 and 100 stays 100.
    EXPECT_EQ(volumes, std::vector<int>{c.volume});
    EXPECT_EQ(config.bgm_volume, c.volume);
    EXPECT_EQ(menu.slider().get_value(), c.volume);
  }
  EXPECT_EQ(sounds, 0);
  // Halves round to the even number, and the key then moves by one: 37.5 becomes 38 and right
  // gives 39, while 36.5 becomes 36 and left gives 35.
  EXPECT_EQ(volume_of(37.5), 38);
  EXPECT_EQ(volume_of(36.5), 36);
}

TEST_F(Menu, AClickSelectsItsChoiceAndTakesTheFocusToItsRow) {
  settle();
  show();
  press("arrow_up");
  // Starting from the slider makes the first click prove that it moves the focus.
  press("arrow_left");  // the volume, by key
  ASSERT_EQ(menu.focused_item(), MenuScreen::SLIDER_ITEM);
  struct Case {
    int selector;
    int choice;
  };
  for (const Case c : std::vector<Case>{{1, 1}, {0, 0}, {0, 0}, {2, 0}, {0, 3}}) {
    SCOPED_TRACE(std::to_string(c.selector) + "/" + std::to_string(c.choice));
    const int before = sounds;
    click(menu.choice_button(c.selector, c.choice));
    EXPECT_EQ(menu.focused_item(), c.selector);
    EXPECT_EQ(menu.values()[c.selector], c.choice);
    EXPECT_EQ(sounds, before + 1) << "also for the choice already selected";
    expect_consistent();
  }
  EXPECT_EQ(starts + rankings + versions, 0);
}

TEST_F(Menu, ButtonsAndKeysReachTheCallbacksOnlyWhileShown) {
  settle();
  show();
  click(menu.start_button());
  click(menu.ranking_button());
  click(menu.version_button());
  click(menu.controls_button());
  press("enter");
  press("r");
  press("v");
  press("c");
  // One click and one key press each.
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(rankings, 2);
  EXPECT_EQ(versions, 2);
  EXPECT_EQ(controls, 2);
  // A modifier makes another event, which the menu does not take.
  for (const char* event : {"shift-enter", "control-r", "shift-arrow_right", "alt-arrow_down"}) {
    press(event);
  }
  // Four callbacks called twice make 8; a higher sum would mean that a modified key got through.
  EXPECT_EQ(starts + rankings + versions + controls, 8);
  EXPECT_EQ(menu.values(), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(menu.focused_item(), 0);

  menu.stash();
  for (const char* event :
       {"enter", "r", "v", "c", "arrow_right", "arrow_down", "arrow_left-repeat"}) {
    press(event);
  }
  EXPECT_EQ(starts + rankings + versions + controls, 8);
  EXPECT_EQ(menu.values(), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(menu.focused_item(), 0);
  EXPECT_EQ(sounds, 0);
}

}  // namespace
}  // namespace quillorn
