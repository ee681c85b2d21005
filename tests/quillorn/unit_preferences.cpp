/*
 * Checks that a player's preferences survive the way to JSON text and back, first as strings, then
 * as files on disk. Most tests build a record or a text, pass it through the serializer, the
 * parser or both, and compare the result with what is expected. A member with a bad value falls
 * back to its default while the text still counts as readable; a text that fails as a whole gives
 * a default record and is reported as refused. The caller hands that report to the next write,
 * which then keeps the old file beside the new one.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "quillorn/preferences.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using engine::WindowPlacement;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

TEST(PreferencesFile, TheDisplayIsWrittenAsItReadsBack) {
  Preferences preferences;
  preferences.display = {1280, 720, true, 1, 40, 30};
  const std::string text = serialize_preferences(preferences);
  // The comparison is exact, so indentation, member order and the final line end are part of the
  // format. adaptive_resolution is a field of Preferences itself, not of its display placement,
  // yet it is written inside the display object.
  EXPECT_EQ(text, R"({
  "display": {
    "width": 1280,
    "height": 720,
    "fullscreen": true,
    "display": 1,
    "x": 40,
    "y": 30,
    "adaptive_resolution": true
  }
}
)");
  EXPECT_EQ(parse_preferences(text), preferences);
  // The player's one switch for the view's resolution, read back as written; anything but
  // true or false is no choice.
  preferences.adaptive_resolution = false;
  EXPECT_EQ(parse_preferences(serialize_preferences(preferences)), preferences);
  for (const char* odd : {R"("no")", "0", "null"}) {
    const std::string text_with_odd =
        std::string(R"({"display": {"adaptive_resolution": )") + odd + "}}";
    // The default is true, so a 0 must not pass for false.
    EXPECT_TRUE(parse_preferences(text_with_odd).adaptive_resolution) << odd;
  }
  // Centred on its display: no corner.
  preferences.display.x.reset();
  preferences.display.y.reset();
  EXPECT_EQ(serialize_preferences(preferences).find("\"x\""), std::string::npos);
  EXPECT_EQ(parse_preferences(serialize_preferences(preferences)), preferences);
}

TEST(PreferencesFile, EachMemberThatCannotBeReadTakesItsDefault) {
  struct Case {
    const char* display;
    WindowPlacement expected;
  };
  // A default placement is 800 by 600, windowed, on display 0 and without a corner, the values
  // that the partly readable cases below spell out.
  const WindowPlacement first_run;
  // Width and height stand or fall together, as do x and y, while the other members are judged
  // singly: with "fullscreen": true and "display": -1 the first is kept and the second becomes 0.
  // Numbers are not rounded or converted, so 1024.5 and "1024" are no widths. A negative corner
  // such as -20 is valid.
  const Case cases[] = {
      {R"({"width": 1024, "height": 768})", {1024, 768, false, 0, {}, {}}},
      {R"({"width": 1024})", first_run},                // half a size is none
      {R"({"width": 100, "height": 100})", first_run},  // below the smallest window
      {R"({"width": 99999999999, "height": 768})", first_run},
      {R"({"width": 1024.5, "height": 768})", first_run},
      {R"({"width": "1024", "height": 768, "fullscreen": 1})", first_run},
      {R"({"fullscreen": true, "display": -1})", {800, 600, true, 0, {}, {}}},
      {R"({"display": 2, "x": 10})", {800, 600, false, 2, {}, {}}},  // half a corner is none
      {R"({"x": -20, "y": 5})", {800, 600, false, 0, -20, 5}},
      {R"("a text")", first_run},
      {R"([1280, 720])", first_run},
      {R"(null)", first_run},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    // Starts false, so the check below passes only if the parser sets it: a bad display does not
    // make the whole text unreadable.
    bool readable = false;
    const Preferences read =
        parse_preferences(std::string(R"({"display": )") + c.display + "}", &readable);
    EXPECT_TRUE(readable);
    EXPECT_EQ(read.display, c.expected);
  }
}

TEST(PreferencesFile, TheBindingsThePlayerChangedAreKeptAndNothingElse) {
  Preferences preferences;
  EXPECT_EQ(serialize_preferences(preferences).find("bindings"), std::string::npos)
      << "the defaults are not written: a later version's defaults reach the player";
  preferences.bindings.keys[action::TURN_LEFT] = {"q", "arrow_left"};
  preferences.bindings.keys[action::STEP_FORWARD] = {"i"};
  preferences.bindings.buttons[action::CONFIRM] = {engine::GamepadControl::b};
  // Actions are written in the order of their names, not the order in which they were set:
  // step_forward comes before turn_left. Actions left alone, such as give_up, do not appear.
  const std::string text = serialize_preferences(preferences);
  EXPECT_NE(text.find(R"(  "bindings": {
    "keys": {
      "step_forward": [
        "i"
      ],
      "turn_left": [
        "q",
        "arrow_left"
      ]
    },
    "pad": {
      "confirm": [
        "b"
      ]
    }
  })"),
            std::string::npos)
      << text;
  EXPECT_EQ(parse_preferences(text), preferences);
}

TEST(PreferencesFile, EachBindingThatCannotBeReadKeepsItsDefault) {
  using Keys = std::vector<std::string>;
  struct Case {
    const char* keys;
    std::map<std::string, Keys> expected;
  };
  // The unit of refusal is one action's list: ["q", 7] loses "q" as well, but leaves other actions
  // alone, as the alt-q case shows. A repeated name is no fault and is dropped, so j, j,
  // arrow_left reads as j, arrow_left. Nine names are over the limit.
  const Case cases[] = {
      {R"({"give_up": ["q"], "turn_left": ["j", "j", "arrow_left"]})",
       {{"give_up", {"q"}}, {"turn_left", {"j", "arrow_left"}}}},
      {R"({"jump": ["q"]})", {}},          // no such action
      {R"({"give_up": "q"})", {}},         // not a list
      {R"({"give_up": []})", {}},          // a list of nothing binds nothing
      {R"({"give_up": ["q", 7]})", {}},    // not all names
      {R"({"give_up": ["escape"]})", {}},  // always quits
      {R"({"give_up": ["shift-escape"]})", {}},
      {R"({"give_up": ["Q"]})", {}},  // no key is named so
      {R"({"give_up": ["q-repeat"]})", {}},
      {R"({"give_up": ["q", "w", "e", "r", "t", "y", "u", "i", "o"]})", {}},  // too many
      {R"({"give_up": ["alt-q"], "confirm": [null]})", {{"give_up", {"alt-q"}}}},
      {R"(["q"])", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    bool readable = false;
    const Preferences read =
        parse_preferences(std::string(R"({"bindings": {"keys": )") + c.keys + "}}", &readable);
    EXPECT_TRUE(readable);
    EXPECT_EQ(read.bindings.keys, c.expected);
    EXPECT_TRUE(read.bindings.buttons.empty());
  }
  // Keys and pad are read apart: the 3 in place of the keys leaves the pad's confirm intact. An
  // unknown control, an unknown action and a control in the wrong case each lose only their own
  // entry.
  const Preferences pad = parse_preferences(
      R"({"bindings": {"pad": {"confirm": ["b", "start"], "give_up": ["guide"],
          "jump": ["a"], "show_ranking": ["A"]}, "keys": 3}})");
  EXPECT_EQ(pad.bindings.buttons,
            (std::map<std::string, std::vector<engine::GamepadControl>>{
                {"confirm", {engine::GamepadControl::b, engine::GamepadControl::start}}}));
  EXPECT_TRUE(pad.bindings.keys.empty());
  EXPECT_EQ(parse_preferences(R"({"bindings": "none"})").bindings, BindingChanges());
}

TEST(PreferencesFile, WhatALaterVersionKeptThereIsWrittenBack) {
  const std::string text = R"({"subtitles": "en", "display": {"width": 900, "height": 700},
    "bindings": {"keys": {"step_forward": ["w", "arrow_up"]}}, "deep": [[[[1]]]]})";
  // Top-level members the record has no field for go into others and are written out from there.
  // One known field changes between the two parses, which shows that saving a setting does not
  // disturb the rest.
  Preferences read = parse_preferences(text);
  read.display.fullscreen = true;
  const Preferences again = parse_preferences(serialize_preferences(read));
  EXPECT_EQ(again.others.at("subtitles"), "en");
  EXPECT_EQ(again.bindings.keys.at("step_forward"), (std::vector<std::string>{"w", "arrow_up"}));
  EXPECT_EQ(again.others.at("deep").dump(), "[[[[1]]]]");
  EXPECT_EQ(again.display.width, 900);
  EXPECT_TRUE(again.display.fullscreen);
}

TEST(PreferencesFile, TheLanguageChosenIsKeptAndOnlyACodeIsRead) {
  Preferences chosen;
  chosen.language = "en";
  const std::string text = serialize_preferences(chosen);
  EXPECT_NE(text.find("\"language\": \"en\""), std::string::npos) << text;
  EXPECT_EQ(parse_preferences(text).language, "en");
  EXPECT_EQ(serialize_preferences(Preferences()).find("language"), std::string::npos)
      << "as the system: no member";

  // A later version's language is kept; what is no language code reads as the system's and
  // is not written back.
  const struct {
    const char* value;
    const char* read;
  } cases[] = {{R"("pt_BR")", "pt_BR"},
               {R"("sr@latin")", "sr@latin"},
               {R"("")", ""},
               {R"("../../etc")", ""},
               {R"("en\n")", ""},
               {"7", ""},
               {"null", ""},
               {R"(["en"])", ""},
               {R"("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx")", ""}};
  for (const auto& [value, read] : cases) {
    SCOPED_TRACE(value);
    const Preferences got = parse_preferences(std::string(R"({"language": )") + value + "}");
    EXPECT_EQ(got.language, read);
    // What lands in others is written back, so a refused language left there would return with the
    // next save.
    EXPECT_FALSE(got.others.contains("language"));
  }
}

TEST(PreferencesFile, WhatIsNoPreferencesFileGivesTheDefaultsAndIsKept) {
  TempDir dir;
  const auto path = dir.path() / "preferences.json";
  const auto kept = dir.path() / "preferences.json.unreadable";
  // Starts true, so the reader has to clear it even when there is no file.
  bool refused = true;
  read_preferences_file(path, &refused);
  EXPECT_FALSE(refused) << "no file: the first run";

  // Files that are not a JSON object, or nest without end: defaults, and the player's file is
  // kept beside the first one written.
  for (const std::string& broken :
       {std::string("{\"display\": {\"width\": 1280,"), std::string("[]"), std::string(""),
        std::string(200000, '[') + std::string(200000, ']'),
        std::string("{\"display\": {\"width\": 1e400, \"height\": 600}}")}) {
    SCOPED_TRACE(broken.substr(0, 40));
    // Clears the copy of the round before, so the one compared below comes from this round's
    // write.
    std::filesystem::remove(kept);
    write_file(path, broken);
    EXPECT_EQ(read_preferences_file(path, &refused), Preferences());
    EXPECT_TRUE(refused);
    Preferences chosen;
    chosen.display.width = 1000;
    // The true passes on that the old file was refused. The result must say that it was kept, the
    // copy must match it byte for byte, and the new file must read back as chosen.
    EXPECT_EQ(write_preferences_file(chosen, path, true), engine::WriteResult::written_old_kept);
    EXPECT_EQ(read_file(kept), broken);
    EXPECT_EQ(read_preferences_file(path), chosen);
  }
  // Nesting within reason is still a file: what the record does not read is kept.
  write_file(path, R"({"display": {"width": 1280, "height": 800}, "x": )" + std::string(40, '[') +
                       std::string(40, ']') + "}");
  // refused is still true from the last broken file, so the next check also shows that a good read
  // clears it.
  EXPECT_EQ(read_preferences_file(path, &refused).display.width, 1280);
  EXPECT_FALSE(refused);

  // What is no plain file at all is the player's to keep: never refused, never replaced.
  std::filesystem::remove(path);
  for (const auto& odd : testing_support::odd_files()) {
    SCOPED_TRACE(odd.what);
    odd.make(path);
    EXPECT_EQ(read_preferences_file(path, &refused), Preferences());
    // is_regular_file follows links, so a link to a plain file counts as one. Refusal is expected
    // exactly for those; for the rest the reader gives defaults and leaves refused false.
    EXPECT_EQ(refused, std::filesystem::is_regular_file(path));
    // remove_all also takes a folder with something in it, where remove would fail and leave the
    // path occupied for the next case.
    std::filesystem::remove_all(path);
  }
}

}  // namespace
}  // namespace quillorn
