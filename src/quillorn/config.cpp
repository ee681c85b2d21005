#include "quillorn/config.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace quillorn {

namespace {

using Json = nlohmann::ordered_json;

// A settings member that is missing, of the wrong type or outside its enumeration keeps
// the default.
template <class E>
void read_enum(const Json& object, const char* key, E& field) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return;
  if (const auto value = enum_from_int<E>(it->get<long long>())) field = *value;
}

BestTimeList read_best_times(const Json& value) {
  BestTimeList list;
  if (!value.is_array()) return list;
  for (const Json& entry : value) {
    if (entry.is_array() && entry.size() == 2 && entry[0].is_number() && entry[1].is_string() &&
        std::isfinite(entry[0].get<double>())) {
      list.emplace_back(entry[0].get<double>(), entry[1].get<std::string>());
    }
  }
  return list;
}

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

bool is_ranked_in(const BestTimeList& list, double time) {
  return list.size() < BEST_TIMES_KEPT || time < list[BEST_TIMES_KEPT - 1].first;
}

void add_best_time(BestTimeList& list, double time, const std::string& name) {
  list.emplace_back(time, name);
  // Equal times by name in code-point order, which for UTF-8 is the order of the bytes.
  std::stable_sort(list.begin(), list.end(), [](const BestTime& a, const BestTime& b) {
    if (a.first != b.first) return a.first < b.first;
    return std::lexicographical_compare(
        a.second.begin(), a.second.end(), b.second.begin(), b.second.end(), [](char x, char y) {
          return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
  });
  if (list.size() > BEST_TIMES_KEPT) list.resize(BEST_TIMES_KEPT);
}

Config parse_config(std::string_view text) {
  const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!root.is_object()) return Config::fallback();

  Config config;
  read_enum(root, "map_size", config.map_size);
  read_enum(root, "location", config.location);
  read_enum(root, "hints", config.hints);
  if (const auto it = root.find("bgm_volume"); it != root.end() && it->is_number_integer()) {
    // Out-of-range volumes are kept: the slider and the volume rule clamp them.
    const auto volume = it->get<long long>();
    if (volume >= std::numeric_limits<int>::min() && volume <= std::numeric_limits<int>::max())
      config.bgm_volume = static_cast<int>(volume);
  }
  if (const auto it = root.find("records"); it != root.end() && it->is_object()) {
    for (const auto& [key, value] : it->items()) config.records[key] = read_best_times(value);
  }
  return config;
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

Config read_config_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Config::fallback();
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return Config::fallback();
  return parse_config(content.str());
}

bool write_config_file(const Config& config, const std::filesystem::path& path) {
  const std::string text = serialize_config(config);
  std::filesystem::path temp = path;
  temp += ".tmp";
  std::FILE* out = std::fopen(temp.c_str(), "wb");
  if (!out) return false;
  // Flushed to disk before the rename, so a crash leaves either the old file or the new one.
  bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() &&
                 std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
  written = (std::fclose(out) == 0) && written;
  std::error_code error;
  if (written) std::filesystem::rename(temp, path, error);
  if (!written || error) {
    std::filesystem::remove(temp, error);
    return false;
  }
  return true;
}

}  // namespace quillorn
