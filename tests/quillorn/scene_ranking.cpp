// The ranking's texts and colours, its size changes and sounds, and its handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "quillorn/screens/ranking_screen.h"
#include "quillorn/sound_scene.h"
#include "support/game_font_app.h"

namespace quillorn {
namespace {

// A block's text is its title, then either a blank line and the no-record notice, with no line end
// after it, or one line for each ranked record, each with its own line end. A null list and an
// empty one read the same.
TEST(RankingText, BlocksAsTheyRead) {
  const std::string title = "■ 地上迷路 / ヒントあり";
  const std::string none = title + "\n\n\u3000\u3000<<< 記録なし >>>";
  const BestTimeList empty;
  const BestTimeList one{{75.5, "abc"}};
  const BestTimeList four{{1, "a"}, {2, " b "}, {3, "c"}, {4, "d"}};
  // Sorting has to come before the cut to three: the first three as stored would keep 900 and lose
  // (2, "a"). Equal times are ordered by name, so "a" at 2 seconds ranks above "b" though it is
  // stored later.
  const BestTimeList unsorted{{900, "slow"}, {2, "b"}, {1, "a"}, {2, "a"}};
  struct Case {
    const char* name;
    const BestTimeList* records;
    std::string text;
  };
  // Times read as minutes, seconds and hundredths: 75.5 seconds is one minute and 15.50, so
  // 01'15"50.
  const std::vector<Case> cases{
      {"missing key", nullptr, none},
      {"empty list", &empty, none},
      {"one", &one, title + "\n\u30001 位\u300001'15\"50\u3000abc\n"},
      {"more than three: the first three, spaces kept", &four,
       title + "\n\u30001 位\u300000'01\"00\u3000a\n\u30002 位\u300000'02\"00\u3000 b \n"
               "\u30003 位\u300000'03\"00\u3000c\n"},
      {"hand-edited out of order: the best three in rank order", &unsorted,
       title + "\n\u30001 位\u300000'01\"00\u3000a\n\u30002 位\u300000'02\"00\u3000a\n"
               "\u30003 位\u300000'02\"00\u3000b\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RankingScreen::block_text(title, c.records), c.text) << c.name;
}

// Stored names are shown at most as long as the name entry allows, on one line each, with
// signs for what the font cannot draw.
TEST(RankingText, NamesAsShown) {
  // As the game's font: no emoji, say, and no U+FFFD.
  const auto drawable = [](char32_t code) { return code < 0x1F000 && code != 0xFFFD; };
  // Both are std::string because one stored name holds a NUL byte and is built with an explicit
  // length of 8; a C string would end at "nul".
  struct Case {
    std::string stored;
    std::string shown;
  };
  const std::string fifteen = "abcdefghijklmno";
  // Fifteen characters but 45 bytes in UTF-8, so the limit has to count characters. A longer name
  // keeps 14 and the ellipsis, again 15 in all.
  const std::string fifteen_wide = "あいうえおかきくけこさしすせそ";
  // Signs go in before the cut: 13 x's and U+0085 grow to 13 + 4 = 17 characters, of which the
  // first 14, ending in "<", stay. Control characters below U+0020 map to U+2400 plus their code,
  // so a newline (0x0A) shows as U+240A.
  const std::vector<Case> cases{
      {"", ""},
      {fifteen, fifteen},
      {fifteen_wide, fifteen_wide},
      {fifteen + "p", "abcdefghijklmn\u2026"},
      {fifteen_wide + "た", "あいうえおかきくけこさしすせ\u2026"},
      {std::string(1'000'000, 'x'), std::string(14, 'x') + "\u2026"},
      {"two\nlines\ttab", "two\u240Alines\u2409tab"},
      {std::string("nul\0del\x7F", 8), "nul\u2400del\u2421"},
      {"c1\u0085\u009B ok\uFFFD😀", "c1<85><9b> ok\u2426\u2426"},
      {std::string(13, 'x') + "\u0085", std::string(13, 'x') + "<\u2026"},  // cut in a code
      {"\u202Edrow\u200D\u200B", "drow"},
  };
  for (const Case& c : cases) {
    // The message takes 40 bytes at most, or a failure on the million-character name would flood
    // the log.
    EXPECT_EQ(RankingScreen::shown_name(c.stored, drawable), c.shown) << c.stored.substr(0, 40);
  }
  // The block shortens names by the same rule; the newline at the end falls in the part cut off,
  // so the record stays on one line.
  const BestTimeList long_name{{1, std::string(100, 'y') + "\n"}};
  EXPECT_EQ(RankingScreen::block_text("t", &long_name),
            "t\n\u30001 位\u300000'01\"00\u3000" + std::string(14, 'y') + "\u2026\n");
}

class Ranking : public ::testing::Test {
 protected:
  Ranking() {
    app.sfx_manager().set_observer([this](engine::AudioManager::Call call, const std::string&) {
      sounds += call == engine::AudioManager::Call::play;
    });
    config.map_size = MapSize::MEDIUM;
    config.location = Location::UNDERGROUND;
    config.hints = Hints::WITHOUT_HINTS;
    // The key has to match the settings above, size 2 first, for block 3 to have a record. This
    // body runs after the screen is built, so the screen must read the records later than its
    // construction.
    config.records["2_1_1"] = {{75.5, "abc"}};
  }
  void press(const std::string& event) {
    app.post_event(event);
    app.step_frame();
  }
  // Which blocks are yellow, as a string of four 0/1.
  std::string yellow() const {
    // Character i stands for block i, so "0001" means the last block.
    std::string result;
    for (int block = 0; block < RankingScreen::BLOCK_COUNT; ++block) {
      const osg::Vec4 color = screen.record_label(block).get_text_color();
      const bool is_yellow = color == osg::Vec4(1, 1, 0.3f, 1);
      result += is_yellow ? '1' : '0';
      EXPECT_TRUE(is_yellow || color == osg::Vec4(1, 1, 1, 1)) << "yellow or white";
    }
    return result;
  }
  bool shows_selected(int size) {
    return screen.size_button(size).face() == screen.plates().selected.get();
  }

  // The screen is built from app and config, so both must be declared before it; they are also
  // destroyed after it.
  testing_support::GameFontApp app{engine::WindowMode::headless};
  Config config = Config::fallback();
  RankingScreen screen{
      app, config,
      app.sfx_manager().get_sound(app.loader(),
                                  "sounds/" + std::string(filename(SoundScene::SE_SELECTION)))};
  int sounds = 0;
  int calls = 0;
};

TEST_F(Ranking, AfterAGameThePlayedBlockIsYellowOnlyOnItsSize) {
  screen.unstash(false, [this] { ++calls; });
  struct Step {
    const char* key;
    int size;
    const char* yellow;
  };
  // Sizes run from 0 to 3 and wrap both ways: right from 3 gives 0, left from 0 gives 3.
  const std::vector<Step> steps{
      {"", 2, "0001"},
      {"arrow_right", 3, "0000"},
      {"arrow_right", 0, "0000"},
      {"arrow_left", 3, "0000"},
      {"arrow_left", 2, "0001"},
      {"arrow_right-repeat", 2, "0001"},  // no auto-repeat: held, the size changes once
  };
  int changes = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    if (*step.key) press(step.key);
    // Only the exact arrow names count, so the opening step and the repeat event must add no
    // sound.
    changes += std::string(step.key) == "arrow_left" || std::string(step.key) == "arrow_right";
    EXPECT_EQ(screen.current_map_size(), step.size);
    EXPECT_EQ(yellow(), step.yellow);
    for (int size = 0; size < 4; ++size) EXPECT_EQ(shows_selected(size), size == step.size);
    EXPECT_EQ(sounds, changes);
  }
  EXPECT_EQ(screen.record_label(3).get_text(),
            "■ 地下迷路 / ヒントなし\n\u30001 位\u300001'15\"50\u3000abc\n");
  // A click on a size button, even the one shown, changes to it with the sound.
  for (int size : {1, 1}) {
    screen.size_button(size).press({0, 0});
    screen.size_button(size).release({0, 0}, true);
    EXPECT_EQ(screen.current_map_size(), size);
  }
  EXPECT_EQ(sounds, changes + 2);
  // Neither the arrows nor the size buttons run the callback that leaves the screen.
  EXPECT_EQ(calls, 0);
}

TEST_F(Ranking, FromTheMenuTheSmallestSizeAllWhite) {
  // Shown first as after a game, so that the second showing has a size of 2 and a yellow block to
  // reset.
  screen.unstash(false, [] {});
  screen.stash();
  screen.unstash(true, [this] { ++calls; });
  EXPECT_EQ(screen.current_map_size(), 0);
  EXPECT_EQ(yellow(), "0000");
  press("arrow_right");
  press("arrow_right");
  // This is the size just played, yet its block stays white when the ranking was opened from the
  // menu.
  EXPECT_EQ(screen.current_map_size(), 2);
  EXPECT_EQ(yellow(), "0000");
}

TEST_F(Ranking, EnterAndClicksLeaveOnlyWhileShown) {
  press("enter");
  press("arrow_right");
  EXPECT_EQ(calls + sounds, 0);
  screen.unstash(true, [this] { ++calls; });
  press("enter");
  press("mouse1");
  press("shift-enter");
  // The callback only counts and leaves the screen shown, so Enter and the click each add one,
  // while shift-enter is a different event.
  EXPECT_EQ(calls, 2);
  screen.stash();
  press("enter");
  press("mouse1");
  press("arrow_left");
  EXPECT_EQ(calls, 2);
  // Had the hidden screen taken the left arrow, the size would have wrapped from 0 to 3.
  EXPECT_EQ(screen.current_map_size(), 0);
  EXPECT_EQ(sounds, 0);
}

}  // namespace
}  // namespace quillorn
