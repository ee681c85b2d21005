#include <iostream>
#include <string>

#include "quillorn/constants.h"
#include "quillorn/main.h"

namespace quillorn {

Config Main::_get_config() const { return read_config_file(std::string(CONF_FILE_PATH)); }

void Main::_save_config() const {
  // A failed write changes nothing and is not the player's concern, but a full disk is worth
  // one line: the settings stay as they were until there is room.
  if (write_config_file(_config, std::string(CONF_FILE_PATH)) == WriteResult::no_room &&
      !_told_no_room) {
    std::cerr << "quillorn: no room on the disk to save " << CONF_FILE_PATH
              << "; the file was left as it was\n";
    _told_no_room = true;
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
