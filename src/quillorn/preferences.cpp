#include "quillorn/preferences.h"

#include <limits>
#include <optional>

#include "engine/files/bounded_read.h"

namespace quillorn {

namespace {

// The file the game writes is a few hundred bytes.
constexpr std::size_t MAX_FILE_SIZE = 1024 * 1024;
// Deeper than anything the record reads: what lies below is dropped while parsing.
constexpr int MAX_DEPTH = 32;
// Larger than any display a window could be placed on.
constexpr int MAX_EXTENT = 1 << 16;

using Json = nlohmann::ordered_json;

std::optional<int> int_member(const Json& object, const char* key, int low, int high) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  const auto value = it->get<long long>();
  if (value < low || value > high) return std::nullopt;
  return static_cast<int>(value);
}

engine::WindowPlacement read_display(const Json& display) {
  engine::WindowPlacement placement;
  if (!display.is_object()) return placement;
  // A size is read as a pair: half of one is no size the player chose.
  const auto width = int_member(display, "width", engine::Application::MIN_WIDTH, MAX_EXTENT);
  const auto height = int_member(display, "height", engine::Application::MIN_HEIGHT, MAX_EXTENT);
  if (width && height) {
    placement.width = *width;
    placement.height = *height;
  }
  if (const auto it = display.find("fullscreen"); it != display.end() && it->is_boolean()) {
    placement.fullscreen = it->get<bool>();
  }
  placement.display = int_member(display, "display", 0, 255).value_or(0);
  placement.x = int_member(display, "x", -MAX_EXTENT, MAX_EXTENT);
  placement.y = int_member(display, "y", -MAX_EXTENT, MAX_EXTENT);
  if (!placement.x || !placement.y) {
    placement.x.reset();
    placement.y.reset();
  }
  return placement;
}

Json write_display(const engine::WindowPlacement& placement) {
  Json display = Json::object();
  display["width"] = placement.width;
  display["height"] = placement.height;
  display["fullscreen"] = placement.fullscreen;
  display["display"] = placement.display;
  if (placement.x && placement.y) {
    display["x"] = *placement.x;
    display["y"] = *placement.y;
  }
  return display;
}

std::optional<Preferences> try_parse(std::string_view text) {
  // Nested deeper than the record reads: dropped as it is read, so no deep tree is built.
  const Json::parser_callback_t shallow = [](int depth, Json::parse_event_t event, Json&) {
    return depth <= MAX_DEPTH || (event != Json::parse_event_t::object_start &&
                                  event != Json::parse_event_t::array_start);
  };
  Json document = Json::parse(text, shallow, /*allow_exceptions=*/false);
  if (!document.is_object()) return std::nullopt;
  Preferences preferences;
  if (const auto it = document.find("display"); it != document.end()) {
    preferences.display = read_display(*it);
  }
  document.erase("display");
  preferences.others = std::move(document);
  return preferences;
}

}  // namespace

Preferences parse_preferences(std::string_view text, bool* readable) {
  auto preferences = try_parse(text);
  if (readable != nullptr) *readable = preferences.has_value();
  return preferences.value_or(Preferences());
}

std::string serialize_preferences(const Preferences& preferences) {
  Json document = Json::object();
  document["display"] = write_display(preferences.display);
  for (const auto& [key, value] : preferences.others.items()) {
    if (key != "display") document[key] = value;
  }
  // Text the player may have put there that is no valid UTF-8 is written as the substitute
  // sign rather than refused.
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Preferences read_preferences_file(const std::filesystem::path& path, bool* refused) {
  if (refused != nullptr) *refused = false;
  const auto text = engine::read_regular_file(path, MAX_FILE_SIZE);
  bool readable = false;
  if (text) {
    Preferences preferences = parse_preferences(*text, &readable);
    if (readable) return preferences;
  }
  // Only a plain file is the player's data to keep; what is not one is never replaced.
  if (refused != nullptr) *refused = engine::is_regular_file(path);
  return Preferences();
}

engine::WriteResult write_preferences_file(const Preferences& preferences,
                                           const std::filesystem::path& path, bool keep_old,
                                           std::filesystem::path* written_to) {
  return engine::write_file_safely(path, serialize_preferences(preferences),
                                   keep_old ? ".unreadable" : "", written_to);
}

}  // namespace quillorn
