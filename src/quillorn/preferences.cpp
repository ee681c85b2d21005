#include "quillorn/preferences.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <vector>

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

// More inputs than any action needs: a longer list is no list the game wrote.
constexpr std::size_t MAX_INPUTS_PER_ACTION = 8;

// The inputs a list names, each once, in its order; none when the list is not a non-empty,
// short array of names that `read` knows.
template <typename Input, typename Read>
std::optional<std::vector<Input>> read_inputs(const Json& list, Read read) {
  if (!list.is_array() || list.empty() || list.size() > MAX_INPUTS_PER_ACTION) return std::nullopt;
  std::vector<Input> inputs;
  for (const Json& item : list) {
    if (!item.is_string()) return std::nullopt;
    const std::optional<Input> input = read(item.get_ref<const std::string&>());
    if (!input) return std::nullopt;
    if (std::find(inputs.begin(), inputs.end(), *input) == inputs.end()) inputs.push_back(*input);
  }
  return inputs;
}

// Each action's list is read on its own: one the game cannot read keeps its defaults, and the
// others their changes.
template <typename Input, typename Read>
std::map<std::string, std::vector<Input>> read_changes(const Json& bindings, const char* key,
                                                       Read read) {
  std::map<std::string, std::vector<Input>> changes;
  const auto table = bindings.find(key);
  if (table == bindings.end() || !table->is_object()) return changes;
  for (const auto& [action, list] : table->items()) {
    if (!is_action(action)) continue;
    if (auto inputs = read_inputs<Input>(list, read)) changes[action] = std::move(*inputs);
  }
  return changes;
}

BindingChanges read_bindings(const Json& bindings) {
  BindingChanges changes;
  if (!bindings.is_object()) return changes;
  changes.keys = read_changes<std::string>(
      bindings, "keys", [](const std::string& name) -> std::optional<std::string> {
        if (!is_bindable_key(name)) return std::nullopt;
        return name;
      });
  changes.buttons = read_changes<engine::GamepadControl>(
      bindings, "pad", [](const std::string& name) { return engine::control_named(name); });
  return changes;
}

// The changes in the table's order, which the player is shown.
Json write_bindings(const BindingChanges& changes) {
  Json keys = Json::object();
  Json pad = Json::object();
  for (const ActionDefault& entry : action_defaults()) {
    if (const auto it = changes.keys.find(entry.action); it != changes.keys.end()) {
      keys[entry.action] = it->second;
    }
    if (const auto it = changes.buttons.find(entry.action); it != changes.buttons.end()) {
      Json names = Json::array();
      for (const engine::GamepadControl control : it->second) {
        names.push_back(std::string(engine::control_name(control)));
      }
      pad[entry.action] = std::move(names);
    }
  }
  Json bindings = Json::object();
  if (!keys.empty()) bindings["keys"] = std::move(keys);
  if (!pad.empty()) bindings["pad"] = std::move(pad);
  return bindings;
}

// A language code as locales write them ("en", "pt_BR", "sr@latin"); anything else is no
// choice of the player's.
std::string read_language(const Json& language) {
  constexpr std::size_t MAX_CODE_LENGTH = 32;
  if (!language.is_string()) return {};
  const auto& code = language.get_ref<const std::string&>();
  if (code.size() > MAX_CODE_LENGTH) return {};
  for (const char c : code) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && c != '_' && c != '@') return {};
  }
  return code;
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
    if (it->is_object()) {
      const auto adaptive = it->find("adaptive_resolution");
      if (adaptive != it->end() && adaptive->is_boolean()) {
        preferences.adaptive_resolution = adaptive->get<bool>();
      }
    }
  }
  document.erase("display");
  if (const auto it = document.find("language"); it != document.end()) {
    preferences.language = read_language(*it);
  }
  document.erase("language");
  if (const auto it = document.find("bindings"); it != document.end()) {
    preferences.bindings = read_bindings(*it);
  }
  document.erase("bindings");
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
  document["display"]["adaptive_resolution"] = preferences.adaptive_resolution;
  if (!preferences.language.empty()) document["language"] = preferences.language;
  if (Json bindings = write_bindings(preferences.bindings); !bindings.empty()) {
    document["bindings"] = std::move(bindings);
  }
  for (const auto& [key, value] : preferences.others.items()) {
    if (key != "display" && key != "language" && key != "bindings") document[key] = value;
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
