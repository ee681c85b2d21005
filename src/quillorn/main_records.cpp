#include <iostream>
#include <string>
#include <utility>

#include "quillorn/constants.h"
#include "quillorn/main.h"

namespace quillorn {

Config Main::_get_config() const {
  return read_config_file(std::string(CONF_FILE_PATH), &_config_file_refused);
}

void Main::_save_config() const {
  // A failed write changes nothing and is not the player's concern; what the player would
  // want to know is told once a run.
  const std::string path(CONF_FILE_PATH);
  switch (write_config_file(_config, path, _config_file_refused)) {
    case WriteResult::written_old_kept:
      std::cerr << "quillorn: " << path << " could not be read; it is kept as " << path
                << ".unreadable beside the new one\n";
      _config_file_refused = false;
      break;
    case WriteResult::written:
      _config_file_refused = false;
      break;
    case WriteResult::old_not_kept:
      if (!std::exchange(_told_not_kept, true)) {
        std::cerr << "quillorn: " << path << " could not be read and could not be kept as " << path
                  << ".unreadable; the settings are not saved while it is there\n";
      }
      break;
    case WriteResult::no_room:
      if (!std::exchange(_told_no_room, true)) {
        std::cerr << "quillorn: no room on the disk to save " << path
                  << "; the file was left as it was\n";
      }
      break;
    case WriteResult::left_alone:
    case WriteResult::failed:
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
