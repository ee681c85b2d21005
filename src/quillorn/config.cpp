#include "quillorn/config.h"

#include <unistd.h>

#include <cstdio>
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
    if (entry.is_array() && entry.size() == 2 && entry[0].is_number() && entry[1].is_string()) {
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

std::string serialize_config(const Config& config) {
  Json root = Json::object();
  root["map_size"] = to_int(config.map_size);
  root["location"] = to_int(config.location);
  root["hints"] = to_int(config.hints);
  root["bgm_volume"] = config.bgm_volume;
  Json records = Json::object();
  for (const auto& [key, list] : config.records) {
    Json entries = Json::array();
    for (const auto& [time, name] : list) entries.push_back(Json::array({time, name}));
    records[key] = std::move(entries);
  }
  root["records"] = std::move(records);
  // Invalid UTF-8 in a name is written as U+FFFD rather than failing the whole save.
  return root.dump(2, ' ', /*ensure_ascii=*/true, Json::error_handler_t::replace);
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
