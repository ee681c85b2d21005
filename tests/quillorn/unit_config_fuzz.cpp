// Settings files from the wild: thousands of mutations of real files, each read into a
// record the game can use and write back. Run under the sanitizers by `make sanitize`.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "quillorn/config.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::TempDir;

// Whatever was read, the record must be one the game can run with.
void expect_usable(const Config& config, const std::string& text) {
  const std::string shown = text.size() > 200 ? text.substr(0, 200) + "..." : text;
  ASSERT_GE(to_int(config.map_size), 0) << shown;
  ASSERT_LT(to_int(config.map_size), enum_size<MapSize>) << shown;
  ASSERT_GE(to_int(config.location), 0) << shown;
  ASSERT_LT(to_int(config.location), enum_size<Location>) << shown;
  ASSERT_GE(to_int(config.hints), 0) << shown;
  ASSERT_LT(to_int(config.hints), enum_size<Hints>) << shown;
  for (const auto& [key, list] : config.records) {
    for (const auto& [time, name] : list) ASSERT_TRUE(std::isfinite(time)) << shown;
  }
  // The game's own write reads back as the same record.
  const std::string written = serialize_config(config);
  ASSERT_EQ(serialize_config(parse_config(written)), written) << shown;
}

std::vector<std::string> seed_files() {
  Config full = Config::fallback();
  full.map_size = MapSize::MEDIUM;
  full.location = Location::UNDERGROUND;
  full.bgm_volume = 73;
  full.records["0_0_0"] = {{12.25, "Ann"}, {13.0, "Zoë \"Z\"\\"}, {61.030000000000001, "名前"}};
  full.records["3_1_1"] = {{0.1 + 0.2, "tab\there/😀"}};
  full.records["9_9_9"] = {{1e-7, "extra key"}};
  return {
      serialize_config(Config::fallback()),
      serialize_config(full),
      R"({"records": {"0_0_0": [[1, "a"], ["x", 2], [3.5], [4.5, "b", "c"], {"t": 1}, [[5], "d"]],
          "1_0_0": "not a list", "1_1_0": {"a": [1, "b"]}, "2_0_0": [[1e308, "big"]]}})",
      R"({"map_size": 1, "location": 1, "hints": 1, "bgm_volume": 5, "map_size": 2})",
      // What the parser alone would refuse the whole file for.
      R"({"map_size": )" + std::string(400, '9') + R"(, "hints": 1e400, "deep": )" +
          std::string(70, '[') + std::string(70, ']') +
          R"(, "records": {"0_0_0": [[1.5, "lone \ud800"], [2.5, "\udc00"], [-1e400, "x"]]}})",
  };
}

// Values that stand in for a member's value or a time.
const std::vector<std::string> ODD_VALUES = {
    "null",
    "true",
    "\"x\"",
    "[]",
    "{}",
    "-1",
    "0",
    "7",
    "100",
    "1e400",
    "-1e400",
    "3.5",
    "18446744073709551615",
    "-9223372036854775809",
    "9223372036854775807",
    "[[1, \"a\"]]",
    "[[\"a\", 1]]",
    "[[]]",
    "[[1]]",
    "[1, \"a\"]",
    "\"\\ud83d\"",
    std::string(200, '[') + std::string(200, ']'),
    std::string(60, '[') + std::string(60, ']'),
    std::string(1, '"').append(100000, 'n').append(1, '"'),
};

std::string mutate(std::string text, std::mt19937& random) {
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  switch (pick(8)) {
    case 0:  // truncated, as by an interrupted write
      text.resize(pick(text.size() + 1));
      break;
    case 1:  // a random byte replaced, invalid UTF-8 included
      if (!text.empty()) text[pick(text.size())] = static_cast<char>(pick(256));
      break;
    case 2:  // a random byte inserted
      text.insert(text.begin() + pick(text.size() + 1), static_cast<char>(pick(256)));
      break;
    case 3:  // a byte removed
      if (!text.empty()) text.erase(pick(text.size()), 1);
      break;
    case 4: {  // a value (after a colon, or an element after a comma) replaced
      std::vector<std::size_t> places;
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ':' || text[i] == ',' || text[i] == '[') places.push_back(i + 1);
      }
      if (places.empty()) break;
      const std::size_t at = places[pick(places.size())];
      std::size_t end = at;
      while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != ']') ++end;
      text.replace(at, end - at, " " + ODD_VALUES[pick(ODD_VALUES.size())]);
      break;
    }
    case 5:  // a byte-order mark in front
      text = "\xEF\xBB\xBF" + text;
      break;
    case 6: {  // a member read again, before the last brace
      static const char* const MEMBERS[] = {"map_size", "location", "hints", "bgm_volume",
                                            "records"};
      const std::size_t brace = text.rfind('}');
      if (brace == std::string::npos || brace == 0) break;
      text.insert(brace, std::string(", \"") + MEMBERS[pick(5)] +
                             "\": " + ODD_VALUES[pick(ODD_VALUES.size())]);
      break;
    }
    case 7: {  // a whole block of the file repeated: large files, many keys
      const std::size_t from = pick(text.size() + 1);
      const std::size_t length = pick(text.size() - from + 1);
      const std::string block = text.substr(from, length);
      for (std::size_t i = 0, n = pick(50); i < n; ++i) text.insert(from, block);
      break;
    }
  }
  return text;
}

TEST(ConfigFuzz, EveryMutatedFileReadsIntoAUsableRecord) {
  std::mt19937 random(20261215);
  TempDir dir;
  const auto path = dir.path() / "config.json";
  const auto kept = dir.path() / "config.json.unreadable";
  for (const std::string& seed : seed_files()) {
    for (int i = 0; i < 1000; ++i) {
      std::string text = seed;
      // One to four mutations on top of each other.
      for (int n = std::uniform_int_distribution<int>(1, 4)(random); n > 0; --n) {
        text = mutate(std::move(text), random);
      }
      const Config config = parse_config(text);
      ASSERT_NO_FATAL_FAILURE(expect_usable(config, text));
      if (i % 10 == 0) {
        // Through the file too, as a game start: nothing the file held is lost. What the
        // reader took is in the new file; what it refused is kept beside it.
        std::filesystem::remove(kept);
        testing_support::write_file(path, text);
        bool refused = false;
        const Config read = read_config_file(path, &refused);
        ASSERT_EQ(serialize_config(read), serialize_config(config));
        ASSERT_EQ(write_config_file(read, path, refused),
                  refused ? WriteResult::written_old_kept : WriteResult::written);
        ASSERT_EQ(serialize_config(read_config_file(path)), serialize_config(config));
        if (refused) {
          ASSERT_EQ(testing_support::read_file(kept), text);
        }
      }
    }
  }
}

}  // namespace
}  // namespace quillorn
