#include <filesystem>
#include <string>

#include "quillorn/constants.h"
#include "quillorn/main.h"

namespace quillorn {

Config Main::_get_config() const {
  return read_config_file(std::string(CONF_FILE_PATH), &_config_file_refused);
}

void Main::_save_config() const {
  // The game runs on whatever became of the write; what the player would want to know is told
  // once a run, naming the file as it is (the end of a link).
  const std::string path(CONF_FILE_PATH);
  std::filesystem::path file = path;
  const WriteResult result = write_config_file(_config, path, _config_file_refused, &file);
  const auto tell_once = [&](const std::string& what) {
    if (_told.insert(result).second) report()(what);
  };
  const std::string name = file.string();
  switch (result) {
    case WriteResult::written_old_kept:
      report()(name + " could not be read; it is kept as " + name +
               ".unreadable beside the new one");
      _config_file_refused = false;
      break;
    case WriteResult::written:
      _config_file_refused = false;
      break;
    case WriteResult::old_not_kept:
      tell_once(name + " could not be read and could not be kept as " + name +
                ".unreadable; the settings are not saved while it is there");
      break;
    case WriteResult::no_room:
      tell_once("no room on the disk to save " + name + "; the file was left as it was");
      break;
    case WriteResult::left_alone:
      tell_once(name + " is not a plain file that the game may replace (it is read-only, or a " +
                "folder or a device); it was left as it is and the settings are not saved");
      break;
    case WriteResult::failed:
      tell_once("the settings could not be saved to " + name +
                " (the folder may be missing or not writable); the game goes on without saving");
      break;
  }
}

bool Main::_is_ranked_in() { return is_ranked_in(_config.get_current_records(), _time_taken); }

void Main::_player_name_entered(const std::string& name) {
  // The settings cannot change between the end of a game and the name entry, so this is the
  // list of the game just played; updating it keeps the key's place in the table.
  add_best_time(_config.get_current_records(), _time_taken, name);
  _save_config();
}

}  // namespace quillorn
