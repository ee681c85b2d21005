// The version screen: the licence text from one or two files, its scroll steps, and its
// handlers with their owners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "quillorn/screens/version_screen.h"
#include "support/game_font_app.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::TempDir;
using testing_support::WorkingDirectory;
using testing_support::write_file;

// Both "\r\n" and a lone "\r" come out as a single "\n". The second file is preceded by an empty
// line and a rule of 100 dashes even when the first is absent, so that text starts with "\n".
TEST(LicenseText, OneOrBothFilesAnyLineEnd) {
  TempDir dir;
  const auto first = dir.path() / "LICENSE.TXT";
  const auto second = dir.path() / "APACHE_LICENSE.TXT";
  const auto missing = dir.path() / "missing.txt";
  const std::string rule(100, '-');
  write_file(first.string(), "MIT\r\nline two\rline three\n");
  write_file(second.string(), "Apache\n");
  struct Case {
    const char* name;
    std::filesystem::path a;
    std::filesystem::path b;
    std::string text;
  };
  const std::vector<Case> cases{
      {"only the first", first, missing, "MIT\nline two\nline three\n"},
      {"both", first, second, "MIT\nline two\nline three\n\n" + rule + "\nApache\n"},
      {"only the second", missing, second, "\n" + rule + "\nApache\n"},
      {"neither", missing, missing, ""},
  };
  for (const Case& c : cases) {
    // The flag speaks for the first file alone: with only the second one missing it stays false.
    bool first_missing = false;
    EXPECT_EQ(VersionScreen::read_license_text(c.a, c.b, &first_missing), c.text) << c.name;
    EXPECT_EQ(first_missing, c.a == missing) << c.name;
  }
  write_file(first.string(), "");
  bool empty_missing = false;
  VersionScreen::read_license_text(first, second, &empty_missing);
  EXPECT_TRUE(empty_missing) << "an empty licence is none";
  write_file(first.string(), "caf\xC3\xA9 ok");
  EXPECT_EQ(VersionScreen::read_license_text(first, missing), "caf\u00e9 ok");
  // A byte UTF-8 never uses, a three-byte sequence missing its last byte, and a two-byte spelling
  // of a one-byte character. One such fault drops the readable part before it too.
  for (const char* broken : {"bad \xFF byte", "cut \xE3\x81", "overlong \xC0\xAF"}) {
    write_file(first.string(), broken);
    EXPECT_EQ(VersionScreen::read_license_text(first, missing), "") << "not UTF-8: no text";
  }
}

// The members are built before the constructor's body runs, so LICENSE.TXT is written with the
// temporary directory already current. The screen is made on the first call of screen(), by which
// time the licence is there to read.
class Version : public ::testing::Test {
 protected:
  explicit Version(int lines = 30) {
    std::string text;
    // The last line gets no line end: 30 lines carry 29 of them.
    for (int i = 1; i <= lines; ++i) text += "line " + std::to_string(i) + (i < lines ? "\n" : "");
    write_file("LICENSE.TXT", text);
  }
  VersionScreen& screen() {
    if (!made) {
      VersionScreenLayout layout;
      // Fixes the expected canvas: 30 lines of 0.068 are 2.04 high, hence the end at -2.04.
      layout.line_height = 0.068;
      made = std::make_unique<VersionScreen>(app, "Quillorn", "1.0", "(C)", "images/image_256.png",
                                             layout);
    }
    return *made;
  }
  // Posting alone is not enough: the frame step lets the handlers run before the caller checks
  // their effect.
  void press(const std::string& event) {
    app.post_event(event);
    app.step_frame();
  }
  double value() { return screen().scrolled_frame().vertical_scroll_bar().get_value(); }

  // Order matters: cwd needs dir's path, and on destruction the screen goes before the app it was
  // made with, and cwd before dir.
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  testing_support::GameFontApp app{engine::WindowMode::headless};
  std::unique_ptr<VersionScreen> made;
  int clicks = 0;
};

TEST_F(Version, ThirtyLinesScrollInThirtySteps) {
  EXPECT_NEAR(screen().canvas_end(), -2.04, 1e-12);
  EXPECT_EQ(screen().license_text().substr(0, 7), "line 1\n");
  screen().unstash([this] { ++clicks; });
  for (int i = 1; i <= 30; ++i) {
    press(i % 2 ? "wheel_down" : "arrow_down-repeat");
    EXPECT_NEAR(value(), i / 30.0, 1e-9);
  }
  press("arrow_down");
  press("wheel_down");
  EXPECT_NEAR(value(), 1.0, 1e-12) << "further steps stay at the bottom";
  press("arrow_up");
  press("wheel_up");
  press("arrow_up-repeat");
  // Three steps up from 30/30, one by each kind of event.
  EXPECT_NEAR(value(), 27 / 30.0, 1e-9);
  EXPECT_EQ(clicks, 0);

  // The scroll position stays while hidden; the handlers do not.
  screen().stash();
  press("arrow_down");
  press("enter");
  EXPECT_NEAR(value(), 27 / 30.0, 1e-9);
  EXPECT_EQ(clicks, 0);
  screen().unstash([this] { ++clicks; });
  EXPECT_NEAR(value(), 27 / 30.0, 1e-9);
  // Had the handlers of the first unstash survived the stash, these presses would count more than
  // once.
  press("enter");
  press("mouse1");
  press("shift-mouse1");
  EXPECT_EQ(clicks, 2);
}

TEST_F(Version, TheScrollKeysBelongToTheFrameNotTheApplication) {
  int own_arrow = 0;
  // Registered under the app as owner, for the same event the frame listens to, so one press must
  // reach both handlers.
  app.messenger().accept(&app, "arrow_down", [&] { ++own_arrow; });
  screen().unstash([] {});
  press("arrow_down");
  EXPECT_EQ(own_arrow, 1) << "not replaced by the frame's handler";
  EXPECT_GT(value(), 0.0);
  screen().stash();
  press("arrow_down");
  EXPECT_EQ(own_arrow, 2) << "not removed with the frame's handler";
}

// TEST_F builds its fixture without arguments, so another line count needs a class of its own.
class ShortVersion : public Version {
 protected:
  ShortVersion() : Version(3) {}
};

TEST_F(ShortVersion, AShortTextHasNoBarAndStaysPut) {
  screen().unstash([] {});
  EXPECT_TRUE(screen().scrolled_frame().vertical_scroll_bar().is_hidden());
  const osg::Vec3d top = screen().scrolled_frame().canvas().get_pos();
  press("wheel_down");
  press("arrow_down");
  EXPECT_EQ(screen().scrolled_frame().canvas().get_pos(), top);
}

}  // namespace
}  // namespace quillorn
