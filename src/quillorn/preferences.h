#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/files/safe_file.h"
#include "engine/platform/application.h"
#include "quillorn/actions.h"

namespace quillorn {

// The player's choices that config.json has no place for, kept in a file of their own beside
// it so that config.json keeps its layout: one record, read at start, written whole.
struct Preferences {
  engine::WindowPlacement display;
  // Whether the 3D view may be drawn at fewer pixels while frames run late (written in the
  // display's record, where a player looks for it).
  bool adaptive_resolution = true;
  // The language chosen in the game, by its code ("en"); empty: as the system. A code this
  // version lacks is kept: a later version's choice.
  std::string language;
  // Keys and controller controls the player bound otherwise than the defaults.
  BindingChanges bindings;
  // Members of the file this version does not read (a later version's), written back as
  // they were: nothing the player had is lost.
  nlohmann::ordered_json others = nlohmann::ordered_json::object();
  bool operator==(const Preferences&) const = default;
};

// The record a preferences text holds: what cannot be read takes its default, member by
// member; a text that is no JSON object at all gives the defaults and `*readable` false.
Preferences parse_preferences(std::string_view text, bool* readable = nullptr);
// The file's text: the display first, then the language chosen and the bindings the player
// changed (none: no member), two-space indentation, a final line end.
std::string serialize_preferences(const Preferences& preferences);

// Reads the file as defensively as the settings file: only a regular file of bounded size.
// `refused` (when given) is set when a regular file stood there that could not be read.
Preferences read_preferences_file(const std::filesystem::path& path, bool* refused = nullptr);
// Writes the file whole with the safe writer; with `keep_old`, the file there first is kept
// beside it as "<name>.unreadable".
engine::WriteResult write_preferences_file(const Preferences& preferences,
                                           const std::filesystem::path& path, bool keep_old,
                                           std::filesystem::path* written_to = nullptr);

}  // namespace quillorn
