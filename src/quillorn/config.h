#pragma once

#include <filesystem>
#include <nlohmann/ordered_map.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
enum class WriteResult {
  written,
  // Written, the file that stood there kept beside it under the name ending ".unreadable".
  written_old_kept,
  // Not written: the file that stood there could not be kept beside it (another file holds
  // that name, or the folder takes no new file).
  old_not_kept,
  // Not a regular file, or one without its owner's write bit: the player's to keep.
  left_alone,
  // No room for the new text; the old file is as it was.
  no_room,
  // Anything else (no such folder, no right to write); the old file is as it was.
  failed,
};

// Replaces the settings file atomically (a new temporary file beside it, then a rename); a
// link is followed to the file it names, which is written, existing or not. Where no
// temporary file can be made but the file itself may be written, it is rewritten in place.
// With `keep_old` (the file could not be read), the file there is kept first, or nothing is
// written. A rewrite keeps the old file's owner and group where the writer may set them, and
// its mode with read and write for its owner always. `written_to`, when given, receives the
// file the link chain ends at (the path itself when it is no link). After a write, the
// temporary files that a killed writer left beside it are removed.
WriteResult write_config_file(const Config& config, const std::filesystem::path& path,
                              bool keep_old = false, std::filesystem::path* written_to = nullptr);

}  // namespace quillorn
