// The key help and prompts as the bindings and the hands in use make them: the texts as they
// always read with the default keys, a controller's buttons with one, and keys bound
// otherwise by their own names.
#include <gtest/gtest.h>

#include <string>

#include "quillorn/actions.h"
#include "quillorn/prompts.h"
#include "support/japanese_texts.h"

namespace quillorn {
namespace {

using testing_support::MENU_KEYS_AS_EVER;

TEST(Prompts, TheDefaultKeysReadAsEver) {
  const engine::ActionBindings defaults = bindings_with({});
  // The flag picks the hands: false names keys, true names controller buttons. The same bindings
  // serve both, so only this argument changes the wording.
  const Prompts keyboard(defaults, false);
  EXPECT_EQ(keyboard.text(Prompt::PRESS_CONFIRM), "[Enter] キーを押してください");
  EXPECT_EQ(keyboard.text(Prompt::PLAYING_KEYS),
            "[↑] / [↓]: 進む / バック\n[←] / [→]: 向きを変える\n[G]: ギブアップ\n[Esc]: 終了");
  EXPECT_EQ(keyboard.text(Prompt::MENU_KEYS), MENU_KEYS_AS_EVER);
  EXPECT_EQ(keyboard.text(Prompt::RANKING_SIZE_KEYS),
            "[←] / [→] キーで表示する迷路のサイズを切り替えます");
  EXPECT_EQ(keyboard.text(Prompt::ENTER_YOUR_NAME), "名前を入力して [Enter] キーを押してください");
}

TEST(Prompts, AControllerIsNamedByItsButtons) {
  const engine::ActionBindings defaults = bindings_with({});
  const Prompts pad(defaults, true);
  EXPECT_EQ(pad.text(Prompt::PRESS_CONFIRM), "[A] ボタンを押してください");
  // Esc stays in the controller's text under its key name, while both directions of a D-pad pair
  // share one bracket.
  EXPECT_EQ(pad.text(Prompt::PLAYING_KEYS),
            "[十字↑↓]: 進む / バック\n[十字←→]: 向きを変える\n[BACK]: ギブアップ\n[Esc]: 終了");
  // BACK opens the controls here but gives up in the playing text above: one button may serve two
  // actions that belong to different scenes.
  EXPECT_EQ(pad.text(Prompt::MENU_KEYS),
            "[十字↑↓]: 項目の移動\n[十字←→]: 項目の変更\n[X]: ランキング表示\n"
            "[Y]: バージョン情報\n[A]: ゲーム開始\n[BACK]: 操作設定\n[Esc]: 終了");
  EXPECT_EQ(pad.text(Prompt::RANKING_SIZE_KEYS),
            "[十字←→] ボタンで表示する迷路のサイズを切り替えます");
  // The name entry asks for START, not the A that confirms elsewhere; on the keyboard both prompts
  // name Enter.
  EXPECT_EQ(pad.text(Prompt::ENTER_YOUR_NAME), "名前を入力して [START] ボタンを押してください");
}

TEST(Prompts, KeysAndButtonsBoundOtherwiseAreNamedAsBound) {
  BindingChanges changes;
  // With two keys on one action the prompt names the first listed, so this order gives [Space] and
  // not [Enter].
  changes.keys[action::CONFIRM] = {"space", "enter"};
  changes.keys[action::STEP_FORWARD] = {"i"};
  changes.keys[action::STEP_BACK] = {"k"};
  changes.keys[action::GIVE_UP] = {"alt-q"};
  changes.keys[action::TURN_LEFT] = {"page_up"};
  changes.keys[action::TURN_RIGHT] = {"arrow_up"};  // leaves the step its "i" only
  changes.buttons[action::CONFIRM] = {engine::GamepadControl::b};
  changes.buttons[action::STEP_FORWARD] = {engine::GamepadControl::y};
  const engine::ActionBindings bound = bindings_with(changes);
  const Prompts keyboard(bound, false);
  EXPECT_EQ(keyboard.text(Prompt::PRESS_CONFIRM), "[Space] キーを押してください");
  EXPECT_EQ(keyboard.text(Prompt::PLAYING_KEYS),
            "[I] / [K]: 進む / バック\n[PageUp] / [↑]: 向きを変える\n[Alt+Q]: ギブアップ\n"
            "[Esc]: 終了");
  // Changes to buttons and keys stay apart: the pad shows B for confirm although the keyboard
  // shows Space. The step back was given no button, so it keeps its D-pad default.
  const Prompts pad(bound, true);
  EXPECT_EQ(pad.text(Prompt::PRESS_CONFIRM), "[B] ボタンを押してください");
  // One way of the pair off the D-pad: each is named.
  EXPECT_TRUE(pad.text(Prompt::PLAYING_KEYS).starts_with("[Y] / [十字↓]: "))
      << pad.text(Prompt::PLAYING_KEYS);
  // An action left without any key says so.
  BindingChanges none;
  // G is the default key for giving up. Binding it to fullscreen takes it away from there instead
  // of sharing it, which leaves giving up with no key and a dash in its bracket.
  none.keys[action::FULLSCREEN] = {"g"};
  EXPECT_NE(Prompts(bindings_with(none), false).text(Prompt::PLAYING_KEYS).find("[—]: ギブアップ"),
            std::string::npos);
}

// Modifiers keep the order they are written in and are joined by plus signs, so "shift-control-x"
// reads Shift+Ctrl+X. Both label functions are called on the class, without any bindings.
TEST(Prompts, KeyLabels) {
  const struct {
    const char* key;
    const char* label;
  } cases[] = {{"arrow_left", "←"},
               {"enter", "Enter"},
               {"g", "G"},
               {"f11", "F11"},
               {"7", "7"},
               {"escape", "Esc"},
               {"alt-enter", "Alt+Enter"},
               {"shift-control-x", "Shift+Ctrl+X"},
               {"page_down", "PageDown"}};
  for (const auto& c : cases) EXPECT_EQ(Prompts::key_label(c.key), c.label) << c.key;
  EXPECT_EQ(Prompts::control_label(engine::GamepadControl::dpad_left), "十字←");
  EXPECT_EQ(Prompts::control_label(engine::GamepadControl::start), "START");
}

}  // namespace
}  // namespace quillorn
