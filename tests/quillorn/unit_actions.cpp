// The game's actions: default keys and controls that never mean two things in one scene, and
// the player's changes laid over them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "quillorn/actions.h"

namespace quillorn {
namespace {

using Keys = std::vector<std::string>;
using engine::GamepadControl;

// True if the lists have an element in common; false if either is empty, so an action without
// gamepad controls clashes with none. Used for both key names and controls.
template <typename T>
bool overlap(const std::vector<T>& a, const std::vector<T>& b) {
  return std::any_of(a.begin(), a.end(),
                     [&b](const T& x) { return std::find(b.begin(), b.end(), x) != b.end(); });
}

// An unknown action is reported by name as a failure, but the test goes on with an empty list.
// That list is static because a reference to it is returned.
const Keys& keys_of(const engine::ActionBindings& bindings, const char* action) {
  const engine::ActionBinding* binding = bindings.find(action);
  EXPECT_NE(binding, nullptr) << action;
  static const Keys none;
  return binding ? binding->keys : none;
}

TEST(Actions, NoDefaultKeyOrControlMeansTwoThingsInOneScene) {
  const auto& table = action_defaults();
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(table[i].action);
    EXPECT_FALSE(table[i].keys.empty()) << "every action has a key";
    for (const std::string& key : table[i].keys) EXPECT_TRUE(is_bindable_key(key)) << key;
    // An action's event is never a key's own: one press cannot be heard twice by one handler.
    EXPECT_FALSE(engine::is_key_event_name(table[i].action));
    // Starting at i + 1 compares each pair of actions once. Pairs that share no scene are skipped:
    // the same key may serve both, as "w" does for a step in the maze and for moving up in the
    // menu.
    for (std::size_t j = i + 1; j < table.size(); ++j) {
      if (!share_a_scene(table[i].action, table[j].action)) continue;
      EXPECT_FALSE(overlap(table[i].keys, table[j].keys)) << table[j].action;
      EXPECT_FALSE(overlap(table[i].buttons, table[j].buttons)) << table[j].action;
    }
  }
  const engine::ActionBindings defaults = bindings_with({});
  EXPECT_EQ(keys_of(defaults, action::STEP_FORWARD), (Keys{"arrow_up", "w"}));
  EXPECT_EQ(keys_of(defaults, action::MENU_LEFT), (Keys{"arrow_left", "a"}));
  EXPECT_EQ(keys_of(defaults, action::GIVE_UP), Keys{"g"});
  // Escape cannot be given to an action, and a modifier in front of it does not get round that.
  EXPECT_FALSE(is_bindable_key("escape"));
  EXPECT_FALSE(is_bindable_key("shift-escape"));
}

// A key the player gives to one action is taken from those that could hear it in the same scene;
// actions of other scenes keep it.
TEST(Actions, AChangedKeyLeavesTheActionsThatShareItsScene) {
  struct Case {
    const char* name;
    // The first inner list holds the changed keys by action, the second the changed gamepad
    // controls.
    BindingChanges changes;
    const char* action;
    Keys keys;
  };
  // Losing a key can leave an action with none: "g" is the sole default key of give_up, so
  // fullscreen takes it and the list is empty. In the clash, step_back keeps "k" and give_up is
  // left with "q".
  const Case cases[] = {
      {"W for a left turn: no longer a step",
       {{{"turn_left", {"w"}}}, {}},
       "step_forward",
       {"arrow_up"}},
      {"and still the menu's up, another scene",
       {{{"turn_left", {"w"}}}, {}},
       "menu_up",
       {"arrow_up", "w"}},
      {"the changed action has exactly its keys", {{{"turn_left", {"w"}}}, {}}, "turn_left", {"w"}},
      {"fullscreen shares every scene", {{{"fullscreen", {"g"}}}, {}}, "give_up", {}},
      {"two changes that clash: the earlier action keeps the key",
       {{{"step_back", {"k"}}, {"give_up", {"k", "q"}}}, {}},
       "give_up",
       {"q"}},
      {"unknown actions change nothing", {{{"jump", {"g"}}}, {}}, "give_up", {"g"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keys_of(bindings_with(c.changes), c.action), c.keys);
  }
  BindingChanges pad;
  pad.buttons[action::CONFIRM] = {GamepadControl::b};
  pad.buttons[action::SHOW_RANKING] = {GamepadControl::a};
  const engine::ActionBindings bound = bindings_with(pad);
  // Ranking takes A, which confirm has just given up for B, so every control answers to one action
  // here. A change replaces an action's whole list of controls; it does not add to it.
  EXPECT_EQ(bound.actions_for("pad-a"), std::vector<std::string>{action::SHOW_RANKING});
  EXPECT_EQ(bound.actions_for("pad-b"), std::vector<std::string>{action::CONFIRM});
  EXPECT_EQ(bound.actions_for("pad-start"), std::vector<std::string>{action::PAUSE})
      << "the changed action lost its other default control, which still pauses a game";
  EXPECT_EQ(bound.actions_for("pad-x"), std::vector<std::string>{}) << "ranking moved off X";
}

// taken_by names the action that already holds a key or control, looking only at actions that
// share a scene with the one being changed. An empty result means the binding is free.
TEST(Actions, ANewBindingIsFreeOnlyWhereNoOtherActionOfItsScreensHasIt) {
  const engine::ActionBindings defaults = bindings_with({});
  EXPECT_EQ(taken_by(defaults, action::STEP_FORWARD, "s"), action::STEP_BACK);
  EXPECT_EQ(taken_by(defaults, action::STEP_FORWARD, "w"), std::nullopt) << "its own key";
  EXPECT_EQ(taken_by(defaults, action::STEP_FORWARD, "r"), std::nullopt) << "the menu's, only";
  EXPECT_EQ(taken_by(defaults, action::SHOW_RANKING, "v"), action::SHOW_VERSION);
  EXPECT_EQ(taken_by(defaults, action::GIVE_UP, "f11"), action::FULLSCREEN);
  EXPECT_EQ(taken_by(defaults, action::CONFIRM, "pad-x"), action::SHOW_RANKING);
  EXPECT_EQ(taken_by(defaults, action::GIVE_UP, "pad-x"), std::nullopt);

  // with_binding returns a new set of changes, so the results are chained. The name decides which
  // half is touched: "pad-y" replaces the controls, a key name the keys.
  BindingChanges changes = with_binding({}, action::GIVE_UP, "q");
  EXPECT_EQ(changes.keys.at(action::GIVE_UP), Keys{"q"});
  changes = with_binding(changes, action::GIVE_UP, "pad-y");
  EXPECT_EQ(changes.buttons.at(action::GIVE_UP), std::vector{GamepadControl::y});
  EXPECT_EQ(changes.keys.at(action::GIVE_UP), Keys{"q"}) << "the keys stay as they were";
  // Back at the default: no change is kept.
  changes = with_binding(changes, action::GIVE_UP, "g");
  // With key and control both back at their defaults, no entry is left over, and the result equals
  // a fresh BindingChanges.
  changes = with_binding(changes, action::GIVE_UP, "pad-back");
  EXPECT_EQ(changes, BindingChanges());
  // What names no key or control changes nothing.
  EXPECT_EQ(with_binding({}, action::GIVE_UP, "escape"), BindingChanges());
  EXPECT_EQ(with_binding({}, action::GIVE_UP, "pad-guide"), BindingChanges());
  EXPECT_EQ(with_binding({}, "jump", "q"), BindingChanges());
}

}  // namespace
}  // namespace quillorn
