#pragma once

#include <filesystem>
#include <nlohmann/ordered_map.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/files/safe_file.h"
#include "quillorn/constants.h"

namespace quillorn {

// One best time: seconds and the player's name.
using BestTime = std::pair<double, std::string>;
// At most three entries, best first.
using BestTimeList = std::vector<BestTime>;
// Records key -> best-time list, kept in the order keys were read or created.
using RecordTable = nlohmann::ordered_map<std::string, BestTimeList>;

// "map size_location_hints" as decimal integers, e.g. "3_1_1".
std::string records_key(MapSize map_size, Location location, Hints hints);
// The sixteen keys, hints varying fastest, then location, then map size.
std::vector<std::string> canonical_records_keys();

// Everything the game remembers between runs.
struct Config {
  MapSize map_size = MapSize::ELEMENTARY;
  Location location = Location::ABOVE_GROUND;
  Hints hints = Hints::WITH_HINTS;
  int bgm_volume = 10;
  RecordTable records;

  // Defaults with the sixteen keys, each holding an empty list.
  static Config fallback();

  // The records key of the current settings.
  std::string index_key() const;
  // The stored list under index_key, itself, so changes through it change the record. A key
  // the file lacked gets an empty list, added at the end of the table.
  BestTimeList& get_current_records();
};

// How many best times a list keeps.
inline constexpr std::size_t BEST_TIMES_KEPT = 3;
// Will `time` be kept among the list's best three? Fewer than three entries, or strictly below
// the third-best time of the list as add_best_time sorts it (a time equal to it is not).
bool is_ranked_in(const BestTimeList& list, double time);
// Adds the entry, orders by time then by name in code-point order, keeps the best three.
void add_best_time(BestTimeList& list, double time, const std::string& name);
// Adds to `into` the best times of `other` (another copy of the game wrote them): for every
// list the two hold differently, the union of both, each entry once, as best_three orders and
// cuts it; a list only `other` holds is added. Lists alike are left as they are.
void merge_records(RecordTable& into, const RecordTable& other);
// The list's best three in that order, as the game ranks against them: a hand-edited list may
// hold more, in any order.
BestTimeList best_three(const BestTimeList& list);

// The shortest decimal form that reads back as the same double, as Python writes floats
// (25.5, 12.0, 1e-05); non-finite values have no JSON number and give null.
std::string format_time_number(double value);

// Builds a record from the text of a settings file; anything unreadable gives the fallback.
Config parse_config(std::string_view text);
// The file's text: two-space indentation, ASCII only, no newline at the end.
std::string serialize_config(const Config& config);

// Reads the settings file; a missing or malformed file gives the fallback. `refused`, when
// given, tells whether a plain file stood there that could not be read as settings.
Config read_config_file(const std::filesystem::path& path, bool* refused = nullptr);
// What became of a write of the settings file.
using WriteResult = engine::WriteResult;

// Replaces the settings file as engine::write_file_safely does; with `keep_old` (the file
// could not be read) the file there is kept first as "<name>.unreadable", or nothing is
// written. After a write, the fixed-name temporary file of the game's first versions
// ("<name>.tmp", a plain file of this user's) is removed too.
WriteResult write_config_file(const Config& config, const std::filesystem::path& path,
                              bool keep_old = false, std::filesystem::path* written_to = nullptr);

}  // namespace quillorn
