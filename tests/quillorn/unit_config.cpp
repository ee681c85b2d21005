/*
 * Pins how settings and best times become JSON text and come back, how their file is replaced on
 * disk, and which times earn a place in a list of three. Parsing cases feed in text and compare
 * the resulting Config, often by serializing it again and matching the whole text. File cases work
 * in a temporary folder of their own and look at what a write leaves there: content, permissions,
 * links and neighbouring names. The last group works on lists, tables and numbers in memory,
 * without the disk. Each test builds its own data, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <utility>

#include "quillorn/config.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::entries_of;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// Compared as exact text, so the order of members, the two-space indent and the missing final
// newline all matter. The sixteen keys are four map sizes by two by two, the map size first.
const char* const DEFAULT_FILE = R"({
  "map_size": 0,
  "location": 0,
  "hints": 0,
  "bgm_volume": 10,
  "records": {
    "0_0_0": [],
    "0_0_1": [],
    "0_1_0": [],
    "0_1_1": [],
    "1_0_0": [],
    "1_0_1": [],
    "1_1_0": [],
    "1_1_1": [],
    "2_0_0": [],
    "2_0_1": [],
    "2_1_0": [],
    "2_1_1": [],
    "3_0_0": [],
    "3_0_1": [],
    "3_1_0": [],
    "3_1_1": []
  }
})";

// The keys in the table's own order, so that a test can compare the order and not just which keys
// there are.
std::vector<std::string> keys_of(const Config& config) {
  std::vector<std::string> keys;
  for (const auto& [key, list] : config.records) keys.push_back(key);
  return keys;
}

TEST(ConfigFile, DefaultFileIsExactlyTwentyFourLines) {
  const std::string text = serialize_config(Config::fallback());
  EXPECT_EQ(text, DEFAULT_FILE);
  // One opening brace, four settings, the records line, sixteen keys and two closing braces make
  // the 24.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 23);  // 24 lines, none after the last
}

TEST(ConfigFile, UnreadableFilesGiveTheFallback) {
  struct Case {
    const char* what;
    const char* text;
  };
  // The last two are valid JSON but not an object, which is refused as well. From the truncated
  // text nothing is saved, not even the map_size 2 that stands complete before the break.
  const Case cases[] = {
      {"empty file", ""},
      {"not JSON", "map_size = 2"},
      {"truncated", R"({"map_size": 2, "records": {"0_0_0": [[1.)"},
      {"an array", "[0, 0, 0, 10]"},
      {"a number", "3"},
  };
  for (const auto& c : cases) {
    const Config config = parse_config(c.text);
    // Comparing the serialized text covers each setting and the whole records table at once.
    EXPECT_EQ(serialize_config(config), DEFAULT_FILE) << c.what;
  }
  TempDir dir;
  EXPECT_EQ(serialize_config(read_config_file(dir.path() / "config.json")), DEFAULT_FILE)
      << "no file";
}

// Each member is judged alone: a bad one takes its default while its neighbours keep what the file
// says.
TEST(ConfigFile, MembersReadOneByOne) {
  struct Case {
    const char* what;
    const char* text;
    MapSize map_size;
    Location location;
    Hints hints;
    int bgm_volume;
  };
  using enum MapSize;
  // The large numbers are picked so that cutting them to 32 bits would show: 4294967297 is 2^32 +
  // 1 and would turn into 1, a valid map size, instead of the default. For a repeated member the
  // last one decides even when it is bad, so 2 followed by "x" gives the default and not 2. An
  // enumeration value out of range is replaced, but a volume of 500 passes through as it is.
  const Case cases[] = {
      {"all set", R"({"map_size": 3, "location": 1, "hints": 1, "bgm_volume": 55})", LARGE,
       Location::UNDERGROUND, Hints::WITHOUT_HINTS, 55},
      {"members missing", R"({"location": 1})", ELEMENTARY, Location::UNDERGROUND,
       Hints::WITH_HINTS, 10},
      {"wrong types", R"({"map_size": "2", "location": 0.5, "hints": null, "bgm_volume": "9"})",
       ELEMENTARY, Location::ABOVE_GROUND, Hints::WITH_HINTS, 10},
      {"outside the enumerations", R"({"map_size": 7, "location": -1, "hints": 2})", ELEMENTARY,
       Location::ABOVE_GROUND, Hints::WITH_HINTS, 10},
      {"volume outside 0..100 is kept", R"({"bgm_volume": 500})", ELEMENTARY,
       Location::ABOVE_GROUND, Hints::WITH_HINTS, 500},
      {"unknown members ignored", R"({"speed": 9, "map_size": 1})", SMALL, Location::ABOVE_GROUND,
       Hints::WITH_HINTS, 10},
      {"numbers that fit no field",
       R"({"bgm_volume": 18446744073709551615, "map_size": 4294967297, "hints": 1e400})",
       ELEMENTARY, Location::ABOVE_GROUND, Hints::WITH_HINTS, 10},
      {"a member read again replaces the first", R"({"map_size": 2, "map_size": "x", "hints": 1})",
       ELEMENTARY, Location::ABOVE_GROUND, Hints::WITHOUT_HINTS, 10},
  };
  for (const auto& c : cases) {
    const Config config = parse_config(c.text);
    EXPECT_EQ(config.map_size, c.map_size) << c.what;
    EXPECT_EQ(config.location, c.location) << c.what;
    EXPECT_EQ(config.hints, c.hints) << c.what;
    EXPECT_EQ(config.bgm_volume, c.bgm_volume) << c.what;
  }
}

TEST(ConfigFile, RecordsKeepFileOrderAndDropBadEntries) {
  // Of the entries under 0_0_0 three survive: 12.25, the integer 3 read as 3.0, and 0, which is a
  // valid time. Dropped are those with text for the time, no name, a number for the name, a
  // negative time or one too large. A key with an unfamiliar name stays, and one whose value is no
  // list stays with an empty list.
  Config config = parse_config(R"({
    "records": {
      "9_9_9": [[1.5, "extra"]],
      "0_0_0": [[12.25, "Ann"], ["x", "bad"], [3, "int time"], [4.0], [5.0, 6], [-5.5, "neg"],
                [1e308, "huge"], [1e14, "beyond hundredths"], [0, "zero"]],
      "1_0_0": "not a list"
    }})");
  // Neither sorted nor filtered: 9_9_9 comes first because the text has it first.
  EXPECT_EQ(keys_of(config), (std::vector<std::string>{"9_9_9", "0_0_0", "1_0_0"}));
  EXPECT_EQ(config.records["0_0_0"],
            (BestTimeList{{12.25, "Ann"}, {3.0, "int time"}, {0.0, "zero"}}));
  EXPECT_TRUE(config.records["1_0_0"].empty());

  // A key the file lacks reads as an empty list, added at the end; the list is the stored one.
  config.map_size = MapSize::LARGE;
  // The key is built from the current settings. The map size was just set to LARGE and the text
  // named no location or hints, so those are at their default 0 and the key is 3_0_0.
  BestTimeList& current = config.get_current_records();
  EXPECT_TRUE(current.empty());
  // Added through the reference and then looked up in the table, which would miss the entry if the
  // list were a copy.
  current.emplace_back(8.0, "Bo");
  EXPECT_EQ(keys_of(config).back(), "3_0_0");
  EXPECT_EQ(config.records["3_0_0"], (BestTimeList{{8.0, "Bo"}}));

  // Without a records member the table starts empty.
  EXPECT_TRUE(parse_config(R"({"map_size": 1})").records.empty());
}

TEST(ConfigFile, RecordsLayoutAndValues) {
  // Starts with no records, unlike the fallback with its sixteen empty lists, so the expected text
  // holds just the three keys added here.
  Config config;
  config.map_size = MapSize::MEDIUM;
  config.bgm_volume = 0;
  config.records["0_0_0"] = {{25.5, "Ann"}, {30.0, "Zoë \"Z\"\\"}};
  config.records["0_0_1"] = {};
  // The sum needs 17 digits to read back as the same double. The emoji lies beyond U+FFFF, so its
  // escape is a surrogate pair, and the tab is one character here but a backslash and a t in the
  // expected raw string.
  config.records["7_7_7"] = {{0.1 + 0.2, "tab\there/😀"}};
  const std::string expected = R"({
  "map_size": 2,
  "location": 0,
  "hints": 0,
  "bgm_volume": 0,
  "records": {
    "0_0_0": [
      [
        25.5,
        "Ann"
      ],
      [
        30.0,
        "Zo\u00eb \"Z\"\\"
      ]
    ],
    "0_0_1": [],
    "7_7_7": [
      [
        0.30000000000000004,
        "tab\there/\ud83d\ude00"
      ]
    ]
  }
})";
  const std::string text = serialize_config(config);
  EXPECT_EQ(text, expected);

  // Everything reads back as it was, the non-ASCII names included.
  const Config back = parse_config(text);
  // Serializing what was read must give the same text again, or the file would change with each
  // load and save.
  EXPECT_EQ(serialize_config(back), text);
  EXPECT_EQ(back.records.at("0_0_0")[1].second, "Zoë \"Z\"\\");
  // Compared exactly, without a tolerance: the written form has to lead back to the very same
  // double.
  EXPECT_EQ(back.records.at("7_7_7")[0].first, 0.1 + 0.2);
}

TEST(ConfigFile, WhatIsNotAPlainSettingsFileGivesTheFallback) {
  TempDir dir;
  const auto path = dir.path() / "config.json";
  const auto fallback_for = [&](const char* what) {
    EXPECT_EQ(serialize_config(read_config_file(path)), DEFAULT_FILE) << what;
    // Clears the path for the next case, with remove_all because a folder may stand there. A link
    // is removed itself, not what it points to.
    std::filesystem::remove_all(path);
  };
  for (const auto& odd : testing_support::odd_files()) {
    odd.make(path);
    // Makes sure the case was really set up. A missing file gives the fallback too, so without
    // this check a maker that did nothing would pass. symlink_status does not follow links, so a
    // dangling one counts as present.
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path))) << odd.what;
    fallback_for(odd.what);
  }
}

// A value the parser could not take alone no longer costs the whole file: it takes its default
// (a member) or is dropped (an entry), and the rest is read.
TEST(ConfigFile, AValueBeyondReachCostsOnlyItself) {
  // Far beyond the largest double, which is about 1.8e308.
  const std::string digits400(400, '7');
  const Config config = parse_config(R"({"map_size": )" + digits400 + R"(, "location": 1,
    "hints": 1e400, "bgm_volume": 33, "x": )" +
                                     std::string(48000, '[') + std::string(48000, ']') +
                                     R"(, "records": {"0_0_0": [[1e400, "big"], [-1e400, "small"],
      [2.5, "lone \ud800 high"], [3.5, "lone \udc00 low"], [4.5, "pair \ud83d\ude00"],
      [5.5, "escaped \\ud800 text"], [6.5, "1e400"], [1e-400, "tiny"],
      [7.5, "high at the end \ud800"], [8.5, "high then text \ud800\u0041"]]}})");
  EXPECT_EQ(config.map_size, MapSize::ELEMENTARY);
  EXPECT_EQ(config.location, Location::UNDERGROUND);
  EXPECT_EQ(config.hints, Hints::WITH_HINTS);
  EXPECT_EQ(config.bgm_volume, 33);
  // U+FFFD in UTF-8, which takes the place of a surrogate without its partner.
  const std::string replacement = "\xEF\xBF\xBD";
  EXPECT_EQ(config.records.at("0_0_0"), (BestTimeList{
                                            {2.5, "lone " + replacement + " high"},
                                            {3.5, "lone " + replacement + " low"},
                                            {4.5, "pair \U0001F600"},
                                            {5.5, "escaped \\ud800 text"},
                                            {6.5, "1e400"},
                                            {7.5, "high at the end " + replacement},
                                            {8.5, "high then text " + replacement + "A"},
                                        }));
}

TEST(ConfigFile, ThousandsOfRecordsKeysReadInFileOrder) {
  // Read in one pass: a table this size took seconds when each key was looked up anew.
  std::string text = R"({"records": {)";
  // Builds "k0": [[0, "n"]], "k1": [[1, "n"]] and so on, with the comma put before each key but
  // the first.
  for (int i = 0; i < 80000; ++i) {
    const std::string n = std::to_string(i);
    text.append(i ? ",\"k" : "\"k").append(n).append("\": [[").append(n).append(", \"n\"]]");
  }
  // Repeats a key from near the start, which must not add an entry: the size below stays 80000.
  text += R"(, "k5": [[1.5, "again"]]}})";
  const Config config = parse_config(text);
  // Fatal, since the lines below step through the table by position and need the entries to be
  // there.
  ASSERT_EQ(config.records.size(), 80000u);
  EXPECT_EQ(config.records.begin()->first, "k0");
  // Still the last key, although k5 was read after it.
  EXPECT_EQ((config.records.end() - 1)->first, "k79999");
  // A key read again keeps its first place and takes the later list.
  EXPECT_EQ((config.records.begin() + 5)->first, "k5");
  EXPECT_EQ((config.records.begin() + 5)->second, (BestTimeList{{1.5, "again"}}));
}

TEST(ConfigFile, WriteReplacesTheFileAndReadsBack) {
  TempDir dir;
  const auto path = dir.path() / "config.json";
  // Not a settings file, but the write below is not told that the old one was refused, so it is
  // replaced without a copy being kept, as the folder listing shows.
  write_file(path, "old");
  Config config = Config::fallback();
  config.hints = Hints::WITHOUT_HINTS;
  config.records["0_0_1"] = {{61.03, "名前"}};
  ASSERT_EQ(write_config_file(config, path), WriteResult::written);
  EXPECT_EQ(read_file(path), serialize_config(config));
  // The name is written as ASCII escapes, so the file does not depend on how an editor guesses its
  // encoding.
  EXPECT_NE(read_file(path).find(R"("\u540d\u524d")"), std::string::npos);
  // Nothing but the file itself may remain, so a temporary file used on the way has to be gone.
  EXPECT_EQ(entries_of(dir.path()), std::vector<std::string>{"config.json"});
  EXPECT_EQ(read_config_file(path).records.at("0_0_1"), (BestTimeList{{61.03, "名前"}}));
}

TEST(ConfigFile, WritingKeepsWhatThePlayerSetOnTheFile) {
  TempDir dir;
  const auto path = dir.path() / "config.json";
  Config changed = Config::fallback();
  // Differs from both the default and the "{}" on disk, so a write that did not happen cannot look
  // like one that did.
  changed.bgm_volume = 42;
  // Keeps the permission bits alone. status follows links, so for a link this would be the
  // target's mode.
  const auto mode_of = [](const std::filesystem::path& p) {
    return std::filesystem::status(p).permissions() & std::filesystem::perms::mask;
  };
  using std::filesystem::perms;

  // A private file stays private.
  write_file(path, "{}");
  std::filesystem::permissions(path, perms::owner_read | perms::owner_write);
  ASSERT_EQ(write_config_file(changed, path), WriteResult::written);
  // Replacing a file by a new one would normally give it the default permissions of new files, so
  // the writer has to carry the old ones over.
  EXPECT_EQ(mode_of(path), perms::owner_read | perms::owner_write);

  // A file without its owner's write bit is the player's to keep, whoever runs the game (root
  // could open it for writing).
  write_file(path, "{}");
  std::filesystem::permissions(path, perms::owner_read | perms::group_read | perms::others_read);
  // The result tells this case apart from a write that took place, and the checks after it show
  // that neither mode nor content was touched.
  EXPECT_EQ(write_config_file(changed, path), WriteResult::left_alone);
  EXPECT_EQ(mode_of(path), perms::owner_read | perms::group_read | perms::others_read);
  EXPECT_EQ(read_file(path), "{}");
  // The link made next needs the name to be free, as create_symlink fails on an existing path.
  std::filesystem::remove(path);

  // A link is followed: its target gets the new text and the link stays a link.
  std::filesystem::create_directory(dir.path() / "real");
  write_file(dir.path() / "real" / "settings.json", "{}");
  // A relative target counts from the folder the link is in, not from the working directory, so it
  // leads to the file just made.
  std::filesystem::create_symlink("real/settings.json", path);
  ASSERT_EQ(write_config_file(changed, path), WriteResult::written);
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(read_file(dir.path() / "real" / "settings.json"), serialize_config(changed));
  // The folder of the target has to be left without temporary files too.
  EXPECT_EQ(entries_of(dir.path() / "real"), std::vector<std::string>{"settings.json"});
}

// The game's first versions wrote through one fixed temporary name, config.json.tmp: a write
// removes such a leftover, but never follows one that is a link. (The writer's own cases of
// hostile folders are the engine's.)
TEST(ConfigFile, TheFirstVersionsLeftoverIsRemovedNeverFollowed) {
  namespace fs = std::filesystem;
  // The volume makes the new text differ from the "{}" and the half-written text placed on disk
  // below.
  Config changed = Config::fallback();
  changed.bgm_volume = 77;
  const std::string text = serialize_config(changed);
  {
    TempDir dir;
    write_file(dir.path() / "victim.txt", "victim");
    write_file(dir.path() / "config.json", "{}");
    // Writing through this name would overwrite victim.txt, so the content of that file shows
    // whether the link was followed.
    fs::create_symlink("victim.txt", dir.path() / "config.json.tmp");
    EXPECT_EQ(write_config_file(changed, dir.path() / "config.json"), WriteResult::written);
    EXPECT_EQ(read_file(dir.path() / "victim.txt"), "victim");
    // The link stays as well: what is cleared away is a plain leftover, as in the second block.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "config.json.tmp"));
    EXPECT_EQ(read_file(dir.path() / "config.json"), text);
  }
  {
    TempDir dir;
    // Text broken off in the middle, as an interrupted write would leave it.
    write_file(dir.path() / "config.json.tmp", "{\n  \"map");
    EXPECT_EQ(write_config_file(changed, dir.path() / "config.json"), WriteResult::written);
    EXPECT_EQ(entries_of(dir.path()), std::vector<std::string>{"config.json"});
    EXPECT_EQ(read_file(dir.path() / "config.json"), text);
  }
}

// A plain file the reader refused is the player's: the next write keeps it beside the new
// file as config.json.unreadable, or writes nothing while another file holds that name.
TEST(ConfigFile, ARefusedFileIsKeptBesideTheNewOne) {
  TempDir dir;
  const auto path = dir.path() / "config.json";
  const auto kept = dir.path() / "config.json.unreadable";
  Config changed = Config::fallback();
  changed.bgm_volume = 64;
  // Starts as true, so the false after a missing file proves that the reader sets the flag in that
  // case too and does not leave it as it was.
  bool refused = true;

  // What counts as refused: a plain file that is there and not a settings file.
  read_config_file(path, &refused);
  EXPECT_FALSE(refused) << "no file";
  write_file(path, serialize_config(changed));
  read_config_file(path, &refused);
  EXPECT_FALSE(refused) << "a settings file";
  write_file(path, R"({"records": {"0_0_0": [[1.5, "x"]]}, )");
  read_config_file(path, &refused);
  EXPECT_TRUE(refused) << "a broken file";
  // Valid JSON with 17 MiB of padding (17 << 20 is 17825792 bytes), so its size alone is the
  // reason for the refusal.
  write_file(path, R"({"map_size": 2, "pad": ")" + std::string(17 << 20, ' ') + R"("})");
  read_config_file(path, &refused);
  EXPECT_TRUE(refused) << "a file too large";

  const std::string broken = "{\"records\": ";
  write_file(path, broken);
  // The third argument tells the writer that the file now at the path was refused. The old text
  // then moves to the second name before the new one takes its place.
  EXPECT_EQ(write_config_file(changed, path, true), WriteResult::written_old_kept);
  EXPECT_EQ(read_file(kept), broken);
  EXPECT_EQ(read_file(path), serialize_config(changed));
  write_file(path, "{\"records\": [");
  // The name for the kept file is still taken by the first broken one. Overwriting either would
  // lose something of the player's, so both stay as they are and the new settings are not written.
  EXPECT_EQ(write_config_file(changed, path, true), WriteResult::old_not_kept);
  EXPECT_EQ(read_file(kept), broken);
  EXPECT_EQ(read_file(path), "{\"records\": [");
}

}  // namespace
}  // namespace quillorn

namespace quillorn {
namespace {

// A time ranks when the list has fewer than three entries or when it is strictly below the third
// smallest. Adding it sorts the list by time, then by name, and cuts it to three.
TEST(BestTimes, TheBestThreeRule) {
  struct Case {
    const char* what;
    BestTimeList before;
    double time;
    const char* name;
    bool ranks;
    BestTimeList after;  // when it ranks
  };
  // Unsorted lists tell the third best from the last entry: in 20, 30, 10 the third best is 30, so
  // 25 ranks although the last entry is 10, and the result is 10, 20, 25. In the sorted list of
  // five, 12.78 is below the last entry 999 but not below 3.5, so it does not rank. Equal times go
  // by code point, where B (66) comes before a (97).
  const Case cases[] = {
      {"empty list", {}, 99.0, "a", true, {{99.0, "a"}}},
      {"two entries: even a slower time",
       {{10, "x"}, {20, "y"}},
       30.0,
       "z",
       true,
       {{10, "x"}, {20, "y"}, {30, "z"}}},
      {"equal to the third does not rank", {{10, "x"}, {20, "y"}, {30, "z"}}, 30.0, "w", false, {}},
      {"just below the third",
       {{10, "x"}, {20, "y"}, {30, "z"}},
       29.999,
       "w",
       true,
       {{10, "x"}, {20, "y"}, {29.999, "w"}}},
      {"new best moves the others down",
       {{10, "x"}, {20, "y"}, {30, "z"}},
       5.0,
       "w",
       true,
       {{5, "w"}, {10, "x"}, {20, "y"}}},
      {"equal times by code point: B before a",
       {{10, "abe"}},
       10.0,
       "Bob",
       true,
       {{10, "Bob"}, {10, "abe"}}},
      {"non-ASCII after ASCII", {{10, "\u00e9"}}, 10.0, "z", true, {{10, "z"}, {10, "\u00e9"}}},
      // A hand-edited list may hold more than three entries, in any order: ranked in means
      // kept, so the time is compared with the third best, not with the last entry.
      {"five sorted, below the third",
       {{1.5, "a"}, {2.5, "b"}, {3.5, "c"}, {900, "d"}, {999, "e"}},
       3.0,
       "f",
       true,
       {{1.5, "a"}, {2.5, "b"}, {3.0, "f"}}},
      {"five sorted, below the last but not the third",
       {{1.5, "a"}, {2.5, "b"}, {3.5, "c"}, {900, "d"}, {999, "e"}},
       12.78,
       "f",
       false,
       {}},
      {"five unsorted, below the third",
       {{999, "e"}, {3.5, "c"}, {900, "d"}, {1.5, "a"}, {2.5, "b"}},
       3.0,
       "f",
       true,
       {{1.5, "a"}, {2.5, "b"}, {3.0, "f"}}},
      {"five unsorted, below the last but not the third",
       {{1.5, "a"}, {999, "e"}, {2.5, "b"}, {900, "d"}, {3.5, "c"}},
       12.78,
       "f",
       false,
       {}},
      {"four unsorted, last entry the best",
       {{30, "c"}, {40, "d"}, {20, "b"}, {10, "a"}},
       35.0,
       "f",
       false,
       {}},
      {"four unsorted, below the third",
       {{30, "c"}, {40, "d"}, {20, "b"}, {10, "a"}},
       25.0,
       "f",
       true,
       {{10, "a"}, {20, "b"}, {25, "f"}}},
      {"three unsorted, best last",
       {{30, "c"}, {20, "b"}, {10, "a"}},
       25.0,
       "f",
       true,
       {{10, "a"}, {20, "b"}, {25, "f"}}},
      {"three unsorted, between the last entry and the third best",
       {{20, "b"}, {30, "c"}, {10, "a"}},
       25.0,
       "f",
       true,
       {{10, "a"}, {20, "b"}, {25, "f"}}},
      {"three unsorted, slower than the last entry but below the third",
       {{10, "a"}, {30, "c"}, {5, "z"}},
       20.0,
       "f",
       true,
       {{5, "z"}, {10, "a"}, {20, "f"}}},
      {"three unsorted, not below the third",
       {{30, "c"}, {10, "a"}, {20, "b"}},
       30.0,
       "f",
       false,
       {}},
      {"two unsorted", {{20, "b"}, {10, "a"}}, 99.0, "f", true, {{10, "a"}, {20, "b"}, {99, "f"}}},
      {"one", {{10, "a"}}, 99.0, "f", true, {{10, "a"}, {99, "f"}}},
      {"same hundredths, ordered by full value",
       {{12.3456, "a"}},
       12.3412,
       "b",
       true,
       {{12.3412, "b"}, {12.3456, "a"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Ranking depends on the time alone, so it can be asked before there is a name.
    EXPECT_EQ(is_ranked_in(c.before, c.time), c.ranks);
    if (!c.ranks) continue;  // no name is asked for, and the list stays as it is
    // The message and the stored list always agree: a time ranked in is kept.
    BestTimeList list = c.before;
    add_best_time(list, c.time, c.name);
    EXPECT_NE(std::find(list.begin(), list.end(), BestTime{c.time, c.name}), list.end());
    EXPECT_EQ(list, c.after);
  }
}

TEST(BestTimes, AnotherCopysTimesAreMergedInAndNoneIsLost) {
  struct Case {
    const char* what;
    RecordTable mine;
    RecordTable theirs;
    RecordTable merged;
  };
  // More than three entries and out of order, so sorting or shortening the list would be noticed.
  const BestTimeList five{{50, "e"}, {10, "a"}, {40, "d"}, {20, "b"}, {30, "c"}};
  // Lists under the same key are joined, sorted and cut to three, and an entry with equal time and
  // name counts once. A key found on just one side is kept with its list. Where both sides hold
  // the same list nothing is done to it, so the five entries keep their number and order.
  const Case cases[] = {
      {"each stored one",
       {{"0_0_0", {{13.67, "AAA"}}}},
       {{"0_0_0", {{13.43, "BBB"}}}},
       {{"0_0_0", {{13.43, "BBB"}, {13.67, "AAA"}}}}},
      {"an entry both hold counts once",
       {{"0_0_0", {{10, "a"}, {20, "b"}}}},
       {{"0_0_0", {{10, "a"}, {15, "c"}}}},
       {{"0_0_0", {{10, "a"}, {15, "c"}, {20, "b"}}}}},
      {"the best three of both",
       {{"0_0_0", {{10, "a"}, {30, "c"}, {50, "e"}}}},
       {{"0_0_0", {{20, "b"}, {40, "d"}}}},
       {{"0_0_0", {{10, "a"}, {20, "b"}, {30, "c"}}}}},
      {"a list only the file holds is added",
       {{"0_0_0", {}}},
       {{"1_0_0", {{5, "x"}}}},
       {{"0_0_0", {}}, {"1_0_0", {{5, "x"}}}}},
      {"lists alike stay as they are, a hand-edited one too",
       {{"0_0_0", five}},
       {{"0_0_0", five}},
       {{"0_0_0", five}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Merged in place into this copy, while the other table is only read.
    RecordTable mine = c.mine;
    merge_records(mine, c.theirs);
    EXPECT_EQ(mine, c.merged);
  }
}

TEST(BestTimes, TimesAreWrittenInTheShortestFormThatReadsBack) {
  struct Case {
    double value;
    const char* text;
  };
  // A whole number keeps its ".0", so it reads as a fraction and not as an integer. Very small and
  // very large values change to an exponent: 0.0001 is still plain while 0.00001234 is not, and
  // 1e16 has one too. The last value is the smallest double above zero.
  const Case cases[] = {
      {6.277151443783064, "6.277151443783064"},  // a longer form reads back the same
      {0.1 + 0.2, "0.30000000000000004"},
      {12.0, "12.0"},
      {25.5, "25.5"},
      {0.0001, "0.0001"},
      {0.00001234, "1.234e-05"},
      {1e16, "1e+16"},
      {123456789012345.6, "123456789012345.6"},
      {5e-324, "5e-324"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_time_number(c.value), c.text);
    // An exact comparison, since being off by one bit would make a stored time differ from the one
    // that was ranked.
    EXPECT_EQ(std::strtod(format_time_number(c.value).c_str(), nullptr), c.value);
  }
  // Random times: every one reads back exactly and none has a digit to spare.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> seconds(0.5, 4000.0);
  for (int i = 0; i < 20000; ++i) {
    const double t = seconds(random);
    const std::string text = format_time_number(t);
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), t) << text;
    // The nearest number with one significant digit less must read back as another double.
    int significant = 0;
    for (const char ch : text) {
      // Zeros before the first other digit do not count, later ones do: 0.502 has three. Digits of
      // an exponent would be counted as well, so this suits text without one.
      if (ch >= '0' && ch <= '9' && (significant > 0 || ch != '0')) ++significant;
    }
    // With a single digit there is nothing to leave out, and the precision below would be
    // negative, which printf treats as not given.
    if (significant > 1) {
      char shorter[64];
      // %e prints one digit before the point, so a precision of significant - 2 gives one digit
      // less in all. For 12.3 that is three digits, precision 1 and "1.2e+01", which reads back as
      // 12 and not as 12.3.
      std::snprintf(shorter, sizeof shorter, "%.*e", significant - 2, t);
      ASSERT_NE(std::strtod(shorter, nullptr), t) << text << " could be " << shorter;
    }
  }
}

}  // namespace
}  // namespace quillorn
