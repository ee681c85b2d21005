// The name entry: what is accepted and refused, counted in characters; the entry's width
// limit; a fresh start on every showing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillorn/screens/input_name_screen.h"
#include "support/game_font_app.h"

namespace quillorn {
namespace {

// The tests drive a real name entry screen in a headless app: text and key events are posted,
// frames are stepped so that they are handled, and the outcome is read from the entry box, the
// notice label and the list of names. That list is filled by the callback handed over on each
// showing, so an empty list means nothing was accepted. A showing has to come before any typing,
// because a hidden screen takes no input. Tests that show the screen twice rely on the second
// showing clearing the entry.
class InputName : public ::testing::Test {
 protected:
  void show() {
    screen.unstash([this](const std::string& name) { names.push_back(name); });
  }
  // Typed as the keyboard layout would send it, one character at a time.
  void type(const std::string& utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
      std::size_t length = 1;
      // UTF-8 continuation bytes have the form 10xxxxxx, so they are gathered behind their lead
      // byte. "é" is two bytes and goes out as one post; fifteen of them are 30 bytes but 15
      // posts.
      while (at + length < utf8.size() &&
             (static_cast<unsigned char>(utf8[at + length]) & 0xC0) == 0x80) {
        ++length;
      }
      app.post_text(utf8.substr(at, length));
      at += length;
    }
    app.step_frame();
  }
  void press(const std::string& event) {
    app.post_event(event);
    app.step_frame();
    app.step_frame();  // the entry's accept arrives through the queue
  }

  // The app is declared first because the screen is constructed from it and has to be destroyed
  // before it.
  testing_support::GameFontApp app{engine::WindowMode::headless};
  InputNameScreen screen{app};
  std::vector<std::string> names;
};

TEST_F(InputName, NamesOfOneToFifteenCharactersAreAcceptedAsTyped) {
  const osg::Vec4 cyan(0, 1, 1, 1);
  const osg::Vec4 orange_red(1, 0.3f, 0, 1);
  const std::string too_long = "※ 15 文字以内で入力してください";
  struct Case {
    const char* name;
    std::string typed;
    bool accepted;
    std::string notice;
  };
  const std::vector<Case> cases{
      {"empty", "", false, "※ 何か入力してください"},
      {"fifteen", "abcdefghijklmno", true, ""},
      {"sixteen narrow ones", "iiiiiiiiiiiiiiii", false, too_long},
      {"only spaces, kept", "   ", true, ""},
      {"spaces around, kept", " ab ", true, ""},
      {"fifteen non-ASCII, counted as characters", "ééééééééééééééé", true, ""},
      {"sixteen non-ASCII", "éééééééééééééééé", false, too_long},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    names.clear();
    show();
    // After a refused case the label was left orange-red, so this also checks that showing the
    // screen again restores the colour.
    EXPECT_EQ(screen.info_label().get_text_color(), cyan);
    type(c.typed);
    // Sixteen narrow letters fit the width, so their refusal below can only come from the
    // character count.
    ASSERT_EQ(screen.entry_box().get(), c.typed) << "fits the entry";
    press("enter");
    if (c.accepted) {
      EXPECT_EQ(names, std::vector<std::string>{c.typed});
    } else {
      EXPECT_TRUE(names.empty());
      EXPECT_EQ(screen.info_label().get_text(), c.notice);
      EXPECT_EQ(screen.info_label().get_text_color(), orange_red);
      EXPECT_TRUE(screen.entry_box().has_focus()) << "the focus goes back to the entry";
      EXPECT_EQ(screen.entry_box().get(), c.typed) << "kept for correction";
    }
    screen.stash();
  }
}

TEST_F(InputName, ARefusedNameCorrectedIsAcceptedOnce) {
  show();
  type("iiiiiiiiiiiiiiii");
  press("enter");
  ASSERT_TRUE(names.empty());
  // Backspace works without a click because the refusal gave the focus back. It removes the
  // sixteenth letter, and "end" changes no text, leaving fifteen.
  press("backspace");
  press("end");
  press("enter");
  EXPECT_EQ(names, std::vector<std::string>{"iiiiiiiiiiiiiii"});
  EXPECT_FALSE(screen.entry_box().has_focus()) << "Enter took the focus away";

  // The next showing starts afresh.
  screen.stash();
  show();
  EXPECT_EQ(screen.entry_box().get(), "");
  EXPECT_TRUE(screen.entry_box().has_focus());
  EXPECT_EQ(screen.info_label().get_text(), "※ 15 文字以内で入力してください");
}

TEST_F(InputName, TheEntryRefusesWhatWouldNotFitAndEditsAtTheCursor) {
  show();
  type("WWWWWWWWWWWWWWWWWWWW");  // wide: fewer than twenty fit into 14 units
  const std::string wide = screen.entry_box().get();
  // Bounds instead of an exact count keep the test independent of the font's precise letter
  // widths.
  EXPECT_GT(wide.size(), 5u);
  EXPECT_LT(wide.size(), 20u);
  type("i");
  EXPECT_EQ(screen.entry_box().get(), wide) << "refused, not wrapped or scrolled";

  screen.entry_box().enter_text("ac");
  // The cursor stands after "ac", so one step left puts it between the letters and "b" lands
  // there.
  press("arrow_left");
  type("b");
  EXPECT_EQ(screen.entry_box().get(), "abc");
  press("home");
  press("delete");
  EXPECT_EQ(screen.entry_box().get(), "bc");
  EXPECT_EQ(screen.entry_box().cursor(), 0u);

  // Hidden, it takes nothing even with the focus.
  screen.stash();
  type("x");
  press("backspace");
  EXPECT_EQ(screen.entry_box().get(), "bc");
}

TEST_F(InputName, AControllerTypesOnTheOnScreenKeyboardUntilTheScreenGoes) {
  show();
  press("gamepad-in-use");
  ASSERT_TRUE(screen.is_pad_keyboard_shown());
  // The first move lands on B, and the repeat event moves on to C just as a fresh press would.
  press("pad-dpad_right");
  press("pad-a");
  press("pad-dpad_right-repeat");
  press("pad-a");
  EXPECT_EQ(screen.entry_box().get(), "BC");
  press("pad-b");
  EXPECT_EQ(screen.entry_box().get(), "B");
  press("pad-start");
  EXPECT_EQ(names, std::vector<std::string>{"B"}) << "Start accepts as Enter does";
  // Left without a name (the game quits from here), through any handle on the screen.
  show();
  press("gamepad-in-use");
  // The stash goes through a separate plain node handle, not the screen object, and the keyboard
  // must still disappear.
  engine::NodePath(screen).stash();
  EXPECT_FALSE(screen.is_pad_keyboard_shown());
  press("pad-a");
  press("gamepad-in-use");
  EXPECT_FALSE(screen.is_pad_keyboard_shown()) << "a hidden screen follows no controller";
  EXPECT_EQ(screen.entry_box().get(), "");
}

}  // namespace
}  // namespace quillorn
