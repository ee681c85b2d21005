#include <filesystem>
#include <string>

#include "engine/files/file_lock.h"
#include "engine/files/safe_file.h"
#include "quillorn/constants.h"
#include "quillorn/helper.h"
#include "quillorn/language.h"
#include "quillorn/main.h"

namespace quillorn {

namespace {

// Tells the player what became of writing `file` (the end of a link), where anything needs
// telling: a kept unreadable file each time, every failure once a run by its kind (`told`).
// `what` names what the file keeps. Returns whether the file was written.
bool tell_write(const engine::Reporter& report, WriteResult result, const std::string& file,
                const std::string& what, std::set<WriteResult>& told) {
  const auto tell_once = [&](const std::string& what) {
    if (told.insert(result).second) report(what);
  };
  switch (result) {
    case WriteResult::written_old_kept:
      report(file + " could not be read; it is kept as " + file + ".unreadable beside the new one");
      return true;
    case WriteResult::written:
      return true;
    case WriteResult::old_not_kept:
      tell_once(file + " could not be read and could not be kept as " + file + ".unreadable; " +
                what + " cannot be saved while it is there");
      break;
    case WriteResult::link_loop:
      tell_once(file + " is a link in a loop of links; it was left as it is and " + what +
                " cannot be saved");
      break;
    case WriteResult::no_room:
      tell_once("no room on the disk to save " + file + "; the file was left as it was");
      break;
    case WriteResult::left_alone:
      tell_once(file + " is not a plain file that the game may replace (it is read-only, or a " +
                "folder or a device); it was left as it is and " + what + " cannot be saved");
      break;
    case WriteResult::failed:
      tell_once(what + " could not be saved to " + file +
                " (the folder may be missing or not writable); the game goes on without saving");
      break;
  }
  return false;
}

}  // namespace

Config Main::_get_config() const {
  if (_saving == Saving::nowhere) return Config::fallback();
  // What killed writes of an earlier run left goes at start, not only after the next write.
  for (const std::string_view file : {CONF_FILE_PATH, PREFERENCES_FILE_PATH}) {
    engine::remove_write_leftovers(std::string(file));
  }
  return read_config_file(std::string(CONF_FILE_PATH), &_config_file_refused);
}

void Main::_save_config() {
  if (_saving == Saving::nowhere) return;
  // The game runs on whatever became of the write.
  std::filesystem::path file = std::string(CONF_FILE_PATH);
  // Another copy of the game may have stored best times since this one read the file: they
  // are read again and merged under the copies' shared lock, and this run's settings kept.
  // The name appended piece by piece: GCC 12's optimiser warns falsely about "." + string.
  std::string lock_name = ".";
  lock_name += file.filename().string();
  lock_name += ".lock";
  const engine::FileLock lock(file.parent_path() / lock_name);
  _merge_stored_records();
  const WriteResult result = write_config_file(_config, file, _config_file_refused, &file);
  if (tell_write(report(), result, file.string(), "the settings", _told)) {
    _config_file_refused = false;
  }
}

void Main::_on_window_placement() {
  const engine::WindowPlacement placement = get_window_placement();
  if (placement == _placement_kept) return;
  // Just after start the window manager places the window where it sees fit: that is no
  // choice of the player's, and a stored place that did not fit stays stored.
  engine::WindowPlacement moved = _placement_kept;
  moved.x = placement.x;
  moved.y = placement.y;
  moved.display = placement.display;
  const bool settling = monotonic_seconds() - _started_at < PLACEMENT_SETTLING_SECONDS;
  _placement_kept = placement;
  if (!(settling && moved == placement)) _preferences_due = true;
}

void Main::_save_preferences_when_due() {
  // A window dragged to a new size changes every frame: its file is written once a second.
  if (_preferences_due && monotonic_seconds() - _preferences_written_at >= 1.0) {
    _save_preferences();
  }
}

void Main::_save_preferences() {
  _preferences_due = false;
  if (_saving == Saving::nowhere) return;
  _preferences_written_at = monotonic_seconds();
  _preferences.display = _placement_kept;
  std::filesystem::path file = std::string(PREFERENCES_FILE_PATH);
  const WriteResult result =
      write_preferences_file(_preferences, file, _preferences_refused, &file);
  if (tell_write(report(), result, file.string(), "the window's place", _told_preferences)) {
    _preferences_refused = false;
  }
}

void Main::_merge_stored_records() {
  if (_saving == Saving::nowhere) return;
  bool unreadable = false;
  const Config on_disk = read_config_file(std::string(CONF_FILE_PATH), &unreadable);
  if (!unreadable) merge_records(_config.records, on_disk.records);
}

bool Main::_is_ranked_in() {
  // Judged against the best times as they are stored now: another copy of the game may have
  // stored better ones since this one read the file. (Read without the lock: every write
  // replaces the file whole.)
  _merge_stored_records();
  return is_ranked_in(_config.get_current_records(), _time_taken);
}

void Main::_player_name_entered(const std::string& name) {
  // The settings cannot change between the end of a game and the name entry, so this is the
  // list of the game just played; updating it keeps the key's place in the table.
  add_best_time(_config.get_current_records(), _time_taken, name);
  _save_config();
}

void Main::_choose_language(const std::string& chosen) {
  _preferences.language = chosen;
  use_language(chosen, report());
  _show_texts();
  _save_preferences();
}

void Main::_change_bindings(const BindingChanges& changes) {
  _preferences.bindings = changes;
  set_action_bindings(bindings_with(changes));
  _show_texts();
  _save_preferences();
}

}  // namespace quillorn
