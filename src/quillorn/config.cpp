#include "quillorn/config.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace quillorn {

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

std::string records_key(MapSize map_size, Location location, Hints hints) {
  return std::to_string(to_int(map_size)) + "_" + std::to_string(to_int(location)) + "_" +
         std::to_string(to_int(hints));
}

std::vector<std::string> canonical_records_keys() {
  std::vector<std::string> keys;
  for (int size = 0; size < enum_size<MapSize>; ++size) {
    for (int location = 0; location < enum_size<Location>; ++location) {
      for (int hints = 0; hints < enum_size<Hints>; ++hints) {
        keys.push_back(records_key(static_cast<MapSize>(size), static_cast<Location>(location),
                                   static_cast<Hints>(hints)));
      }
    }
  }
  return keys;
}

Config Config::fallback() {
  Config config;
  for (const auto& key : canonical_records_keys()) config.records[key];
  return config;
}

std::string Config::index_key() const { return records_key(map_size, location, hints); }

BestTimeList& Config::get_current_records() { return records[index_key()]; }

namespace {

// Time ascending; equal times by name in code-point order, which for UTF-8 is the order of
// the bytes.
bool comes_before(const BestTime& a, const BestTime& b) {
  if (a.first != b.first) return a.first < b.first;
  return std::lexicographical_compare(
      a.second.begin(), a.second.end(), b.second.begin(), b.second.end(),
      [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

}  // namespace

BestTimeList best_three(const BestTimeList& list) {
  BestTimeList sorted = list;
  std::stable_sort(sorted.begin(), sorted.end(), comes_before);
  if (sorted.size() > BEST_TIMES_KEPT) sorted.resize(BEST_TIMES_KEPT);
  return sorted;
}

bool is_ranked_in(const BestTimeList& list, double time) {
  // Compared with the time that will hold the last kept place once the list is sorted, so
  // that "ranked in" always means "kept": a hand-edited list may hold more than three, in
  // any order.
  if (list.size() < BEST_TIMES_KEPT) return true;
  return time < best_three(list).back().first;
}

void merge_records(RecordTable& into, const RecordTable& other) {
  for (const auto& [key, theirs] : other) {
    BestTimeList& mine = into[key];
    if (mine == theirs) continue;
    BestTimeList both = mine;
    for (const BestTime& entry : theirs) {
      if (std::find(both.begin(), both.end(), entry) == both.end()) both.push_back(entry);
    }
    mine = best_three(both);
  }
}

void add_best_time(BestTimeList& list, double time, const std::string& name) {
  list.emplace_back(time, name);
  std::stable_sort(list.begin(), list.end(), comes_before);
  if (list.size() > BEST_TIMES_KEPT) list.resize(BEST_TIMES_KEPT);
}

std::string format_time_number(double value) {
  // Non-finite numbers have no JSON form; null reads back as a dropped entry.
  if (!std::isfinite(value)) return "null";
  // The shortest digits that read back as the same double, then laid out as Python's float
  // repr does: positional from 1e-4 up to 1e16 (always with a decimal point), otherwise
  // d.ddde+XX.
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string scientific(buffer, result.ptr);
  const std::size_t e = scientific.find('e');
  const bool negative = scientific[0] == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
    if (scientific[i] != '.') digits += scientific[i];
  }
  const int exponent = std::stoi(scientific.substr(e + 1));
  std::string text = negative ? "-" : "";
  if (exponent >= -4 && exponent < 16) {
    const int point = exponent + 1;  // digits before the decimal point
    if (point <= 0) {
      text += "0." + std::string(-point, '0') + digits;
    } else if (point >= int(digits.size())) {
      text += digits + std::string(point - digits.size(), '0') + ".0";
    } else {
      text += digits.substr(0, point) + "." + digits.substr(point);
    }
    return text;
  }
  text += digits.substr(0, 1);
  if (digits.size() > 1) text += "." + digits.substr(1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + exp;
}

std::string serialize_config(const Config& config) {
  // Written by hand rather than by the JSON library, whose numbers are not always the
  // shortest form; strings still go through the library's ASCII-only escaping.
  const auto quoted = [](const std::string& text) {
    // Invalid UTF-8 in a name is written as U+FFFD rather than failing the whole save.
    return Json(text).dump(-1, ' ', /*ensure_ascii=*/true, Json::error_handler_t::replace);
  };
  std::string out = "{\n";
  out += "  \"map_size\": " + std::to_string(to_int(config.map_size)) + ",\n";
  out += "  \"location\": " + std::to_string(to_int(config.location)) + ",\n";
  out += "  \"hints\": " + std::to_string(to_int(config.hints)) + ",\n";
  out += "  \"bgm_volume\": " + std::to_string(config.bgm_volume) + ",\n";
  out += "  \"records\": ";
  if (config.records.empty()) {
    out += "{}";
  } else {
    out += "{\n";
    std::size_t k = 0;
    for (const auto& [key, list] : config.records) {
      out += "    " + quoted(key) + ": ";
      if (list.empty()) {
        out += "[]";
      } else {
        out += "[\n";
        for (std::size_t i = 0; i < list.size(); ++i) {
          out += "      [\n        " + format_time_number(list[i].first) + ",\n        " +
                 quoted(list[i].second) + "\n      ]";
          out += i + 1 < list.size() ? ",\n" : "\n";
        }
        out += "    ]";
      }
      out += ++k < config.records.size() ? ",\n" : "\n";
    }
    out += "  }";
  }
  out += "\n}";
  return out;
}

}  // namespace quillorn
