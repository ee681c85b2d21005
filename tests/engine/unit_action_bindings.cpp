// Keys and controller controls standing for actions: what each input's event gives, and
// which names count as key presses a binding may hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/action_bindings.h"
#include "engine/events/input_names.h"
#include "engine/platform/sdl_input.h"

namespace engine {
namespace {

using Names = std::vector<std::string>;

TEST(ActionBindings, EachInputGivesItsActionsAndRepeatsCarryOver) {
  const ActionBindings bindings({{"forward", {"arrow_up", "w"}, {GamepadControl::dpad_up}},
                                 {"up", {"arrow_up"}, {GamepadControl::dpad_up}},
                                 {"confirm", {"enter"}, {GamepadControl::a, GamepadControl::start}},
                                 {"fullscreen", {"alt-enter"}, {}}});
  struct Case {
    const char* input;
    Names actions;
  };
  const Case cases[] = {
      {"arrow_up", {"forward", "up"}},
      {"arrow_up-repeat", {"forward-repeat", "up-repeat"}},
      {"w", {"forward"}},
      {"arrow_up-up", {}},  // a release is no press
      {"shift-w", {}},      // held modifiers make another input
      {"alt-enter", {"fullscreen"}},
      {"enter", {"confirm"}},
      {"pad-a", {"confirm"}},
      {"pad-start", {"confirm"}},
      {"pad-dpad_up-repeat", {"forward-repeat", "up-repeat"}},
      {"pad-b", {}},
      {"a", {}},  // the letter, not the control
      {"", {}},
      {"-repeat", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(bindings.actions_for(c.input), c.actions);
  }
  ASSERT_NE(bindings.find("up"), nullptr);
  EXPECT_EQ(bindings.find("up")->keys, Names{"arrow_up"});
  EXPECT_EQ(bindings.find("down"), nullptr);
  EXPECT_EQ(ActionBindings().actions_for("enter"), Names{}) << "nothing bound: no actions";
}

TEST(InputNames, KeyPressesAsTheKeyboardNamesThem) {
  for (const char* name : {"w", "z", "0", "9", "f1", "f12", "arrow_up", "enter", "escape",
                           "page_down", "shift", "alt-enter", "shift-control-alt-meta-x"}) {
    EXPECT_TRUE(is_key_event_name(name)) << name;
  }
  for (const char* name :
       {"", "W", "f0", "f13", "f01", "ff", "arrow", "w-repeat", "w-up", "alt-", "control-shift-x",
        "shift-shift-x", "shift-alt", "mouse1", "wheel_up", "pad-a", " w", "é"}) {
    EXPECT_FALSE(is_key_event_name(name)) << name;
  }
  EXPECT_EQ(unmodified_key("shift-alt-escape"), "escape");
  EXPECT_EQ(unmodified_key("alt-"), "alt-");
  for (const GamepadControl control : ALL_GAMEPAD_CONTROLS) {
    EXPECT_EQ(control_named(control_name(control)), control);
  }
  EXPECT_EQ(pad_event_name(GamepadControl::dpad_left), "pad-dpad_left");
  EXPECT_EQ(control_named("A"), std::nullopt);
  EXPECT_EQ(control_named("pad-a"), std::nullopt);
}

// The keyboard's translation and the names a binding may hold are two lists, one knowing SDL's
// keys: every name the translation gives must be one a binding takes.
TEST(InputNames, EveryKeyTheKeyboardNamesIsOneABindingTakes) {
  std::vector<SDL_Keycode> keys;
  for (SDL_Keycode key = 0; key < 128; ++key) keys.push_back(key);
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    keys.push_back(SDL_SCANCODE_TO_KEYCODE(static_cast<SDL_Scancode>(code)));
  }
  int named = 0;
  for (const SDL_Keycode key : keys) {
    const std::string name = key_name(key);
    if (name.empty()) continue;
    ++named;
    EXPECT_TRUE(is_key_event_name(name)) << name;
  }
  EXPECT_GE(named, 26 + 10 + 12 + 15) << "letters, digits, F keys and the named keys";
}

}  // namespace
}  // namespace engine
